#include "display/ui/TextInput.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>

#include "display/stage/AppFace.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/OnScreenKeyboard.h"
#include "display/ui/RestrictValidator.h"
#include "display/ui/UiSkin.h"

namespace {
// The line edit sits inside the frame's rounded border.
constexpr qreal kInsetX = 12;
constexpr qreal kInsetY = 4;
// A proxy that hands the focus on to its line edit however the focus came (a click on the
// scene included): the plain proxy passes it on only to a widget that had the focus before,
// and a line edit that never gets it shows no cursor, no focus frame and gets no input method.
class FocusingProxy final : public QGraphicsProxyWidget {
public:
    using QGraphicsProxyWidget::QGraphicsProxyWidget;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QGraphicsProxyWidget::focusInEvent(event);
        if (widget() && !widget()->hasFocus()) widget()->setFocus(event->reason());
    }
};

const char* const kStyle =
    "QLineEdit { background: transparent; border: none; padding: 0px; color: #22335c;"
    " selection-background-color: #3aa5ff; selection-color: #ffffff; }";
// While a cut text's ellipsis shows over the field, the field's own text is not drawn.
const char* const kHiddenStyle =
    "QLineEdit { background: transparent; border: none; padding: 0px; color: transparent; }";
const QColor kTextColour("#22335c");
}  // namespace

TextInput::TextInput(qreal width, qreal height, Node* parent) : Node(parent), width_(width), height_(height) {
    frame_ = UiSkin::s9("KitTextInput", width, height);
    focusFrame_ = UiSkin::s9("KitTextInputFocus", width, height);
    addChild(frame_);
    addChild(focusFrame_);

    validator_ = new RestrictValidator(QString(), this);
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setStyleSheet(QString::fromLatin1(kStyle));
    edit->setAttribute(Qt::WA_TranslucentBackground);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, QColor("#9aabc4"));
    edit->setPalette(palette);
    edit->setValidator(validator_);
    // Names and messages, not words: an on-screen keyboard types each key at once, with no
    // word guesses held back as text still being composed.
    edit->setInputMethodHints(Qt::ImhNoPredictiveText);
    edit->installEventFilter(this);  // for the focus look
    edit_ = edit;

    proxy_ = new FocusingProxy(this);
    proxy_->setWidget(edit);
    proxy_->setZValue(1000);  // above the frames, which the node tree stacks from 0

    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        validator_->setAcceptedText(text);
        // The scene tells the input method of no change in its widgets by itself.
        if (edit_ && edit_->hasFocus()) OnScreenKeyboard::fieldChanged();
        // A refused key puts the old text back, which the line edit reports as a change too.
        if (text == lastText_) return;
        lastText_ = text;
        dispatchEventWith(CHANGE, false, !settingText_);
    });
    setFontSize(kFontSize);
    layout();
    refreshFrame(false);

    // A tap that reaches the frame through the touch router focuses the field; a field lower
    // than a finger answers a little above and below it too.
    setMinTouchSize(kFingerSize);
    addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (t && t->phase == TouchPhase::Ended) setFocus();
    });
}

TextInput::~TextInput() {
    // The proxy owns the line edit and is deleted with the node's items; the validator is ours.
    if (edit_) edit_->setValidator(nullptr);
}

bool TextInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        refreshFrame(event->type() == QEvent::FocusIn);
        // The keyboard goes with the focus; a field taking it next brings it back at once.
        if (event->type() == QEvent::FocusIn) OnScreenKeyboard::fieldFocused();
        else OnScreenKeyboard::fieldLeft();
        refreshIdleText(event->type() == QEvent::FocusIn);
        if (event->type() == QEvent::FocusOut) dispatchEventWith(FOCUS_OUT);
    }
    return Node::eventFilter(watched, event);
}

QString TextInput::text() const { return edit_ ? edit_->text() : QString(); }

void TextInput::setText(const QString& text) {
    if (!edit_) return;
    // Text from code passes unfiltered: the validator only judges what differs from it.
    validator_->setAcceptedText(text);
    settingText_ = true;
    edit_->setText(text);
    settingText_ = false;
    refreshIdleText(hasFocus());
}

void TextInput::setRestrict(const QString& allowedCharacters) {
    restrict_ = allowedCharacters;
    validator_->setAcceptedText(text());
    validator_->setRestriction(allowedCharacters);
}

void TextInput::setPrompt(const QString& prompt) {
    if (edit_) edit_->setPlaceholderText(prompt);
}

void TextInput::setFontSize(qreal size) {
    if (!edit_) return;
    edit_->setFont(AppFace::font(size));
    fontSize_ = size;
    refreshIdleText(hasFocus());
}

void TextInput::setEllipsisWhenIdle(bool on) {
    ellipsis_ = on;
    refreshIdleText(hasFocus());
}

bool TextInput::showsEllipsis() const { return idleText_ && idleText_->isVisible(); }

void TextInput::refreshIdleText(bool focused) {
    if (!edit_ || !proxy_) return;
    const QRectF room = proxy_->geometry();
    const QFontMetricsF metrics(edit_->font());
    const bool cut = ellipsis_ && !focused && metrics.horizontalAdvance(edit_->text()) > room.width();
    if (cut && !idleText_) {
        TextFormat f;
        f.size = fontSize_;
        f.color = kTextColour;
        f.align = Qt::AlignLeft | Qt::AlignVCenter;
        idleText_ = new TextField(room.width(), room.height(), {}, f, this);
        idleText_->setWordWrap(false);
        idleText_->setAutoScale(false);
        idleText_->setTouchable(false);
    }
    if (idleText_) {
        idleText_->setVisible(cut);
        if (cut) {
            idleText_->setSize(room.width(), room.height());
            idleText_->setXY(room.x(), room.y());
            idleText_->setText(metrics.elidedText(edit_->text(), Qt::ElideRight, room.width()));
        }
    }
    const char* style = cut ? kHiddenStyle : kStyle;
    if (edit_->styleSheet() != QLatin1String(style)) edit_->setStyleSheet(QString::fromLatin1(style));
}

void TextInput::setSize(qreal width, qreal height) {
    width_ = width;
    height_ = height;
    frame_->setSize(width, height);
    focusFrame_->setSize(width, height);
    layout();
}

void TextInput::layout() {
    if (!proxy_) return;
    proxy_->setGeometry(QRectF(kInsetX, kInsetY, std::max<qreal>(1, width_ - 2 * kInsetX),
                               std::max<qreal>(1, height_ - 2 * kInsetY)));
    refreshIdleText(hasFocus());
}

void TextInput::refreshFrame(bool focused) {
    frame_->setVisible(framed_ && !focused);
    focusFrame_->setVisible(framed_ && focused);
}

void TextInput::setFramed(bool framed) {
    framed_ = framed;
    refreshFrame(hasFocus());
}

bool TextInput::hasFocus() const { return edit_ && edit_->hasFocus(); }

void TextInput::setFocus() {
    if (!proxy_ || !proxy_->scene()) return;
    proxy_->setFocus(Qt::OtherFocusReason);
    if (edit_) edit_->setFocus(Qt::OtherFocusReason);
    refreshIdleText(true);
}

void TextInput::typeText(const QString& typed) {
    if (!edit_) return;
    for (const QChar c : typed) {
        const bool backspace = c == u'\b';
        const int key = backspace ? Qt::Key_Backspace : 0;
        const QString text = backspace ? QString() : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit_, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(edit_, &release);
    }
}
