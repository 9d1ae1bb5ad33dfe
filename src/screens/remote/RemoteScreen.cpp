/*
 * The common base of the remote screens: it lays out shared parts, routes touch and keyboard
 * input, and passes command texts to the link. Construction only waits for the stage; the derived
 * build() then makes the parts, after which captions are fitted and keyboard focus is set up.
 * Buttons and joystick lead back to handlers of the derived screen, which send through the methods
 * here. The global connection flag decides between a write and the connect prompt. Teardown runs
 * through removeHandle(), which ends frame work and lets go of buttons and joystick.
 */
#include "screens/remote/RemoteScreen.h"

#include <QHash>
#include <cmath>

#include "link/ble/Controller.h"
#include "base/FrameClock.h"
#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/ui/Button.h"
#include "display/ConnectPrompt.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteTitle.h"
#include "display/Globals.h"
#include "display/focus/FocusOrder.h"
#include "display/focus/FocusScope.h"
#include "display/ui/Slider.h"
#include "screens/remote/RemoteKeys.h"
#include "text/Translator.h"

// build() is virtual and cannot reach the derived class from this constructor, so it waits for the
// stage. built_ keeps a second adding from building twice. Captions and focus come after build()
// because they work on the nodes it made.
RemoteScreen::RemoteScreen(QString model) : model_(std::move(model)) {
    addEventListener(ADDED_TO_STAGE, [this](Event&) {
        if (built_) return;
        built_ = true;
        build();
        fitCaptions();
        buildFocus();
    });
}

void RemoteScreen::fitCaptions() {
    // The buttons of a group side by side: each caption keeps to its own button's width of the
    // row, and the group's captions share one size, the largest at which all of them fit.
    // A group: the captioned buttons of one parent whose captions are of one kind (one size).
    QHash<std::pair<Node*, int>, QList<Button*>> groups;
    QList<Node*> todo{this};
    while (!todo.isEmpty()) {
        Node* n = todo.takeLast();
        // A captioned button is a leaf of this walk; anything else is searched further. The size
        // is keyed in eighths, so 24 becomes 192 and tiny rounding differences do not split a
        // group.
        if (auto* b = qobject_cast<Button*>(n); b && b->label() && !b->label()->text().isEmpty()) groups[{b->parentNode(), qRound(b->label()->format().size * 8)}] << b;
        else todo << n->children();
    }
    constexpr qreal kGap = 6;  // stage units between two captions of a row
    for (const QList<Button*>& group : std::as_const(groups)) {
        qreal size = -1;
        for (Button* b : group) {
            TextField* label = b->label();
            const QRectF box = label->mapRectToScene(label->boundingRect());
            qreal pitch = -1;
            // The pitch is the distance to the nearest caption in the same row, measured between
            // centres in scene units. A caption counts as in the row if its centre is at most half
            // this box's height higher or lower. A button alone in its row keeps pitch -1 and its
            // width.
            for (Button* other : group) {
                if (other == b) continue;
                const QRectF o = other->label()->mapRectToScene(other->label()->boundingRect());
                if (std::abs(o.center().y() - box.center().y()) > box.height() / 2) continue;
                const qreal d = std::abs(o.center().x() - box.center().x());
                if (pitch < 0 || d < pitch) pitch = d;
            }
            // k is the drawn scale of the label and turns scene widths back into its own units. A
            // label 100 wide drawn at 0.8 covers 80; with a pitch of 70 it may cover 64, so its
            // own width becomes 64 / 0.8 = 80.
            const qreal k = box.width() / std::max<qreal>(1e-6, label->boundingRect().width());
            if (pitch > 0 && box.width() > pitch - kGap) {
                const qreal w = (pitch - kGap) / k;
                // Narrowing about the centre leaves the pitches of the remaining buttons as they
                // were.
                const qreal centre = label->x() + label->boundingRect().width() / 2;
                label->setSize(w, label->boundingRect().height());
                label->setX(centre - w / 2);
            }
            size = size < 0 ? label->fittedSize() : std::min(size, label->fittedSize());
        }
        // A second pass, because the smallest fitting size is known only after the whole group has
        // been measured.
        for (Button* b : group) {
            TextFormat f = b->label()->format();
            f.size = size;
            b->label()->setFormat(f);
        }
    }
}

