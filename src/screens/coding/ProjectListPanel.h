#pragma once
// The project list of the coding screen: a panel at the right edge, above Play and Stop, with
// its title and close button at its head, the add button (a new program) under them, and one
// entry per project: the model's demonstrations first (their icon,
// no delete button), then the user's stored projects (their icon and a delete button). Tapping
// an entry asks to open it, its delete button to delete it; the screen decides.

#include <QList>
#include <functional>

#include "display/stage/Node.h"

class Button;
class ScrollView;
class TextField;

class ProjectListPanel final : public Node {
    Q_OBJECT
public:
    struct Entry {
        QString name;
        int projectId = -1;
        bool demo = false;
    };

    static constexpr qreal kWidth = 230;  // design units
    static constexpr double kSlideSeconds = 0.3;

    ProjectListPanel(qreal height, Node* parent = nullptr);

    std::function<void()> onAdd;
    std::function<void()> onClose;
    std::function<void(int index)> onOpen;
    std::function<void(int index)> onDelete;

    void fill(const QList<Entry>& entries);
    void clearEntries();
    void removeEntry(int index);

    int count() const { return int(entries_.size()); }
    const Entry& entry(int index) const { return entries_[index]; }
    Node* entryNode(int index) const { return rows_.value(index); }
    Button* deleteButton(int index) const { return deletes_.value(index); }
    TextField* nameField(int index) const;
    Button* addButton() const { return add_; }
    Button* closeButton() const { return close_; }
    TextField* titleField() const { return title_; }
    qreal panelWidth() const;

private:
    void layoutRows();

    qreal height_;
    Button* add_ = nullptr;
    Button* close_ = nullptr;
    TextField* title_ = nullptr;
    ScrollView* list_ = nullptr;
    QList<Entry> entries_;
    QList<Node*> rows_;
    QList<Button*> deletes_;
};
