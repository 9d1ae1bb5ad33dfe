/*
 * Sends keys to the scope of the frontmost shown node and keeps the ring on the control that has
 * the focus there. A press passes through handle() in a fixed order: a focused text input, then
 * the scope's own key handler, then navigate(). A release skips all that and goes back to the
 * scope that took the press, which held_ remembers, even if another scope is in front by then.
 * place() puts the ring where shown_ and the active scope say, and refresh() keeps it running on
 * each frame for a while after a key.
 */
#include "display/focus/FocusManager.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

#include "display/focus/FocusRing.h"
#include "display/focus/FocusScope.h"
#include "display/stage/Stage.h"

namespace {
QPointer<FocusManager> g_current;

// Searches depth first with the last child first, and asks a node's children before the node
// itself, so a dialog added later wins over the screen that holds it. A hidden or disposed node
// shuts out everything below it. A disabled scope is passed over, and the search goes on to
// earlier siblings and then the parents.
FocusScope* frontmostScope(Node* node) {
    if (!node || !node->isVisible() || node->disposed()) return nullptr;
    const auto& kids = node->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (FocusScope* s = frontmostScope(*it)) return s;
    FocusScope* own = FocusScope::of(node);
    return own && own->enabled() ? own : nullptr;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QPointF arrowOf(int key) {
    switch (key) {
    case Qt::Key_Left: return {-1, 0};
    case Qt::Key_Right: return {1, 0};
    case Qt::Key_Up: return {0, -1};
    case Qt::Key_Down: return {0, 1};
    default: return {};
    }
}
}  // namespace

FocusManager::FocusManager(Stage* stage, qreal scale) : QObject(stage), stage_(stage) {
    g_current = this;
    // The ring starts without a parent; place() hangs it on the overlay layer while it shows and
    // takes it off again after.
    ring_ = new FocusRing(scale);
    ring_->setVisible(false);
    stage_->keys().setHandler([this](const KeyPress& p) { return handle(p); });
    stage_->keys().setPointerHandler([this] { pointerUsed(); });
    stage_->keys().setFocusLostHandler([this] { releaseAll(); });
}

FocusManager::~FocusManager() {
    if (follow_) FrameClock::shared().cancel(follow_);
    // Off the stage, the ring is ours; on it, the stage's scene deleted it already.
    if (ring_ && !ring_->parentNode()) delete ring_.data();
}

FocusManager* FocusManager::current() { return g_current; }

FocusScope* FocusManager::activeScope() const { return frontmostScope(stage_->root()); }

Node* FocusManager::focusedNode() const {
    FocusScope* s = activeScope();
    return s ? s->currentNode() : nullptr;
}

bool FocusManager::ringShown() const { return shown_ && ring_ && ring_->isVisible(); }

// Any visible QGraphicsWidget that has the scene's focus counts as a text input here; a plain
// graphics item does not.
bool FocusManager::textInputHasKeys() const {
    QGraphicsItem* item = stage_->scene().focusItem();
    return item && item->isWidget() && item->isVisible();
}

void FocusManager::dropTextFocus() {
    if (QGraphicsItem* item = stage_->scene().focusItem()) item->clearFocus();
}

// The early return keeps keysLost() to one call for each change of scope. last_ is a weak pointer,
// so a scope that has been deleted meanwhile reads as null and is not told.
void FocusManager::switchTo(FocusScope* scope) {
    if (scope == last_) return;
    if (last_) last_->keysLost();
    last_ = scope;
}

bool FocusManager::handle(const KeyPress& press) {
    if (press.release) {
        // The keyboard's repeats come as pairs of press and release: the key is still held.
        QPointer<FocusScope> scope = press.autoRepeat ? held_.value(press.key) : held_.take(press.key);
        // Without an entry, as after a key that navigate() used, or with its scope gone, the
        // release counts as not handled.
        return scope && scope->offerKey(press);
    }
    FocusScope* scope = activeScope();
    switchTo(scope);
    const int key = press.key;
    if (textInputHasKeys()) {
        // Qt reports Shift+Tab as Key_Backtab, so both forms have to be listed.
        const bool leaves = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || isEnter(key);
        if (!leaves) return false;
        dropTextFocus();
        if (isEnter(key) && scope && scope->enterInFieldPressesDefault()) {
            if (const auto target = scope->defaultTarget(); target && target->press) {
                FocusTarget::Action act = target->press;  // it may close the scope
                act();
            }
            refresh();
            return true;
        }
        // Enter and Escape are used up by leaving the field, so the first Escape does not also
        // close the dialog around it. Tab goes on below and moves the focus as well.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return true;
    }
    if (!scope) return false;
    if (scope->offerKey(press)) {
        // A repeat leaves the entry alone, so the release still goes to the scope that took the
        // first press.
        if (!press.autoRepeat) held_.insert(key, scope);
        refresh();
        return true;
    }
    return navigate(scope, press);
}

bool FocusManager::navigate(FocusScope* scope, const KeyPress& press) {
    const int key = press.key;
    const bool shift = press.modifiers & Qt::ShiftModifier;
    // Escape is dealt with before shown_ is set, so it does not bring up the ring by itself.
    // Without a back action the key counts as not handled.
    if (key == Qt::Key_Escape) {
        const bool done = scope->back();
        refresh();
        return done;
    }
    const QPointF arrow = arrowOf(key);
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool enter = isEnter(key) || key == Qt::Key_Space || key == Qt::Key_Menu;
    // Keys with no job here leave before shown_ changes, so a stray letter does not bring up the
    // ring.
    if (!tab && !enter && arrow.isNull()) return false;

    shown_ = true;
    auto current = scope->current();
    if (tab) {
        const int step = key == Qt::Key_Backtab || shift ? -1 : 1;
        // With nothing focused, the first Tab only lands on the initial target and does not step
        // past it.
        if (current || !scope->focusInitial()) scope->moveBy(step);
    } else if (!arrow.isNull()) {
        // A target with steer takes all four arrows. Otherwise adjust is offered Left as -1 and
        // Right as 1; when it declines, and for Up and Down, the focus moves to a neighbour.
        if (!current) {
            scope->focusInitial();
        } else if (current->steer) {
            current->steer(arrow);
        } else if (!(arrow.y() == 0 && current->adjust && current->adjust(int(arrow.x())))) {
            scope->moveToward(arrow);
        }
    } else {
        const bool second = key == Qt::Key_Menu || (isEnter(key) && shift);
        // With nothing focused the key acts on the default target; if there is none either, it
        // only gives the focus to the initial one.
        if (!current) current = scope->defaultTarget();
        if (!current) {
            scope->focusInitial();
        } else if (second) {
            if (current->menu) current->menu();
        } else if (current->press) {
            FocusTarget::Action act = current->press;  // it may close the scope
            act();
        }
    }
    refresh();
    return true;
}

// The scope keeps its current target, so the next key carries on from there and not from the
// start.
void FocusManager::pointerUsed() {
    shown_ = false;
    place();
}

void FocusManager::releaseAll() {
    // Works on a copy with held_ already empty, so a handler that calls back into the manager
    // cannot upset the loop. The real release that may come later finds no entry.
    const auto held = held_;
    held_.clear();
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (!it.value()) continue;
        KeyPress p;
        p.key = it.key();
        p.release = true;
        it.value()->offerKey(p);
    }
}

