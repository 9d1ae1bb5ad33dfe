/*
 * Builds the form for one DIY button and reports what the user did with it. Nothing is laid out
 * until the node is on the stage; build() then runs once and makes the controls before
 * showRecord() fills them. While the form is open, applyType() and chooseColour() keep selectType
 * and selectColor current, and OK packs these with the two texts into a record. OK, Cancel and
 * Delete leave through finish(), which tells the parent before the editor goes.
 */
#include "screens/diy/BtnEditor.h"

#include "display/assets/AssetSheet.h"
#include "display/stage/Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "display/ui/ToggleGroup.h"
#include "display/Globals.h"
#include "display/focus/FocusOrder.h"
#include "display/focus/FocusScope.h"
#include "text/Translator.h"

namespace {
// Layout in design units, inside the panel art.
constexpr qreal kLeft = 24;
constexpr qreal kFieldX = 166;
// 166 + 298 = 464, which leaves the same 24 units free at the right of the 488 wide panel as kLeft
// does at the left.
constexpr qreal kFieldWidth = 298;
constexpr qreal kRowHeight = 36;
constexpr qreal kNameY = 60, kMessageY = 106, kTypeY = 152, kColorY = 190, kSwatchY = 218, kButtonsY = 290;
const QColor kNavy("#22335c");

TextField* labelAt(Node* parent, const QString& text, qreal x, qreal y, qreal w, qreal h, qreal size = 18,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    TextFormat f;
    f.size = size;
    f.color = kNavy;
    f.bold = true;
    f.align = align;
    auto* t = new TextField(w, h, text, f, parent);
    t->setWordWrap(false);
    t->setXY(x, y);
    t->setTouchable(false);
    return t;
}
}  // namespace

BtnEditor::BtnEditor(std::optional<DiyButtonRecord> record, Node* parent) : Node(parent), dataObj(std::move(record)) {
    // A parent passed to the constructor may already be on the stage, before this listener exists;
    // the check below covers that case, and built_ stops a second build.
    addEventListener(ADDED_TO_STAGE, [this](Event&) { build(); });
    if (onStage()) build();
}

void BtnEditor::build() {
    if (built_) return;
    built_ = true;
    setScaleXY(Globals::scale);
    addChild(Globals::getImage_noScale("UI", "DiyEditorBg"));
    // The panel takes every touch on it, so nothing under it reacts.
    setHitArea(QRectF(4, 4, kWidth - 8, kHeight - 14));
    buildTexts();
    buildInputs();
    buildFocus();
    buildTypeRadios();
    buildSwatches();
    buildButtons();
    // Comes last because showRecord() needs the inputs, the swatches and the radio group.
    if (dataObj) showRecord(*dataObj);
}

void BtnEditor::buildTexts() {
    TextFormat title;
    title.size = 24;
    title.color = Qt::white;
    title.bold = true;
    auto* t = new TextField(kWidth - 48, 44, Translator::map("Button editor"), title, this);
    t->setWordWrap(false);
    t->setXY(24, 4);
    t->setTouchable(false);
    labelAt(this, Translator::map("Button Name"), kLeft, kNameY, kFieldX - kLeft - 8, kRowHeight);
    labelAt(this, Translator::map("Message"), kLeft, kMessageY, kFieldX - kLeft - 8, kRowHeight);
    labelAt(this, Translator::map("Color"), kLeft, kColorY, kFieldX - kLeft - 8, 26);
}

void BtnEditor::buildInputs() {
    nameInput = new TextInput(kFieldWidth, kRowHeight, this);
    nameInput->setXY(kFieldX, kNameY);
    nameInput->setRestrict(NAME_CHARACTERS);
    messageInput = new TextInput(kFieldWidth, kRowHeight, this);
    messageInput->setXY(kFieldX, kMessageY);
}

void BtnEditor::buildTypeRadios() {
    AssetSheet* sheet = Globals::GetSwf("UI");
    auto radio = [&](const QString& text, qreal x, qreal labelWidth) {
        auto* b = new Button(new Image(sheet->texture("RadioOff")), nullptr, new Image(sheet->texture("RadioOn")), this);
        b->setToggle(true);
        TextFormat f;
        f.size = 17;
        f.color = kNavy;
        f.bold = true;
        f.align = Qt::AlignLeft | Qt::AlignVCenter;
        // The label's box reaches above and below the line, so that a finger finds the radio
        // on a small display too (a button takes touches on all of its content).
        auto* label = new TextField(labelWidth, 40, text, f);
        label->setWordWrap(false);
        label->setXY(34, -6);
        b->setLabel(label);
        b->setXY(x, kTypeY + 1);
        return b;
    };
    // The row has no label of its own, so the two radios share its whole width.
    strRadio = radio(Translator::map("Character"), kLeft, 176);
    // The first label ends at 24 + 34 + 176 = 234, short of this radio's start at 244; the second
    // ends at 244 + 34 + 186 = 464, the right margin.
    bandRadio = radio(Translator::map("Hexadecimal"), kLeft + 220, 186);
    group_ = new ToggleGroup(this);
    group_->addItem(strRadio);
    group_->addItem(bandRadio);
    group_->events().addEventListener(ToggleGroup::CHANGE, [this](Event& e) {
        applyType(group_->selectedIndex(), e.data.toBool());
    });
}

