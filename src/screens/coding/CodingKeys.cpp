/*
 * Makes the coding screen usable from the keyboard. One FocusScope covers the screen and a second
 * the project list; each asks a provider for its targets, so the lists follow what is on the
 * screen at that moment. Enter on a block leads through pickUp() to the BlockCarry, and from then
 * on targets() offers only the carried block and key() gives the keys to the carry until a drop or
 * a cancel. Commands such as Play, Stop and Save call the same CodingScreen methods as the
 * buttons.
 */
#include "screens/coding/CodingKeys.h"

#include "display/access/BlockReading.h"

#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "display/focus/FocusManager.h"
#include "display/focus/FocusOrder.h"
#include "display/focus/FocusScope.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "link/ProjectRunner.h"
#include "program/Block.h"
#include "screens/coding/CodingScreen.h"
#include "screens/coding/ProjectListPanel.h"
#include "text/Translator.h"

namespace {
// The keys must equal the names CodingScreen gives its buttons with setName(), because targets()
// uses one string both to find the button and to look up its label here.
const QHash<QString, QString>& buttonNames() {
    static const QHash<QString, QString> names{
        {"backBtn", Translator::noop("Back")},       {"helpBtn", Translator::noop("Help")},
        {"listBtn", Translator::noop("Projects")},   {"saveBtn", Translator::noop("Save")},
        {"playBtn", Translator::noop("Play")},       {"stopBtn", Translator::noop("Stop")},
    };
    return names;
}
}  // namespace

CodingKeys::CodingKeys(CodingScreen* screen) : screen_(screen), scope_(new FocusScope(screen)) {
    scope_->setProvider([this] { return targets(); });
    scope_->setKeyHandler([this](const KeyPress& press) { return key(press); });
    // A block in the air can only be put down by keys, so the carry is cancelled when the scope
    // loses them.
    scope_->setKeysLost([this] { carry_.cancel(); });
    scope_->setBack([this] { screen_->onBack(); });

    // The project list, while it is out: new, then each project and its delete button.
    ProjectListPanel* list = screen->projectList();
    auto* listScope = new FocusScope(list);
    listScope->setProvider([this, list] {
        QList<FocusTarget> out{FocusTarget::button(list->addButton(), Translator::noop("New Project"))};
        for (int i = 0; i < list->count(); ++i) {
            FocusTarget row;
            row.node = list->entryNode(i);
            row.role = FocusRole::ListItem;
            row.name = FocusTarget::plain(list->entry(i).name);
            // The row keeps its index, not its project; openEntry() checks the index against the
            // list's count before it uses it.
            row.press = [this, i] { screen_->openEntry(i); };
            row.group = 0;
            out << row;
            if (Button* del = list->deleteButton(i); del && del->isVisible())
                out << FocusTarget::button(del, Translator::noop("Delete"));
        }
        return out;
    });
    listScope->setBack([this] { screen_->toggleProjectList(); });
}

// A null block gives an empty text. The name lambdas in targets() rely on this, since their block
// may be gone by the time the name is asked for.
QString CodingKeys::blockText(const BlockView* block) {
    // Read as a screen reader reads it: the block's words with its slot values.
    return block ? BlockReading::of(block->block()) : QString();
}

QList<FocusTarget> CodingKeys::targets() {
    // While a block is carried it is the one control: the ring marks where it would go.
    if (carry_.carrying()) {
        // This target has no press action: key() takes Enter and Space first and drops the block.
        FocusTarget t;
        t.node = carry_.carried();
        t.role = FocusRole::Block;
        QPointer<BlockView> weak(carry_.carried());
        t.name = [weak] { return blockText(weak); };
        return {t};
    }
    // The title bar in reading order, then the work area's columns from the left, the run
    // buttons last.
    QList<FocusTarget> out;
    auto add = [this](QList<FocusTarget>& to, const char* name) {
        if (Button* b = screen_->button(QString::fromLatin1(name)))
            to << FocusTarget::button(b, buttonNames().value(QString::fromLatin1(name)));
    };
    for (const char* name : {"backBtn", "saveBtn", "listBtn", "helpBtn"}) add(out, name);
    out << FocusTarget::textInput(screen_->nameField(), Translator::noop("Project name"));
    // Sorts by position while the list holds nothing but the title bar; the areas added below keep
    // the order in which they are appended.
    FocusOrder::byLayout(out);

    QList<FocusTarget> categories;
    BlockType* column = screen_->blockType();
    for (int k = 0; column && k < column->count(); ++k) {
        FocusTarget t;
        t.node = column->label(k);
        t.role = FocusRole::Tab;
        t.name = [column, k] { return column->label(k) ? column->label(k)->text() : QString(); };
        t.press = [column, k] { column->choose(k); };
        // The group number ties together the targets the arrows move among: 1 is the category
        // column, 2 the palette, 3 the canvas.
        t.group = 1;
        categories << t;
    }
    out << categories;

    QList<FocusTarget> palette;
    BlocksPanel* panel = screen_->blocksPanel();
    // A hidden palette offers no targets, so its blocks can take the focus only after a category
    // has been shown.
    if (panel && panel->isVisible()) {
        if (Button* make = panel->makeVarButton()) palette << FocusTarget::button(make);
        for (Block* b : panel->shownBlocks()) {
            FocusTarget t;
            BlockView* view = BlockView::of(b);
            t.node = view;
            t.role = FocusRole::Block;
            QPointer<BlockView> weak(view);
            t.name = [weak] { return blockText(weak); };
            t.press = [this, weak] {
                // The flag tells the carry that this is a palette specimen, so that a copy is
                // carried and the specimen stays.
                if (weak) pickUp(weak, true);
            };
            t.group = 2;
            palette << t;
        }
    }
    out << palette;

    // The canvas in the order of its scripts: each block, then its slots and what it holds.
    QList<FocusTarget> canvas;
    ScriptsPanel* scripts = screen_->scriptsPanel();
    QList<Node*> todo;
    if (scripts)
        for (BlockView* top : scripts->topViews()) todo << top;
    // A depth-first walk without recursion: the children of a node go in front of what is still
    // waiting. With scripts A and B, where A holds slot s and block C, the list runs A B, then s C
    // B, so B comes after everything inside A. Nodes that are neither block nor slot add no
    // target, but their children are still visited.
    while (!todo.isEmpty()) {
        Node* n = todo.takeFirst();
        QList<Node*> inside;
        for (Node* c : n->children()) inside << c;
        todo = inside + todo;
        // The lambdas outlive this pass, and an edit may delete the node meanwhile; the QPointer
        // then reads as null and the press does nothing.
        QPointer<Node> weak(n);
        if (auto* view = qobject_cast<BlockView*>(n)) {
            FocusTarget t;
            t.node = view;
            t.role = FocusRole::Block;
            t.name = [weak] { return blockText(qobject_cast<BlockView*>(weak.data())); };
            t.press = [this, weak] {
                if (auto* v = qobject_cast<BlockView*>(weak.data())) pickUp(v, false);
            };
            t.group = 3;
            canvas << t;
        } else if (auto* slot = qobject_cast<BlockArgView*>(n)) {
            FocusTarget t;
            t.node = slot;
            t.role = FocusRole::Slot;
            t.name = [weak] {
                auto* s = qobject_cast<BlockArgView*>(weak.data());
                return s && s->field() ? s->field()->text() : QString();
            };
            t.press = [weak] {
                if (auto* s = qobject_cast<BlockArgView*>(weak.data())) s->activate();
            };
            t.group = 3;
            canvas << t;
        }
    }
    out << canvas;
    add(out, "playBtn");
    add(out, "stopBtn");
    return out;
}

