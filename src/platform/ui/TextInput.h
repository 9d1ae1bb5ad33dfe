#pragma once
// A single-line text input: a real QLineEdit in the scene, so the platform's keyboard and
// input methods work. `setRestrict` limits the characters that can be typed (empty: any);
// text set by code is not filtered. "change" is sent on every change of the text.

#include <QLineEdit>
#include <QPointer>

#include "platform/display/Node.h"

class QGraphicsProxyWidget;
class QLineEdit;

class TextInput : public Node {
    Q_OBJECT
public:
    static inline const QString CHANGE = QStringLiteral("change");

    TextInput(qreal width, qreal height, Node* parent = nullptr);
    ~TextInput() override;

    QString text() const;
    void setText(const QString& text);
    QString restrict() const { return restrict_; }
    void setRestrict(const QString& allowedCharacters);
    void setPrompt(const QString& prompt);
    void setFontSize(qreal size);
    // Types text as a user would: characters the restriction refuses are dropped.
    void typeText(const QString& typed);
    QLineEdit* lineEdit() const { return edit_; }

private:
    qreal width_, height_;
    QString restrict_;
    QPointer<QLineEdit> edit_;
    QGraphicsProxyWidget* proxy_ = nullptr;
};
