/*
 * Keeps a slot's stored value, its shown text and its outline colour in step. The constructor
 * picks the starting state from the kind letter; later the program writes through setArgValue,
 * while edits by the user arrive through userTyped and userChose. Their changes end in changed,
 * which tells the slot's figure, then the owning block, and for user edits the save hook. Menu
 * choices come from a fixed table, looked up by model and then by menu name.
 */
#include "program/BlockArg.h"

#include "program/Block.h"
#include "program/BlockArgObserver.h"
#include "program/Color.h"
#include "text/Translator.h"

#include <QHash>
#include <utility>

namespace {

using MenuTable = QHash<QString, QStringList>;

// BlockIO::earlierForm puts "abs" or "sqrt" into a mathOp slot as its value, so those two words
// must stay spelled as they are there.
const QStringList& mathOps() {
    static const QStringList items = {"abs", "floor", "ceiling", "sqrt", "sin", "cos", "tan",
                                      "asin", "acos", "atan", "ln", "log", "e ^", "10 ^"};
    return items;
}

const QStringList& rgbColors() {
    static const QStringList items = {"red", "orange", "yellow", "green", "cyan", "blue", "purple"};
    return items;
}

// One menu name can differ by model: "motor" gives left, right, all for Tarvik but M1, M2 for
// Quillet. The words are stored slot values as well as translation keys, so rewording one changes
// what a slot holds.
const QHash<QString, MenuTable>& menuTables() {
    static const QHash<QString, MenuTable> tables = {
        {QStringLiteral("Pimlo"),
         {{"direction", {"forward", "backward", "to the left", "to the right", "stop"}},
          {"wheel", {"left", "right", "all"}},
          {"speedLevel", {"low", "medium", "high"}},
          {"beats", {"1/8", "1/4", "1/2", "1", "2"}},
          {"reversal", {"clockwise", "anticlockwise"}},
          {"note", {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"}},
          {"lamp", {"left", "right", "all"}},
          {"rgbColor", rgbColors()},
          {"mathOp", mathOps()},
          {"var", {}}}},
        {QStringLiteral("Tarvik"),
         {{"direction", {"forward", "backward", "to the left", "to the right"}},
          {"motor", {"left", "right", "all"}},
          {"speedLevel", {"low", "medium", "high"}},
          {"reversal", {"clockwise", "anticlockwise"}},
          {"angle", {"0", "30", "60", "90", "120", "150", "180"}},
          {"infrared", {"left", "middle", "right"}},
          {"mathOp", mathOps()},
          {"var", {}}}},
        {QStringLiteral("Quillet"),
         {{"direction", {"forward", "backward", "turn left", "turn right"}},
          {"speedLevel", {"low", "medium", "fast"}},
          {"motor", {"M1", "M2"}},
          {"lamp", {"all", "L1", "L2"}},
          {"rgbColor", rgbColors()},
          {"mathOp", mathOps()},
          {"var", {}}}},
    };
    return tables;
}

}  // namespace

QStringList BlockArg::menuItems(const QString& model, const QString& menu) {
    return menuTables().value(model).value(menu);
}

BlockArg::BlockArg(const QString& kind, int blockColor, bool editable, const QString& name)
    : type(kind), argValue(QString()), isEditable(editable), menuName(name) {
    color_ = Color::scaleBrightness(blockColor, 0.92);
    if (type == QLatin1String("b")) argValue = false;
    if (type == QLatin1String("d") || type == QLatin1String("n")) numberType = NT_FLOAT;
    if (type == QLatin1String("c")) {
        menuName = QStringLiteral("colorPicker");
        color_ = Color::random();
        argValue = color_;
    }
    // The number type must be settled before this test, because hasInput reads it. An "n" slot
    // starts as the text "1", an editable slot of a non-number kind as "0".
    if (hasInput()) {
        if (isEditable) color_ = 0xFFFFFF;
        shown_ = numberType != NT_NOT_NUMBER ? QStringLiteral("1") : QStringLiteral("0");
        argValue = shown_;
    }
}

// The pointer is cleared before the figure is destroyed, so a figure that calls
// setObserver(nullptr) on its way out still writes to a living slot.
BlockArg::~BlockArg() { delete std::exchange(observer_, nullptr); }

bool BlockArg::opensMenu() const {
    return type == QLatin1String("c") || type == QLatin1String("d") || type == QLatin1String("m") ||
           type == QLatin1String("p");
}

void BlockArg::setArgValue(const QVariant& value, const std::optional<QString>& label) {
    if (hasInput()) {
        shown_ = label ? *label : (value.isNull() ? QString() : value.toString());
        argValue = shown_;
    } else if (hasLabel()) {
        argValue = value;
        shown_ = label ? *label : (value.isNull() ? QString() : Translator::map(value.toString()));
    } else if (type == QLatin1String("c")) {
        argValue = value;
        // The outline takes the low 24 bits while argValue keeps the whole number: 0xFF112233 is
        // drawn as 0x112233.
        color_ = int(value.toLongLong() & 0xFFFFFF);
    } else {
        argValue = value;
    }
    changed(false);
}

std::optional<QString> BlockArg::labelOrNull() const {
    if (hasLabel()) return shown_;
    return std::nullopt;
}

void BlockArg::userTyped(const QString& text) {
    // Unchanged text stops here, so it does not mark the project for saving.
    if (!hasInput() || text == shown_) return;
    shown_ = text;
    argValue = text;
    changed(true);
}

void BlockArg::userChose(const QVariant& item) {
    argValue = item;
    if (hasLabel()) shown_ = item.isNull() ? QString() : Translator::map(item.toString());
    if (type == QLatin1String("c")) color_ = int(item.toLongLong() & 0xFFFFFF);
    changed(true);
}

void BlockArg::changed(bool byUser) {
    if (observer_) observer_->measure();
    if (owner_) owner_->argSizeChanged();
    if (byUser && userChanged) userChanged();
}