// The frame handler goes first, as it calls back into this object. The keys go before the joystick
// they drive. The joystick is made without a parent node, so it is deleted here; a null pointer
// does no harm.
RemoteScreen::~RemoteScreen() {
    setTicking(false);
    keys_.reset();
    delete joystick_.data();
}

qreal RemoteScreen::tabletScale() { return Globals::isTablet() ? 0.8 : 1.0; }

qreal RemoteScreen::u(qreal designUnits) { return designUnits * Globals::scale; }
qreal RemoteScreen::screenWidth() const { return Globals::ScreenWidth; }
qreal RemoteScreen::screenHeight() const { return Globals::ScreenHeight; }
qreal RemoteScreen::leftEdge() const { return Globals::safeLeft + u(14); }
qreal RemoteScreen::rightEdge() const { return screenWidth() - Globals::safeRight - u(14); }

// Cover takes the larger ratio and Height the vertical one. For a 1000 x 600 picture on a 1280 x
// 720 screen, Cover scales by 1.28 to 1280 x 768 and cuts 24 at top and bottom; Height scales by
// 1.2 to 1200 x 720 and leaves 40 at each side. An empty picture is not scaled, which avoids a
// division by zero.
void RemoteScreen::makeBackground(const QString& symbol, Fit fit) {
    Image* bg = Globals::getImage_noScale("UI", symbol);
    const QSizeF size = bg->boundingRect().size();
    if (!size.isEmpty()) {
        const qreal k = fit == Fit::Height
                            ? screenHeight() / size.height()
                            : std::max(screenWidth() / size.width(), screenHeight() / size.height());
        bg->setScaleXY(k);
        bg->setXY((screenWidth() - size.width() * k) / 2, (screenHeight() - size.height() * k) / 2);
    }
    bg->setTouchable(false);
    bg->setName("background");
    // Index 0 puts it beneath whatever was added before.
    addChildAt(bg, 0);
}

void RemoteScreen::makeChrome() {
    auto* title = new RemoteTitle(model_, this);
    title->setName("title");
    title->setXY((screenWidth() - title->width()) / 2, u(10));

    backBtn_ = Globals::getButton("UI", "BackButton");
    backBtn_->setName("backBtn");
    backBtn_->setXY(leftEdge(), u(10));
    addChild(backBtn_);
    // backHandle takes an event, so one is made up for the call.
    listen(backBtn_, [this](Button*) {
        Event e(Button::TRIGGERED);
        backHandle(e);
    });
}

// The button is held weakly and the listener's id is kept, so removeHandle can undo the listening
// even if some buttons are gone by then.
void RemoteScreen::listen(Button* button, std::function<void(Button*)> handler) {
    QPointer<Button> b(button);
    const quint64 id = button->addEventListener(Button::TRIGGERED, [b, handler](Event& e) {
        // Only the button's own trigger, not one bubbling up from inside it.
        if (b && e.target == b.data()) handler(b.data());
    });
    buttonListeners_ << qMakePair(b, id);
}

Button* RemoteScreen::makeButton(const QString& symbol, const QString& name, const QString& caption, Node* parent,
                                 qreal x, qreal y, std::function<void(Button*)> handler) {
    Button* b = Globals::getButton("UI", symbol);
    b->setName(name);
    if (!caption.isEmpty()) b->setText(Translator::map(caption));
    b->setXY(x, y);
    parent->addChild(b);
    if (handler) listen(b, std::move(handler));
    return b;
}

