#pragma once
// One argument slot of a block: a typed number or text, a choice menu, a colour or a hole for a
// Boolean reporter. This is the slot's program state only: what the interpreter reads, what the
// encoders turn into command fields and what a project stores. The widgets that show and edit
// it (outline, text input, menu label) live in the display layer's BlockArgView, made only when
// the block is shown, so blocks read and run headless never build a picture; the slot knows its
// figure only as a `BlockArgObserver` that it tells of each change and deletes with itself.
//
// Values: typed slots hold the text of their input ("200", not 200); menu slots hold the
// untranslated item ("to the left") and show its translation; Boolean slots hold false.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Block;
class BlockArgObserver;

class BlockArg {
public:
    static constexpr unsigned NT_NOT_NUMBER = 0;
    static constexpr unsigned NT_FLOAT = 1;
    static constexpr unsigned NT_INT = 2;  // known to the format, made by no slot

    // Characters the keyboard may add to a number slot.
    static inline const QString NUMBER_CHARS = QStringLiteral("0-9e.\\-");

    // Told when the user (not the system) changed what a slot shows: the project needs saving.
    static inline std::function<void()> userChanged;

    // The items a model offers for a menu, untranslated, in order; empty for an unknown model
    // or menu. The menu "var" is filled from the program's variables elsewhere.
    static QStringList menuItems(const QString& model, const QString& menu);

    // kind: the letter after "%" in the template token; blockColor: the colour of the block.
    BlockArg(const QString& kind, int blockColor, bool editable = false, const QString& menuName = {});
    ~BlockArg();
    BlockArg(const BlockArg&) = delete;
    BlockArg& operator=(const BlockArg&) = delete;

    QString type;
    QVariant argValue;
    unsigned numberType = NT_NOT_NUMBER;
    bool isEditable = false;
    QString menuName;

    // The outline colour: white for typed slots, the darkened block colour for the others, the
    // value's colour for a colour slot.
    int color() const { return color_; }
    bool hasInput() const { return isEditable || numberType != NT_NOT_NUMBER; }
    bool hasLabel() const { return type == QLatin1String("m"); }
    bool opensMenu() const;

    // A typed slot shows `label` if given, else the value as text, and its value becomes that
    // text. A menu slot keeps the value as given and shows `label` or the value's translation.
    void setArgValue(const QVariant& value, const std::optional<QString>& label = std::nullopt);
    // What the slot shows as text: the input's text, the menu label's text, or "" for the rest.
    const QString& shownText() const { return shown_; }
    // The text of a menu slot's label; none for slots without one.
    std::optional<QString> labelOrNull() const;

    // The user typed: the input now holds `text`. Marks the project for saving.
    void userTyped(const QString& text);
    // The user chose a menu item.
    void userChose(const QVariant& item);

    // The block whose items hold this slot (set by the block).
    Block* owner() const { return owner_; }
    void setOwner(Block* b) { owner_ = b; }

    // The figure that follows this slot; null while the slot is not shown. A figure destroyed
    // before the slot sets it to null.
    BlockArgObserver* observer() const { return observer_; }
    void setObserver(BlockArgObserver* o) { observer_ = o; }

private:
    void changed(bool byUser);

    int color_ = 0xFFFFFF;
    QString shown_;
    Block* owner_ = nullptr;
    BlockArgObserver* observer_ = nullptr;
};
