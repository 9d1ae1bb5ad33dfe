/*
 * Shows the functions the current robot model offers as cards in a carousel, under a title bar
 * with back and connect controls, and turns taps and keys into the event names of Menu. init()
 * builds the parts in order and then calls refreshLink(), which brings the title, the renaming and
 * the find button in line with Globals::bleIsConnect. The connection events call it again on each
 * change. functions_ holds the functions in card order, so a card's index is also its index there.
 */
#include "screens/menus/FunMenu.h"

#include "link/ble/Controller.h"
#include "link/ble/ModuleName.h"
#include "link/ble/RobotFinder.h"
#include "protocol/FindSignal.h"
#include "screens/connection/NicknameDialog.h"
#include "display/PillButton.h"
#include "display/ui/LongPress.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/Menu.h"
#include "display/stage/MovieClip.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "base/AppSettings.h"
#include "display/Globals.h"
#include "display/focus/FocusScope.h"
#include "display/Notify.h"
#include "base/Preferences.h"
#include "base/EventNames.h"
#include "base/StringUtil.h"
#include "display/TitleBar.h"
#include "display/TouchUtil.h"
#include "text/Translator.h"

namespace {
constexpr qreal kMargin = 8;  // design units between the screen's edge and a top button

// Owners of one hardware edition must update the main board once; the later variant need not.
const QString kTarvikTip = Translator::noop("Tip for the Tarvik 2.0: if its main-board program has never been updated, please download the latest tutorial from our website {0} and update the main board with the program from the tutorial's main-program folder. If you have a Tarvik 2.0 Plus, you can ignore this tip.");

// The picture symbol of a card, used as its node name too, and its label before translation; the
// label goes through Translator::map where it is shown.
struct CardLook {
    const char* symbol;
    QString label;
};

// Has no default case, so the compiler can warn when a new Function is left out; the return after
// the switch covers values outside the enum.
CardLook lookOf(FunMenu::Function f) {
    switch (f) {
    case FunMenu::Function::Remote: return {"FunCardRemote", Translator::noop("Rocker Control")};
    case FunMenu::Function::Program: return {"FunCardProgram", Translator::noop("Program")};
    case FunMenu::Function::Diy: return {"FunCardDiy", Translator::noop("DIY Control")};
    }
    return {"", {}};
}
}  // namespace

// The order here is the order of the pages. Without Program, Diy has index 1 and not 2, so a card
// index must be looked up in functions_ and never cast to Function.
QList<FunMenu::Function> FunMenu::functionsOf(const QString& model) {
    const bool programmable = model == Globals::tarvik || model == Globals::pimlo || model == Globals::Quillet;
    if (programmable) return {Function::Remote, Function::Program, Function::Diy};
    return {Function::Remote, Function::Diy};
}

QString FunMenu::eventOf(Function function) {
    switch (function) {
    case Function::Remote: return Menu::START_ROCKER;
    case Function::Program: return Menu::SHOW_CODE;
    case Function::Diy: return Menu::START_DIY;
    }
    return {};
}

// The text is translated first and filled in afterwards, so each translation has to keep the {0}
// for the website.
QString FunMenu::tarvikTipText() { return StringUtil::substitute(Translator::map(kTarvikTip), AppSettings::makerWebsite()); }

// The order matters: the top buttons are added after the title bar they lie on, buildFindButton()
// needs the bar's text field, and buildFocus() needs the controls and the carousel to exist.
void FunMenu::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    buildCarousel();
    titleBar_ = new TitleBar(width, Globals::currentDevive);
    addChild(titleBar_);
    buildTopButtons();
    buildFindButton();
    buildFocus();

    // Frame 1 of the connect clip means linked and frame 0 not linked. refreshLink() reads the
    // global flag and not the event, so the flag must be up to date when the event arrives.
    addEventListener(EventNames::blueTConnected, [this](Event&) {
        connect_->gotoAndStop(1);
        refreshLink();
    });
    addEventListener(EventNames::bleDisconnect, [this](Event&) {
        connect_->gotoAndStop(0);
        refreshLink();
    });
    // The listeners only hear later changes; this call sets the state the screen opens with.
    refreshLink();

    if (Globals::currentDevive == Globals::tarvik) showTarvikTip();
}

