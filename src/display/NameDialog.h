#pragma once
// A small modal dialog that asks for one name: a title, a text field, Cancel and OK, with their
// keys (the field, Cancel, OK; Enter is OK, Escape Cancel). What OK does is the subclass's.

#include <QString>

#include "display/stage/Node.h"

class Button;
class TextInput;

class NameDialog : public Node {
    Q_OBJECT
public:
    TextInput* input() const { return input_; }
    Button* okButton() const { return ok_; }
    Button* cancelButton() const { return cancel_; }
    // Takes the dialog off the screen and releases it.
    void close();

protected:
    // `title` is the English title; the dialog shows it translated.
    explicit NameDialog(const QString& title);
    // OK was pressed.
    virtual void accepted() = 0;

private:
    TextInput* input_ = nullptr;
    Button* ok_ = nullptr;
    Button* cancel_ = nullptr;
};
