/*
 * Remembers one focused node for its owner and works out the available targets afresh for each
 * lookup or move. current_ is only a weak pointer: current() looks it up among the targets, and a
 * node that is not there counts as no focus although the pointer stays. Moves end in focus(),
 * which stores the node and then runs the target's own focused hook.
 */
#include "display/focus/FocusScope.h"

#include "display/focus/SpatialNavigation.h"

FocusScope::FocusScope(Node* owner) : QObject(owner), owner_(owner) {}

FocusScope* FocusScope::of(const Node* node) {
    // The constructor makes the scope a child object of its owner, which is how it is found here.
    // Looking at direct children only keeps a scope deeper down from being taken for this node's.
    return node ? node->findChild<FocusScope*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void FocusScope::add(const FocusTarget& target) { fixed_ << target; }

QList<FocusTarget> FocusScope::targets() const {
    QList<FocusTarget> out;
    const QList<FocusTarget> all = provider_ ? provider_() : fixed_;
    for (const FocusTarget& t : all)
        if (t.available()) out << t;
    return out;
}

bool FocusScope::back() {
    if (!back_) return false;
    Action action = back_;  // it may dispose of the scope
    action();
    return true;
}

std::optional<FocusTarget> FocusScope::targetOf(const Node* node) const {
    if (!node) return std::nullopt;
    for (const FocusTarget& t : targets())
        if (t.node == node) return t;
    return std::nullopt;
}

std::optional<FocusTarget> FocusScope::current() const { return targetOf(current_); }

Node* FocusScope::currentNode() const { return current() ? current_.data() : nullptr; }

void FocusScope::focus(const FocusTarget& target) {
    current_ = target.node;
    if (target.focused) target.focused();
}

bool FocusScope::setCurrent(const Node* node) {
    const auto t = targetOf(node);
    if (!t) return false;
    focus(*t);
    return true;
}

bool FocusScope::focusInitial() {
    // An initial node that is null or not available now makes setCurrent() fail, and the first
    // target takes its place.
    if (initial_ && setCurrent(initial_())) return true;
    const QList<FocusTarget> all = targets();
    if (all.isEmpty()) return false;
    focus(all.first());
    return true;
}

std::optional<FocusTarget> FocusScope::defaultTarget() const { return default_ ? targetOf(default_()) : std::nullopt; }

bool FocusScope::moveBy(int step) {
    const QList<FocusTarget> all = targets();
    if (all.isEmpty()) return false;
    int at = -1;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].node == current_) at = i;
    const int n = int(all.size());
    // The remainder of a negative number is negative in C++, hence the added n: from 0 of 5
    // targets, step -1 gives (-1 + 5) % 5 = 4. With no current target, a forward step starts at
    // the first and a backward one at the last.
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    focus(all[next]);
    return true;
}

bool FocusScope::moveToward(QPointF direction) {
    const auto now = current();
    if (!now) return focusInitial();
    QList<FocusTarget> candidates;
    QList<QRectF> boxes;
    for (const FocusTarget& t : targets()) {
        if (t.node == now->node || t.group != now->group) continue;
        candidates << t;
        boxes << t.stageRect();
    }
    // boxes and candidates are filled side by side, so the index found in one serves for the
    // other. A negative result means no target that way, and the focus stays put.
    const int next = SpatialNavigation::next(now->stageRect(), boxes, direction);
    if (next < 0) return false;
    focus(candidates[next]);
    return true;
}