void FunMenu::buildTopButtons() {
    const qreal s = Globals::scale;
    const qreal bar = TitleBar::kHeight * s;

    back_ = Globals::getButton("UI", "BackButton");
    // The margin is scaled but the safe inset is added as it is: at a scale of 2 the button starts
    // 16 units in from safeLeft.
    back_->setXY(Globals::safeLeft + kMargin * s, (bar - back_->height()) / 2);
    addChild(back_);
    back_->addEventListener(Button::TRIGGERED,
                            [this](Event&) { dispatchEventWith(Menu::SHOW_MENU, true, QStringLiteral("right")); });

    connect_ = Globals::getClip("UI", "ConnectClip");
    // The frame is set before the width is read below, so the clip is placed by the frame it
    // shows.
    connect_->gotoAndStop(Globals::bleIsConnect ? 1 : 0);
    connect_->setXY(_width - Globals::safeRight - kMargin * s - connect_->width(), (bar - connect_->height()) / 2);
    addChild(connect_);
    // The connect control is a clip and not a Button, so it sends no TRIGGERED and the click is
    // recognised from its touches.
    connect_->addEventListener(Touch::EVENT, [this](Event& e) {
        if (TouchUtil::isClick(e)) onConnectTap();
    });
}

// Gives the model alone unless the flag, the controller and a valid active device all agree; then
// the robot's shown name follows after a dot, as in "Model · Name".
QString FunMenu::titleText() {
    const Controller* ble = Globals::bleControl;
    if (!Globals::bleIsConnect || !ble || !ble->activeDevice().isValid()) return Globals::currentDevive;
    return Globals::currentDevive + QStringLiteral(" · ") + ModuleName::shown(ble->activeDevice());
}

NicknameDialog* FunMenu::nicknameDialog() const { return nickname_.data(); }

// Null before init() has made the title bar, so callers test the result.
TextField* FunMenu::titleField() const { return titleBar_ ? titleBar_->titleField() : nullptr; }

void FunMenu::buildFindButton() {
    TextField* title = titleField();
    if (title) {
        // The title is where the child reads the robot's name: a long press renames it.
        title->setTouchable(true);
        rename_ = new LongPress(title);
        title->addEventListener(LongPress::LONG_PRESS, [this](Event&) {
            // Tested again when the press arrives, since the active device is needed at that
            // moment. The callback passed to the dialog redraws the title with refreshLink().
            if (!Globals::bleIsConnect || !Globals::bleControl) return;
            nickname_ = NicknameDialog::open(Globals::bleControl->activeDevice(), [this] { refreshLink(); });
        });
    }
    // A model without a find signal gets no button, which is why refreshLink() and buildFocus()
    // test find_. The return stands after the renaming part so that such a model can still be
    // renamed.
    if (FindSignal::of(Globals::currentDevive).isEmpty()) return;
    const qreal s = Globals::scale;
    find_ = new PillButton(PillButton::Colour::Yellow, 210, PillButton::kMinHeight, Translator::map("Find my robot"),
                           QStringLiteral("IconFindRobot"), this);
    // Bottom left, clear of the centred card, as the world button stands bottom right.
    find_->setXY(Globals::safeLeft + kMargin * s, _height - find_->height() - 6 * s);
    // Captures nothing: controller and model are read from the globals at each press.
    find_->addEventListener(Button::TRIGGERED,
                            [](Event&) { RobotFinder::find(Globals::bleControl, Globals::currentDevive); });
}

// Can be called at any time after the parts are built, as it only copies the current state to
// them. It leaves the connect clip's frame to the event listeners.
void FunMenu::refreshLink() {
    if (TextField* title = titleField()) title->setText(titleText());
    if (rename_) rename_->setEnabled(Globals::bleIsConnect);
    if (find_) find_->setVisible(Globals::bleIsConnect);
}

