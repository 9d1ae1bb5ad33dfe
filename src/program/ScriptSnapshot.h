#pragma once
// The state of a program's scripts that an edit can change, as it is at one moment: for every
// block where it sits (on the surface at x, y; below, in a mouth of or in a slot of another
// block; or off the surface), its number and the values of its slots; the stacking order of the
// top blocks; the variables. Two snapshots tell an edit step what one user action changed.
//
// Taking one walks every block once, without recursion (a chain may be longer than the call
// stack is deep). Blocks off the surface that may come back (the bin, undone drops) are walked
// too, so what hangs on them keeps its place in both snapshots.

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>
#include <vector>

class Block;
class Variable;

class ScriptSnapshot {
public:
    enum class Link { Gone, Top, Next, Sub1, Sub2, Arg };
    struct Place {
        Link link = Link::Gone;
        Block* parent = nullptr;
        int item = -1;  // the item position in the parent's row, for Link::Arg
        double x = 0, y = 0;  // for Link::Top
        bool operator==(const Place& o) const {
            return link == o.link && parent == o.parent && item == o.item &&
                   (link != Link::Top || (x == o.x && y == o.y));
        }
        // The same place but for a top block's position.
        bool sameSpot(const Place& o) const { return link == o.link && parent == o.parent && item == o.item; }
    };
    struct Entry {
        Place place;
        quint32 id = 0;
        // Parallel to the block's items: a slot's value, an invalid value for anything else.
        QVector<QVariant> slots;
        bool operator==(const Entry& o) const { return place == o.place && id == o.id && slots == o.slots; }
    };

    // tops: the blocks on the surface in stacking order; offSurface: top blocks kept off it.
    static ScriptSnapshot take(const QList<Block*>& tops, const QList<Block*>& offSurface,
                               const std::vector<Variable*>& variables);
    // The slot values of a block's row, as an entry holds them.
    static QVector<QVariant> slotValues(const Block* b);

    QHash<Block*, Entry> entries;
    QList<Block*> order;
    std::vector<Variable*> variables;

private:
    void walk(Block* top, Place place);
};
