/*
 * Keeps one dialog, built from the UI sheet on first use, and reuses it for each message.
 * showNotify() sets the text, buttons and actions and adds the dialog as a pop-up. OK and Cancel
 * go through close(), which clears the stored actions, takes the dialog off and then runs the
 * chosen one; hideNotify() alone runs none. The UI sheet has to be loaded before the first use,
 * and showing needs a current stage.
 */
#include "display/Notify.h"

#include "display/assets/AssetSheet.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/PopUpManager.h"
#include "display/Globals.h"
#include "display/focus/FocusScope.h"
#include "base/Logger.h"
#include "text/Translator.h"

// Becomes null by itself when the instance is deleted, so the next getInstance() builds a new one.
QPointer<Notify> Notify::instance_;

Notify& Notify::getInstance() {
    if (!instance_) {
        instance_ = new Notify;
        instance_->build();
    }
    return *instance_;
}

void Notify::releaseInstance() {
    if (!instance_) return;
    // Taken off first, so that the pop-up manager is not left with a deleted dialog.
    instance_->hideNotify();
    delete instance_.data();
}

bool Notify::canShow() { return Stage::current() && Globals::GetSwf("UI")->hasSymbol("NotifyDialog"); }

Notify::Notify() = default;

void Notify::build() {
    Stage* stage = Stage::current();
    const QSizeF size = stage ? stage->size() : QSizeF(Globals::ScreenWidth, Globals::ScreenHeight);
    dim_ = new Quad(size.width(), size.height(), Qt::black, this);
    dim_->setAlpha(0.3);

    body_ = Globals::getSprite("UI", "NotifyDialog");
    addChild(body_);
    label_ = qobject_cast<TextField*>(body_->getChildByName("label"));
    bg_ = qobject_cast<MovieClip*>(body_->getChildByName("bgMc"));
    okBtn_ = qobject_cast<Button*>(body_->getChildByName("okBtn"));
    cancelBtn_ = qobject_cast<Button*>(body_->getChildByName("cancelBtn"));
    check_ = qobject_cast<Button*>(body_->getChildByName("check"));
    if (!label_ || !okBtn_ || !cancelBtn_ || !check_ || !bg_) {
        logger(this, "the dialog symbol lacks a part");
        return;
    }
    if (TextField* checkLabel = check_->label()) checkLabel->setText(Translator::map("Don't remind again"));
    okBtn_->setText(Translator::map("OK"));
    cancelBtn_->setText(Translator::map("Cancel"));
    // The sheet's own positions, kept because showNotify() moves OK to the middle when there is no
    // Cancel.
    okX_ = okBtn_->x();
    cancelX_ = cancelBtn_->x();
    const QRectF b = body_->bounds();
    body_->setXY((size.width() - b.width()) / 2, (size.height() - b.height()) / 2);

    okBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { close(okAction_); });
    cancelBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { close(cancelAction_); });
    // Keys: the check, Cancel, OK; Enter alone is OK, Escape is Cancel where there is one.
    auto* scope = new FocusScope(this);
    scope->setProvider([this] {
        FocusTarget check = FocusTarget::button(check_, Translator::noop("Don't remind again"));
        check.role = FocusRole::Check;
        return QList<FocusTarget>{check, FocusTarget::button(cancelBtn_), FocusTarget::button(okBtn_)};
    });
    scope->setInitial([this] { return okBtn_; });
    scope->setDefault([this] { return okBtn_; });
    // Triggers the button itself, so the key takes the same path as a press. Without Cancel, going
    // back counts as OK and runs the OK action.
    scope->setBack([this] { (cancelShown() ? cancelBtn_ : okBtn_)->trigger(); });
    check_->addEventListener(Button::CHANGE, [this](Event&) {
        if (toggleAction_) {
            // Copied because the action may show a new message, which replaces toggleAction_ while
            // it runs.
            auto action = toggleAction_;
            action(check_->isSelected());
        }
    });
}

void Notify::showNotify(const QString& message, bool isWarn, Action okHandle, bool haveCancle, Action cancelHandle,
                        bool haveToggle, ToggleAction toggleHandle) {
    // A refused call returns before anything is changed, so a message shown earlier keeps its text
    // and actions.
    if (!label_ || !Stage::current()) {
        logger(this, "cannot show \"{0}\" yet", message);
        return;
    }
    // An empty message leaves the previous text standing.
    if (!message.isEmpty()) label_->setText(Translator::map(message));
    okAction_ = std::move(okHandle);
    cancelAction_ = std::move(cancelHandle);
    toggleAction_ = {};  // the reset below must not report

    // Frame 1 is the warning look; isWarning() reads it back from here.
    bg_->gotoAndStop(isWarn ? 1 : 0);
    cancelBtn_->setVisible(haveCancle);
    // One button sits in the middle; two stand side by side, Cancel left.
    const qreal bodyWidth = body_->bounds().width() / std::max(0.0001, body_->scaleX());
    okBtn_->setX(haveCancle ? okX_ : (bodyWidth - okBtn_->bounds().width()) / 2);
    cancelBtn_->setX(cancelX_);
    check_->setSelected(false);
    check_->setVisible(haveToggle);
    toggleAction_ = std::move(toggleHandle);

    // Removed without disposal and added again, so a message that replaces a shown one does not
    // enter the pop-ups twice.
    if (PopUpManager::isPopUp(this)) PopUpManager::removePopUp(this);
    PopUpManager::addPopUp(this, false, false);
}

void Notify::close(const Action& then) {
    // `then` refers to okAction_ or cancelAction_ itself, so the copy has to be made before those
    // are emptied below.
    Action action = then;  // the action may show a new message, which replaces ours
    okAction_ = {};
    cancelAction_ = {};
    toggleAction_ = {};
    hideNotify();
    if (action) action();
}

void Notify::hideNotify() {
    if (PopUpManager::isPopUp(this)) PopUpManager::removePopUp(this);
}

bool Notify::isShown() const { return PopUpManager::isPopUp(this); }
QString Notify::messageText() const { return label_ ? label_->text() : QString(); }
bool Notify::isWarning() const { return bg_ && bg_->currentFrame() == 1; }
bool Notify::cancelShown() const { return cancelBtn_ && cancelBtn_->isVisible(); }
bool Notify::toggleShown() const { return check_ && check_->isVisible(); }