void FocusManager::refresh() {
    place();
    follow();
}

void FocusManager::follow() {
    FrameClock& clock = FrameClock::shared();
    // Each call moves the end on, while a single frame callback does the work: a key at clock 5000
    // sets the end to 6000, another at 5400 moves it to 6400.
    followUntil_ = clock.now() + qint64(kFollowSeconds * 1000);
    if (follow_) return;
    follow_ = clock.onFrame(
        [this] {
            place();
            if (FrameClock::shared().now() < followUntil_) return;
            FrameClock::shared().cancel(follow_);
            follow_ = 0;
        },
        this);
}

void FocusManager::place() {
    if (!ring_) return;
    FocusScope* scope = activeScope();
    // This is true when the scope changed since the last press was routed, for instance because
    // that press opened a dialog.
    if (scope != last_) {
        switchTo(scope);
        // A dialog or a new screen came up under a keyboard user: its first control is ready.
        if (scope && shown_ && !scope->current()) scope->focusInitial();
    }
    // A focused node that is no longer among the scope's targets gives null here, which hides the
    // ring.
    Node* node = scope ? scope->currentNode() : nullptr;
    const bool show = shown_ && node;
    if (show) {
        ring_->surround(scope->current()->stageRect(), QRectF(QPointF(), stage_->size()));
        // The ring stays the frontmost thing on the stage.
        stage_->overlayLayer()->addChild(ring_);
    }
    ring_->setVisible(show);
    // Only a shown ring is on the stage: the layers hold nothing of the keyboard's otherwise.
    if (!show && ring_->parentNode()) ring_->removeFromParent();
}
