#pragma once
// The block manual: a full-screen help page over the coding screen with the category column and,
// for the chosen category, every block of the current model followed by its description. The
// blocks are specimens that take no touches at all. It opens on "Motion"; its back button
// closes and releases it.
//
// Ownership: the manual owns its blocks, shown or pooled.

#include <QList>

#include "display/stage/Node.h"

class Block;
class BlockType;
class Button;
class ScrollView;
class TextField;

class BlockManual : public Node {
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Instruction description");

    BlockManual(qreal screenWidth, qreal screenHeight, Node* parent = nullptr);
    ~BlockManual() override;

    void showCategory(int id);
    int shownCategory() const { return category_; }
    const QList<Block*>& shownBlocks() const { return shown_; }
    // The description texts shown, in order.
    QList<TextField*> texts() const;
    BlockType* column() const { return column_; }
    Button* backButton() const { return back_; }
    ScrollView* page() const { return page_; }

private:
    void clear();
    Block* blockFor(const QString& op, const QString& name, const std::function<Block*()>& make);
    void addBlock(Block* b);
    void addText(const QString& text);
    void addNode(Node* n);

    qreal screenWidth_;
    BlockType* column_ = nullptr;
    Button* back_ = nullptr;
    ScrollView* page_ = nullptr;
    QList<Block*> shown_;
    QList<Block*> pool_;
    QList<Node*> others_;  // texts and the button, released on every clear
    qreal nextY_ = 0;
    int category_ = 0;
};
