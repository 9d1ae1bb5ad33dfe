#pragma once
// The block palette: a framed column of specimen blocks of one category of the current model,
// from which the user drags copies onto the canvas. The Variate category also lists the
// program's variables (sorted by character codes) and offers "Make a Variable".
//
// The column scrolls down and, where a block is wider than the frame (long texts in some
// languages), sideways too: the frame keeps its place and size, and every block can still be
// brought into view whole at every screen size, though on a tablet a few are wider than the
// room beside the category column. Blocks show only inside the frame's border.
//
// Specimens are kept: blocks shown before go into a pool when the category changes and come
// back from it (by op; variable reporters by name), so what a user typed into a specimen stays
// for as long as the coding screen lives, and copies carry it.
//
// Ownership: the palette owns its specimens, shown or pooled.

#include <QList>
#include <functional>

#include "display/stage/Node.h"

class Block;
class Button;
class Image;
class ProgramObj;
class Scale9Image;
class ScrollView;
class Variable;

class BlocksPanel : public Node {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 407, kHeight = 325;  // display units
    // Room around the blocks; a block scrolled to the far right keeps as much room as at the left.
    static constexpr qreal kGap = 4, kLeft = 16, kTop = 8, kRight = 16, kBottom = 8;
    // The inner edge of the frame art's border (display units).
    static constexpr qreal kFrameInset = 3, kFrameRadius = 19;
    static inline const QString MAKE_VARIABLE = QStringLiteral("Make a Variable");

    explicit BlocksPanel(Node* parent = nullptr);
    ~BlocksPanel() override;

    // The program whose variables the Variate category shows and `createVar` adds to.
    void setProgram(ProgramObj* program) { program_ = program; }
    // Asked for by the "Make a Variable" button (the screen opens its name dialog).
    std::function<void()> onMakeVariable;
    // A variable was made: the project needs saving.
    std::function<void()> onSaveNeeded;
    // Something for the user (in English; the screen shows it in its message box).
    std::function<void(const QString& text, bool isWarning)> onMessage;

    void showBlocks(int index);
    void showBlocksForCategory(int selectedCategory);
    void clearBlocks();
    // A new variable of that name with the value 0, or null (with a warning through onMessage)
    // when the program has one already.
    Variable* createVar(const QString& name);

    int shownCategory() const { return category_; }
    const QList<Block*>& shownBlocks() const { return shown_; }
    int pooledCount() const { return int(pool_.size()); }
    Button* makeVarButton() const { return button_; }
    // The scrolling view inside the frame; the blocks hang on its content.
    ScrollView* scroller() const { return scroller_; }

private:
    Block* specimenFor(const QString& op, const QString& name, const std::function<Block*()>& make);
    void append(Node* item);
    void layoutItems();

    Scale9Image* background_ = nullptr;
    ScrollView* scroller_ = nullptr;
    ProgramObj* program_ = nullptr;
    QList<Block*> shown_;
    QList<Block*> pool_;
    QList<Node*> items_;  // in order: the button, then the specimens' figures
    Button* button_ = nullptr;
    int category_ = 0;
};