void CodingKeys::pickUp(BlockView* block, bool fromPalette) {
    // While a program runs its threads point into the blocks, so none may be lifted.
    if (screen_->runner() && screen_->runner()->running()) return;
    // Remembers the block that was pressed, not the one that is carried: for a palette block these
    // differ, and Escape needs the first to put the focus back.
    picked_ = block;
    if (carry_.pickUp(block, fromPalette)) scope_->setCurrent(carry_.carried());
}

void CodingKeys::remove(BlockView* block) {
    // The green-flag hat stays, as the bin gives it back.
    if (!block || !block->block() || block->block()->op == QLatin1String("whenGreenFlag")) return;
    // Goes the way of a drag to the bin: the block is lifted first, and only if that succeeds is
    // TouchManage told to discard it.
    if (carry_.pickUp(block, false)) TouchManage::getInstance().keyDiscard();
}

void CodingKeys::focusLater(BlockView* block) {
    if (block) scope_->setCurrent(block);
}

// Returns true when the key is used up here and false to leave it to others. The carrying case
// comes first, so that Escape puts the block back rather than stopping a program or leaving the
// screen.
bool CodingKeys::key(const KeyPress& press) {
    if (press.release) return false;
    const int k = press.key;
    const bool ctrl = press.modifiers & Qt::ControlModifier;
    if (carry_.carrying()) {
        BlockView* carried = carry_.carried();
        switch (k) {
        // The answer of move() is dropped on purpose: an arrow counts as used even when the block
        // has nowhere to go, or it would move the focus instead. Steps are (x, y) with y growing
        // downwards.
        case Qt::Key_Left: return carry_.move({-1, 0}) || true;
        case Qt::Key_Right: return carry_.move({1, 0}) || true;
        case Qt::Key_Up: return carry_.move({0, -1}) || true;
        case Qt::Key_Down: return carry_.move({0, 1}) || true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            carry_.drop();
            focusLater(carried);
            return true;
        case Qt::Key_Escape: {
            // A palette copy goes; the palette comes back with the focus on the same block.
            const bool fromPalette = carry_.fromPalette();
            carry_.cancel();
            if (fromPalette) {
                // The category is the one already shown, so showCategory() only makes the palette
                // visible and does not rebuild it, and picked_ still points at the same specimen.
                // It must run before setCurrent(), because a hidden palette has no targets.
                screen_->showCategory(screen_->category());
                scope_->setCurrent(picked_);
            }
            // Without a focused node the next key would have nothing to act on.
            if (!scope_->currentNode()) scope_->focusInitial();
            return true;
        }
        default: return true;  // nothing else while a block is in the air
        }
    }
    if (k == Qt::Key_F5) {
        screen_->onPlay();
        return true;
    }
    // Takes Escape only during a run; otherwise the key falls through to false and is left for the
    // scope's back action.
    if (k == Qt::Key_Escape && screen_->runner() && screen_->runner()->running()) {
        screen_->onStop();
        return true;
    }
    if (ctrl && k == Qt::Key_S) {
        screen_->saveProject();
        return true;
    }
    if (k == Qt::Key_Delete || k == Qt::Key_Backspace) {
        auto* block = qobject_cast<BlockView*>(scope_->currentNode());
        // Palette specimens are BlockViews too, so the cast alone is not enough: only a block
        // inside the scripts panel may be deleted. On anything else, such as a slot, the key is
        // left unused.
        if (!block || !screen_->scriptsPanel()->isAncestorOf(block)) return false;
        remove(block);
        // The focused block has left the canvas, so the focus needs a new place.
        scope_->focusInitial();
        return true;
    }
    return false;
}
