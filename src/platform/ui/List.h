#pragma once
// A vertical list of text items with one selection. Tapping an item selects it; a vertical drag
// scrolls a long list. "change" is sent whenever the selection changes (a tap on the selected
// item changes nothing).

#include <QVariant>

#include "platform/display/Node.h"

class List : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    List(qreal width, qreal height, Node* parent = nullptr);

    void addItem(const QString& text, const QVariant& data = {});
    void clear();  // also clears the selection
    int count() const;
    QString itemText(int index) const;
    QVariant itemData(int index) const;

    int selectedIndex() const { return selected_; }  // -1: none
    void setSelectedIndex(int index);
    QVariant selectedData() const { return itemData(selected_); }
    // The item's node, for tests that tap it.
    Node* itemNode(int index) const;

private:
    void layoutItems();
    void onTouch(Event& e);

    qreal width_, height_;
    Node* content_;
    QList<Node*> items_;
    QList<QVariant> data_;
    int selected_ = -1;
    qreal scroll_ = 0;
    QPointF down_;
    qreal downScroll_ = 0;
    bool moved_ = false;
};
