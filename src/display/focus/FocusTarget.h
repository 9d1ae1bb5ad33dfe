#pragma once
// One control that the keyboard can reach: the node it stands for, what kind of control it is
// and its name in the current language (for the focus ring now, for assistive technology
// later), and what the keys do to it. Enter or Space presses it; the menu key or Shift+Enter
// runs its second action (what a long press does); Left and Right adjust a control that has a
// value. Targets of one group are one row, column or grid: the arrow keys stay inside it.

#include <QPointer>
#include <QString>
#include <functional>

#include "display/stage/Node.h"

class Button;
class List;
class TextInput;

enum class FocusRole { Button, ToggleButton, Radio, Card, ListItem, Tab, Slider, Joystick, TextInput, Block, Slot, Check };

struct FocusTarget {
    using Action = std::function<void()>;

    QPointer<Node> node;
    FocusRole role = FocusRole::Button;
    // The display name, asked for when needed so that it follows the language.
    std::function<QString()> name;
    Action press;
    Action menu;
    // Left (-1) and Right (+1) on a control with a value; returns whether the key was used.
    std::function<bool(int)> adjust;
    // A control that takes all four arrows (a point on a picture); returns whether it moved.
    std::function<bool(QPointF)> steer;
    // Called when the target gets the focus, to bring it into view.
    Action focused;
    int group = -1;

    // The node is alive, shown with all its parents and on the stage.
    bool available() const;
    QString displayName() const { return name ? name() : QString(); }
    // The node's box in stage units.
    QRectF stageRect() const;

    // A button of the kit: Enter triggers it. Its name is `englishName` translated, or its label.
    static FocusTarget button(Button* button, const QString& englishName = {}, int group = -1);
    // A text input: Enter gives it the keyboard, for typing until Tab, Enter or Escape.
    static FocusTarget textInput(TextInput* input, const QString& englishName);
    // The rows of a list: Enter does what a tap on the row does.
    static QList<FocusTarget> rows(List* list, int group);
    // A name that is the English text translated at the moment it is asked for.
    static std::function<QString()> translated(const QString& englishText);
    // A name that is never translated (model names).
    static std::function<QString()> plain(const QString& text);
    // A role in words, for tests and tools.
    static QString roleName(FocusRole role);
};