// Keys: back, the connect button, then the cards; Escape is back.
void FunMenu::buildFocus() {
    auto* scope = new FocusScope(this);
    scope->add(FocusTarget::button(back_, Translator::noop("Back")));
    FocusTarget link;
    link.node = connect_;
    // A function and not a fixed text, so the name follows the link state each time it is asked
    // for.
    link.name = [] { return Translator::map(Globals::bleIsConnect ? Translator::noop("Disconnect") : Translator::noop("Connect")); };
    link.press = [this] { onConnectTap(); };
    scope->add(link);
    for (const FocusTarget& card : carousel_->focusTargets(
             [this](int i) { return Translator::map(lookOf(functions_.value(i)).label); }, 0))
        scope->add(card);
    // Shown only while a robot is linked; the scope passes over it while hidden.
    if (find_) scope->add(FocusTarget::button(find_));
    // Asked for through a function, so the focus starts on whichever card is current then.
    scope->setInitial([this] { return carousel_->cardAt(carousel_->currentPage()); });
    // Goes through the button, so Escape and a tap share the same listener.
    scope->setBack([this] { back_->trigger(); });
}

void FunMenu::buildCarousel() {
    const qreal top = TitleBar::kHeight * Globals::scale;
    // Filled before the cards are made, and not to be reordered afterwards, or a card would open
    // another card's function.
    functions_ = functionsOf(Globals::currentDevive);
    carousel_ = new CardCarousel(_width, _height - top, this);
    carousel_->setY(top);
    for (Function f : std::as_const(functions_)) {
        const CardLook look = lookOf(f);
        Node* card = Globals::getSprite("UI", QString::fromLatin1(look.symbol));
        card->setName(QString::fromLatin1(look.symbol));
        // The casts give null for a missing child or one of another type, so a card without a
        // label or picture is still added.
        if (auto* label = qobject_cast<TextField*>(card->getChildByName("label")))
            label->setText(Translator::map(look.label));
        if (auto* picture = qobject_cast<MovieClip*>(card->getChildByName("mc")))
            picture->gotoAndStop(Globals::currentDevive);
        // Added only after its label and picture are set, because addCard() measures the card's
        // visible content to find its pivot.
        carousel_->addCard(card);
    }
    // Comes after the last addCard(), as it shrinks only the cards already in the carousel.
    carousel_->start();
    // Taps on the current card and the keyboard's press both arrive here with the card's index.
    // For a model without Program, index 1 is Diy and sends Menu::START_DIY.
    carousel_->addEventListener(CardCarousel::OPEN_CARD, [this](Event& e) {
        const int index = e.data.toInt();
        if (index < 0 || index >= functions_.size()) return;
        dispatchEventWith(eventOf(functions_[index]), true, QStringLiteral("left"));
    });
}

void FunMenu::onConnectTap() {
    Controller* ble = Globals::bleControl;
    if (!ble) return;
    // The radio state is tested first, so with Bluetooth off the user gets the notice whatever the
    // link flag says.
    if (ble->getPhoneBleState() == QLatin1String("off")) {
        Notify::getInstance().showNotify("Please turn on Bluetooth");
    } else if (!Globals::bleIsConnect) {
        Globals::dispatcher.dispatchEventWith(EventNames::showConnecting);
    } else {
        // The button follows when the controller reports the disconnection.
        ble->disable();
    }
}

// The notice's callback stores the opposite of its checkbox: checked stores false, and the test
// below then ends the method on later visits.
void FunMenu::showTarvikTip() {
    if (!Preferences::tarvikTip()) return;  // absent, it is stored as true first
    Notify::getInstance().showNotify(tarvikTipText(), false, {}, false, {}, true,
                                     [](bool checked) { Preferences::setTarvikTip(!checked); });
}
