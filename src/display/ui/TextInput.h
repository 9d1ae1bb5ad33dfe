#pragma once
// A single-line text input: a real QLineEdit in the scene (in a QGraphicsProxyWidget), so the
// platform's keyboard, input methods, selection and clipboard work. It sits on the kit's input
// frame, which turns blue while the field has the focus. `setRestrict` limits the characters a
// user can add, pasting included (see RestrictValidator for the syntax; empty: any); text set
// by code is not filtered. "change" is sent on every change of the text, with data true when
// the user made it, false for setText.
//
// Sizes are in the input's own units, like the font size.

#include <QLineEdit>
#include <QPointer>

#include "display/stage/Node.h"

class QGraphicsProxyWidget;
class QLineEdit;
class TextField;
class RestrictValidator;
class Scale9Image;

class TextInput : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");
    // Sent when the field loses the keyboard focus.
    static inline const QString FOCUS_OUT = QStringLiteral("focusOut");
    static constexpr qreal kFontSize = 18;

    TextInput(qreal width, qreal height, Node* parent = nullptr);
    ~TextInput() override;

    QString text() const;
    void setText(const QString& text);
    QString restrict() const { return restrict_; }
    void setRestrict(const QString& allowedCharacters);
    void setPrompt(const QString& prompt);
    void setFontSize(qreal size);
    void setSize(qreal width, qreal height);
    // Without its frames, for a field drawn over an outline of its own.
    void setFramed(bool framed);
    // A text longer than the field ends in an ellipsis while the field is not being typed in.
    void setEllipsisWhenIdle(bool on);
    bool showsEllipsis() const;
    // Types text as a user would, key by key at the cursor: characters the restriction refuses
    // are dropped; "\b" is a backspace.
    void typeText(const QString& typed);
    void setFocus();
    bool hasFocus() const;
    QLineEdit* lineEdit() const { return edit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout();
    void refreshFrame(bool focused);
    bool framed_ = true;
    void refreshIdleText(bool focused);
    bool ellipsis_ = false;
    qreal fontSize_ = 18;
    TextField* idleText_ = nullptr;

    qreal width_, height_;
    QString restrict_;
    QPointer<QLineEdit> edit_;
    QGraphicsProxyWidget* proxy_ = nullptr;
    RestrictValidator* validator_ = nullptr;
    Scale9Image* frame_ = nullptr;
    Scale9Image* focusFrame_ = nullptr;
    QString lastText_;
    bool settingText_ = false;
};
