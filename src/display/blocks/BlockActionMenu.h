#pragma once
// The small menu a long press opens on the script canvas, at the finger: a column of rows on a
// panel, over a clear layer that closes it when tapped. A row acts on a tap, or, for a row that
// starts a drag ("Duplicate"), as soon as the finger goes down on it: that row then hands the
// rest of the touch to the drag manager, so what it made follows the finger and drops where it
// is let go. The menu hides at once and goes when the touch is over.
//
// Units are the screen's; every row is at least 44 high and as wide as the widest text needs.

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <functional>

#include "display/stage/Node.h"

class Quad;

class BlockActionMenu : public Node {
    Q_OBJECT
public:
    static constexpr qreal kRowHeight = 44;
    static constexpr qreal kFontSize = 18;

    struct Item {
        QString name;  // the row's node name, for tests and shots
        QString text;  // shown as given (already translated)
        std::function<void()> onTap;
        // Set for a row that starts a drag: called at the press, with the stage point.
        std::function<void(QPointF)> onPress;
    };

    // `at`: the finger, in the parent's units; `screen`: the room to stay inside.
    BlockActionMenu(const QList<Item>& items, QPointF at, QSizeF screen, qreal scale, Node* parent);

    int count() const { return int(rows_.size()); }
    Node* row(int i) const { return rows_.value(i); }
    Node* rowNamed(const QString& name) const;
    QString rowText(int i) const;
    Node* panel() const { return panel_; }
    bool closed() const { return closed_; }
    // Hides the menu and lets it go once control is back in the event loop.
    void close();

private:
    void onRowTouch(int i, Event& e);

    QList<Item> items_;
    QList<Node*> rows_;
    QList<Quad*> lit_;
    Node* panel_ = nullptr;
    bool carrying_ = false;
    bool closed_ = false;
};
