#pragma once
// The controls of one screen, dialog or panel, in the order Tab walks them (the order of the
// layout), with what Escape does there (the screen's back). A scope belongs to a node and lives
// as long as it; the keyboard goes to the scope of the frontmost shown node that has one, so a
// dialog's scope wins over the screen below it while it is shown.
//
// A screen whose controls change (pages, palettes, scripts) gives a provider instead of a fixed
// list: it is asked every time the keys need the list. A scope may also take keys first (a
// remote drives with its arrows): its key handler sees every press and release before Tab,
// the arrows, Enter and Escape do their usual work.

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

#include "display/focus/FocusTarget.h"
#include "display/stage/KeyRouter.h"

class FocusScope : public QObject {
    Q_OBJECT
public:
    using Provider = std::function<QList<FocusTarget>()>;
    using KeyHandler = std::function<bool(const KeyPress&)>;
    using Action = std::function<void()>;

    explicit FocusScope(Node* owner);

    // The scope of that node itself, or nullptr.
    static FocusScope* of(const Node* node);
    Node* owner() const { return owner_; }

    void add(const FocusTarget& target);
    void setProvider(Provider provider) { provider_ = std::move(provider); }
    // The targets that can take the focus now, in Tab order.
    QList<FocusTarget> targets() const;

    // Escape. Returns false when the scope has no back.
    void setBack(Action back) { back_ = std::move(back); }
    bool back();
    void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
    bool offerKey(const KeyPress& press) { return keyHandler_ && keyHandler_(press); }
    // The keys went elsewhere (another scope, another window): let go of whatever they held.
    void setKeysLost(Action lost) { keysLost_ = std::move(lost); }
    void keysLost() {
        if (keysLost_) keysLost_();
    }
    // Where the focus starts when the keyboard first comes here; the first target by default.
    void setInitial(std::function<Node*()> initial) { initial_ = std::move(initial); }
    // Pressed by Enter while nothing has the focus (a dialog's OK); none by default.
    void setDefault(std::function<Node*()> fallback) { default_ = std::move(fallback); }
    // Whether Enter in a text field presses the default too, as in a dialog that asks for one
    // name; otherwise Enter only leaves the field, so that a form goes on to its other parts.
    void setEnterInFieldPressesDefault(bool on) { enterInFieldPressesDefault_ = on; }
    bool enterInFieldPressesDefault() const { return enterInFieldPressesDefault_; }

    // The focused target, if it can still take the focus.
    std::optional<FocusTarget> current() const;
    Node* currentNode() const;
    bool setCurrent(const Node* node);
    void clearCurrent() { current_ = nullptr; }
    // Focus the initial target; false when there is none.
    bool focusInitial();
    std::optional<FocusTarget> defaultTarget() const;
    // Tab (+1) and Shift+Tab (-1), round the end.
    bool moveBy(int step);
    // An arrow key: inside the focused target's group, or among the ungrouped targets.
    bool moveToward(QPointF direction);

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    std::optional<FocusTarget> targetOf(const Node* node) const;
    void focus(const FocusTarget& target);

    QPointer<Node> owner_;
    QList<FocusTarget> fixed_;
    Provider provider_;
    Action back_;
    KeyHandler keyHandler_;
    Action keysLost_;
    std::function<Node*()> initial_;
    std::function<Node*()> default_;
    bool enterInFieldPressesDefault_ = false;
    QPointer<Node> current_;
    bool enabled_ = true;
};