// The group holds the base with the knob above it and is scaled as one by tabletScale(), so the
// two stay matched. resetStickCall and cheakAngleFun go on to the JoyStick unchanged.
Node* RemoteScreen::makeJoystick(const QString& baseSymbol, qreal x, qreal y, std::function<void()> resetStickCall,
                                 std::function<void()> cheakAngleFun) {
    joystickGroup_ = new Node(this);
    joystickGroup_->setName("joystickGroup");
    Image* base = Globals::getImage("UI", baseSymbol);
    base->setName("holder");
    Image* knob = Globals::getImage("UI", "JoystickKnob");
    knob->setName("stick");
    joystickGroup_->addChild(base);
    joystickGroup_->addChild(knob);
    joystickGroup_->setScaleXY(tabletScale());
    joystickGroup_->setXY(x, y);
    joystick_ = new JoyStick(base, knob, std::move(resetStickCall), std::move(cheakAngleFun));
    return joystickGroup_;
}

MovieClip* RemoteScreen::makeClip(const QString& symbol, Node* parent, qreal x, qreal y) {
    MovieClip* clip = Globals::getClip("UI", symbol);
    clip->setName(symbol);
    clip->gotoAndStop(0);
    clip->setTouchable(false);
    // A meter a child reads while driving: what floats over the screen keeps off it too.
    clip->setProperty(Node::KEEP_CLEAR, true);
    clip->setXY(x, y);
    parent->addChild(clip);
    return clip;
}

bool RemoteScreen::connected() { return Globals::bleIsConnect; }

// A non-zero frameHandler_ means a handler is registered. Asking twice for the same state does
// nothing, so onUpdate() cannot be registered twice.
void RemoteScreen::setTicking(bool on) {
    FrameClock& clock = FrameClock::shared();
    if (on && !frameHandler_) {
        frameHandler_ = clock.onFrame([this] { onUpdate(); }, this);
    } else if (!on && frameHandler_) {
        clock.cancel(frameHandler_);
        frameHandler_ = 0;
    }
}

void RemoteScreen::send(const QString& text) {
    if (connected()) {
        sendUnchecked(text);
    } else {
        ConnectPrompt::show();
    }
}

// The connection is tested when the call is made and not again when the delay ends.
void RemoteScreen::sendLater(const QString& text, double seconds) {
    if (!connected()) {
        ConnectPrompt::show();
        return;
    }
    FrameClock::shared().callLater(seconds, [this, text] { sendUnchecked(text); }, this);
}

// Passing `this` marks the text as this screen's, which is how sendStop can drop the waiting ones.
void RemoteScreen::sendUnchecked(const QString& text) {
    if (Globals::bleControl) Globals::bleControl->writeCharacteristic(text, this);
}

void RemoteScreen::sendStop(const QString& text) {
    if (!connected()) {
        ConnectPrompt::show();
        return;
    }
    if (!Globals::bleControl) return;
    // Dropping must come before the write, since the stop carries the same mark and would be
    // dropped with the rest.
    Globals::bleControl->dropQueued(this);
    Globals::bleControl->writeNext(text, this);
}

// The parent is told first, while the screen's listeners are still in place. Without a parent,
// just the listeners go.
void RemoteScreen::backHandle(Event&) {
    if (Node* scene = parentNode()) scene->dispatchEventWith(RemoteControl::UI_DESTROY_REMOTE);
    removeEventListeners();
}

// Safe to repeat: a second call finds no frame handler, an empty list and a null joystick. An
// override must still call this one, or the buttons stay live.
void RemoteScreen::removeHandle() {
    setTicking(false);
    for (const auto& [b, id] : std::as_const(buttonListeners_))
        if (b) b->removeEventListener(id);
    buttonListeners_.clear();
    if (joystick_) joystick_->dispose();
    // From here on the driving keys find no joystick and do nothing.
    joystick_ = nullptr;
}

// The search goes level by level, so of two nodes with one name the one nearer the screen is
// found. The screen itself is not compared, and an unknown name gives null.
Node* RemoteScreen::part(const QString& name) const {
    QList<const Node*> todo{this};
    while (!todo.isEmpty()) {
        const Node* n = todo.takeFirst();
        for (Node* c : n->children()) {
            if (c->name() == name) return c;
            todo << c;
        }
    }
    return nullptr;
}

// Null too when the node of that name is not a button.
Button* RemoteScreen::button(const QString& name) const { return qobject_cast<Button*>(part(name)); }

