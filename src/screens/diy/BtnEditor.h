#pragma once
// The dialog in which the user sets up one DIY button: its name, its message, how the message is
// typed (any characters, or hexadecimal digits only) and one of ten colours. It builds itself
// when it is added to the display and reports to its parent, the DIY screen:
//   "edit_data" with the new record (OK), "edit_data" without data (Cancel),
//   "delete_data" with the button's index (Delete).
// After any of them it takes itself off its parent and is disposed.

#include <optional>

#include "screens/diy/DiyButtonRecord.h"
#include "display/stage/Node.h"

class Button;
class Image;
class TextInput;
class ToggleGroup;

class BtnEditor final : public Node {
    Q_OBJECT
public:
    static inline const QString EDIT_DATA = QStringLiteral("edit_data");
    static inline const QString DELETE_DATA = QStringLiteral("delete_data");
    // The characters a hexadecimal message may be typed with.
    static inline const QString HEX_DIGITS = QStringLiteral("0123456789ABCDEFabcdef");
    // The characters a button's name may be typed with (RestrictValidator syntax; empty: any).
    // Other short names the user gives, such as a robot's nickname, follow the same rule.
    static inline const QString NAME_CHARACTERS = QString();
    // The dialog's size in design units, shadow included.
    static constexpr qreal kWidth = 488;
    static constexpr qreal kHeight = 354;

    explicit BtnEditor(std::optional<DiyButtonRecord> record = std::nullopt, Node* parent = nullptr);

    std::optional<DiyButtonRecord> dataObj;
    unsigned btnIndex = 0;
    int selectColor = 1;
    QString selectType = DiyButtonRecord::CHARS;
    TextInput* nameInput = nullptr;
    TextInput* messageInput = nullptr;
    Button* strRadio = nullptr;
    Button* bandRadio = nullptr;
    Image* colorTip = nullptr;

    bool isBuilt() const { return built_; }
    Button* okButton() const { return okBtn_; }
    Button* cancelButton() const { return cancelBtn_; }
    Button* deleteButton() const { return deleteBtn_; }
    // Swatch 1 to 10.
    Image* swatch(int color) const { return swatches_.value(color - 1); }
    ToggleGroup* typeGroup() const { return group_; }

private:
    void build();
    void buildTexts();
    void buildInputs();
    void buildTypeRadios();
    void buildSwatches();
    void buildButtons();
    void buildFocus();
    void showRecord(const DiyButtonRecord& record);
    // Selects the typing rule; a change the user made also empties a message that turns hexadecimal.
    void applyType(int radio, bool byUser);
    void chooseColour(int color);
    void finish(const QString& event, const QVariant& data);

    bool built_ = false;
    ToggleGroup* group_ = nullptr;
    QList<Image*> swatches_;
    Button* okBtn_ = nullptr;
    Button* cancelBtn_ = nullptr;
    Button* deleteBtn_ = nullptr;
};