void BtnEditor::buildSwatches() {
    // Spreads the swatches from margin to margin, taking 36 units for the last one: (488 - 48 -
    // 36) / 9 is about 44.9, so swatch 10 starts at 428 and 36 more units reach 464.
    const qreal step = (kWidth - 2 * kLeft - 36) / (DiyButtonRecord::kColours - 1);
    for (int color = 1; color <= DiyButtonRecord::kColours; ++color) {
        Image* s = Globals::getImage_noScale("UI", QStringLiteral("DiySwatch%1").arg(color));
        s->setXY(kLeft + (color - 1) * step, kSwatchY);
        addChild(s);
        s->setMinTouchSize(Node::kFingerSize);
        // The finger has to lift within the swatch's reach; sliding off it first leaves the colour
        // as it was.
        s->addEventListener(Touch::EVENT, [this, s, color](Event& e) {
            const Touch* t = Touch::of(e);
            if (t && t->phase == TouchPhase::Ended && s->touchReach().contains(s->globalToLocal(t->global))) chooseColour(color);
        });
        swatches_ << s;
    }
    colorTip = Globals::getImage_noScale("UI", "DiyColorTip");
    colorTip->setTouchable(false);
    addChild(colorTip);
    // Needs colorTip, which it moves. Colour 1 stays chosen unless the record brings its own.
    chooseColour(1);
}

void BtnEditor::buildButtons() {
    cancelBtn_ = Globals::GetSwf("UI")->buildButton("CancelButton");
    deleteBtn_ = Globals::GetSwf("UI")->buildButton("DiyDeleteButton");
    okBtn_ = Globals::GetSwf("UI")->buildButton("OkButton");
    const QList<QPair<Button*, QString>> buttons{
        {cancelBtn_, Translator::map("Cancel")}, {deleteBtn_, Translator::map("Delete")}, {okBtn_, Translator::map("OK")}};
    qreal x = kLeft;
    for (const auto& [b, text] : buttons) {
        addChild(b);
        b->setText(text);
        b->setXY(x, kButtonsY);
        x += 150;
    }
    okBtn_->addEventListener(Button::TRIGGERED, [this](Event&) {
        // selectColor starts at 1 and chooseColour() accepts only colours that have a swatch, so
        // OK turns an unconfigured slot into a configured one.
        const DiyButtonRecord r{nameInput->text(), messageInput->text(), selectType, selectColor, int(btnIndex)};
        finish(EDIT_DATA, QVariant::fromValue(r));
    });
    cancelBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { finish(EDIT_DATA, QVariant()); });
    deleteBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { finish(DELETE_DATA, btnIndex); });
}

void BtnEditor::showRecord(const DiyButtonRecord& record) {
    btnIndex = unsigned(std::max(0, record.index));
    nameInput->setText(record.name);
    messageInput->setText(record.message);
    // An unconfigured record has colour 0 and no swatch; it keeps the preselected colour 1.
    if (record.color != 0) chooseColour(record.color);
    // Any type other than CHARS, even an unknown one, selects the hexadecimal radio.
    const int radio = record.type == DiyButtonRecord::CHARS ? 0 : 1;
    group_->setSelectedIndex(radio);
    // Called directly so that the typing rule fits the record even if the radio was already
    // selected and the group reports no change; false keeps the message just loaded.
    applyType(radio, false);
}

void BtnEditor::applyType(int radio, bool byUser) {
    if (radio == 1) {
        selectType = DiyButtonRecord::HEXADECIMAL;
        // Emptied before the digit rule is set, as free text may hold other characters. The way
        // back keeps the text, since hexadecimal digits are characters too.
        if (byUser) messageInput->setText(QString());
        messageInput->setRestrict(HEX_DIGITS);
    } else {
        selectType = DiyButtonRecord::CHARS;
        messageInput->setRestrict(QString());
    }
}

void BtnEditor::chooseColour(int color) {
    // Outside 1 to 10 the list yields nullptr, so 0 or 11 changes neither the choice nor the tip.
    Image* s = swatch(color);
    if (!s) return;
    selectColor = color;
    const QRectF b = s->bounds();
    colorTip->setXY(b.center().x() - colorTip->bounds().width() / 2, b.bottom() + 2);
}

void BtnEditor::finish(const QString& event, const QVariant& data) {
    // The parent's handlers run inside this call, while the editor still exists. They must not
    // delete it, because the next line still uses it.
    if (Node* parent = parentNode()) parent->dispatchEventWith(event, false, data);
    removeFromParent(true);
}

// Keys in reading order: the two inputs, the type radios, the swatches (one row for the arrows),
// Cancel, Delete and OK; Escape is Cancel and Enter alone OK.
void BtnEditor::buildFocus() {
    auto* scope = new FocusScope(this);
    // Reads the member pointers when it is called, not when it is set, which is why the scope can
    // be made before the radios, swatches and buttons.
    scope->setProvider([this] {
        QList<FocusTarget> out{FocusTarget::textInput(nameInput, Translator::noop("Button Name")),
                               FocusTarget::textInput(messageInput, Translator::noop("Message"))};
        for (auto [radio, name] : {std::pair{strRadio, Translator::noop("Character")},
                                   std::pair{bandRadio, Translator::noop("Hexadecimal")}}) {
            FocusTarget t = FocusTarget::button(radio, name);
            t.role = FocusRole::Radio;
            out << t;
        }
        for (int color = 1; color <= swatches_.size(); ++color) {
            FocusTarget t;
            t.node = swatch(color);
            t.role = FocusRole::Radio;
            t.name = [color] { return Translator::map("Color") + " " + QString::number(color); };
            t.press = [this, color] { chooseColour(color); };
            t.group = 1;
            out << t;
        }
        out << FocusTarget::button(cancelBtn_) << FocusTarget::button(deleteBtn_) << FocusTarget::button(okBtn_);
        FocusOrder::byLayout(out);
        return out;
    });
    scope->setDefault([this] { return okBtn_; });
    scope->setBack([this] {
        if (cancelBtn_) cancelBtn_->trigger();
    });
}