std::unique_ptr<RemoteKeys> RemoteScreen::makeKeys() {
    // The keys ask for the joystick at each use, so they follow one that is made later or dropped.
    return std::make_unique<RemoteKeys>([this] { return joystick_.data(); }, drivesDiagonally());
}

void RemoteScreen::buildFocus() {
    keys_ = makeKeys();
    scope_ = new FocusScope(this);
    scope_->setProvider([this] { return focusTargetsIn(this); });
    // The handlers test keys_ because the destructor resets it while the scope may still exist.
    scope_->setKeyHandler([this](const KeyPress& press) { return keys_ && keys_->key(press); });
    // Without this the knob would stay pushed when the release of a key goes elsewhere.
    scope_->setKeysLost([this] {
        if (keys_) keys_->releaseAll();
    });
    // Triggering the button gives Escape the same path as a touch on Back.
    scope_->setBack([this] {
        if (backBtn_) backBtn_->trigger();
    });
}

FocusScope* RemoteScreen::panelScope(Node* panel, std::function<void()> close,
                                     std::function<QList<FocusTarget>()> first) {
    auto* scope = new FocusScope(panel);
    // The targets are gathered anew at each request. The walk starts at the panel's children, so
    // the panel's own scope does not shut it out.
    scope->setProvider([this, panel, first] { return (first ? first() : QList<FocusTarget>{}) + focusTargetsIn(panel); });
    scope->setBack(std::move(close));
    return scope;
}

QString RemoteScreen::nameOfButton(const QString& buttonName) {
    static const QHash<QString, QString> names{
        {"backBtn", Translator::noop("Back")},
        {"forwardBtn", Translator::noop("Forward")},
        {"backwardBtn", Translator::noop("Backward")},
        {"leftBtn", Translator::noop("Left")},
        {"rightBtn", Translator::noop("Right")},
        {"stopBtn", Translator::noop("Stop")},
        {"thresholdBtn", Translator::noop("Threshold")},
        {"addAngleBtn", Translator::noop("Angle up")},
        {"subAngleBtn", Translator::noop("Angle down")},
    };
    // A name not in the table gives an empty string.
    return names.value(buttonName);
}

QList<FocusTarget> RemoteScreen::focusTargetsIn(Node* root) const {
    // One block per child of the root: the joystick's group, a column of buttons, a lone button.
    QList<QList<FocusTarget>> blocks;
    for (Node* child : root->children()) {
        QList<FocusTarget> block;
        collectTargets(child, block);
        blocks << block;
    }
    return FocusOrder::byBlocks(blocks);
}

// Walks down depth first and stops at a button, a slider, the knob or a node with its own scope;
// what lies inside those is not searched.
void RemoteScreen::collectTargets(Node* n, QList<FocusTarget>& out) const {
    if (FocusScope::of(n)) return;  // a panel with keys of its own
    if (auto* b = qobject_cast<Button*>(n)) {
        out << FocusTarget::button(b, nameOfButton(b->name()));
        return;
    }
    if (auto* slider = qobject_cast<Slider*>(n)) {
        FocusTarget t;
        t.node = slider;
        t.role = FocusRole::Slider;
        t.name = FocusTarget::translated(Translator::noop("Threshold"));
        QPointer<Slider> weak(slider);
        // The target may outlive the slider, hence the weak pointer; false reports that nothing
        // was moved. A step below 1 counts as 1, so a key press still asks for a change: value 10
        // with `by` -1 and step 1 becomes 9.
        t.adjust = [weak](int by) {
            if (!weak) return false;
            weak->setValue(weak->value() + by * std::max(1.0, weak->step()));
            return true;
        };
        out << t;
        return;
    }
    // The knob stands for the whole joystick; its base yields no target.
    if (joystick_ && n == joystick_->stick()) {
        FocusTarget t;
        t.node = n;
        t.role = FocusRole::Joystick;
        t.name = FocusTarget::translated(Translator::noop("Joystick"));
        out << t;
        return;
    }
    for (Node* c : n->children()) collectTargets(c, out);
}
