/*
 * A press on the pad or an action button goes through btnHandle(), which finds the button's name
 * in the two key tables and sends the text beside it. The servo panel works on servoIndex instead,
 * the servo picked last, which decides the text the two angle buttons send. build() creates the
 * panel last and leaves it hidden; showAngleAdjust() and clickBlack() open and close it.
 */
#include "screens/remote/GosmerJoyStick.h"

#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "screens/remote/GosmerCommands.h"
#include "display/RemotePanel.h"
#include "display/Globals.h"
#include "screens/remote/RemoteKeys.h"
#include "text/Translator.h"

namespace {
// The name ties a button to its text, so it must be unique across both tables: btnHandle() stops
// at the first match.
struct Key {
    QString name;
    QString symbol;
    QString caption;
    QString text;
};
// The direction pad: forward above, backward below, left and right beside stop.
const QList<Key>& padKeys() {
    static const QList<Key> k{
        {"forwardBtn", "RemoteForwardBtn", {}, "f"}, {"leftBtn", "RemoteLeftBtn", {}, "l"},
        {"stopBtn", "RemotePadStopBtn", {}, "s"},    {"rightBtn", "RemoteRightBtn", {}, "i"},
        {"backwardBtn", "RemoteBackwardBtn", {}, "b"},
    };
    return k;
}
const QList<Key>& actionKeys() {
    static const QList<Key> k{
        {"addVoice", "RemoteLouderBtn", Translator::noop("Louder"), "4"},
        {"subVoice", "RemoteQuieterBtn", Translator::noop("Quieter"), "5"},
        {"danceBtn", "RemoteDanceBtn", Translator::noop("Dance"), "2"},
        {"singBtn", "RemoteSingBtn", Translator::noop("Sing"), "1"},
        {"avoidBtn", "RemoteAvoidBtn", Translator::noop("Avoid"), "3"},
        {"followBtn", "RemoteFollowBtn", Translator::noop("Follow"), "6"},
    };
    return k;
}
// In design units, servo n's button starts at 30 + (n - 1) * 80, so servo 4 is at 270.
constexpr qreal kServoStep = 80;
constexpr qreal kServoLeft = 30;
}  // namespace

GosmerJoyStick::GosmerJoyStick() : RemoteScreen(Globals::Gosmer) {}

void GosmerJoyStick::build() {
    makeBackground("RemoteBackground");
    const qreal ts = tabletScale();
    const qreal H = screenHeight();
    auto handler = [this](Button* b) { btnHandle(b); };

    auto* pad = new Node(this);
    pad->setName("directionGroup");
    const qreal step = u(74);
    // Column and row for each entry of padKeys(), matched by index, so both lists must keep the
    // same order and length. Stop, entry 2, gets the middle place (1, 1).
    const QPointF padPlaces[] = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}};
    for (int i = 0; i < padKeys().size(); ++i)
        makeButton(padKeys()[i].symbol, padKeys()[i].name, {}, pad, padPlaces[i].x() * step, padPlaces[i].y() * step,
                   handler);
    pad->setScaleXY(ts);
    pad->setXY(leftEdge() + u(24), H * 0.58 - (2 * step + u(64)) * ts / 2);

    auto* actions = new Node(this);
    actions->setName("actionGroup");
    const qreal col = u(84), row = u(92);
    // Two to a row: key 5, followBtn, lands in column 1 of row 2.
    for (int i = 0; i < actionKeys().size(); ++i)
        makeButton(actionKeys()[i].symbol, actionKeys()[i].name, actionKeys()[i].caption, actions, (i % 2) * col,
                   (i / 2) * row, handler);
    actions->setScaleXY(ts);
    actions->setXY(rightEdge() - (col + u(60)) * ts - u(10), H * 0.58 - (2 * row + u(84)) * ts / 2);

    Button* servos = makeButton("RemoteServosBtn", "servoBtn", Translator::noop("Servos"), this, 0, 0,
                                [this](Button*) { showAngleAdjust(); });
    // Placed only now, because centring needs the finished button's size.
    servos->setXY((screenWidth() - servos->width()) / 2, H - servos->height() - u(18));

    makeChrome();
    buildPanel();
}

std::unique_ptr<RemoteKeys> GosmerJoyStick::makeKeys() {
    return std::make_unique<RemoteKeys>([this](QPointF way) {
        // The vertical part wins, so a diagonal such as (-1, -1) presses forwardBtn alone.
        // Triggering the button itself takes the same path through btnHandle() as a tap.
        const char* name = way.y() < 0 ? "forwardBtn" : way.y() > 0 ? "backwardBtn" : way.x() < 0 ? "leftBtn" : "rightBtn";
        if (Button* b = button(QString::fromLatin1(name))) b->trigger();
    });
}

void GosmerJoyStick::buildPanel() {
    // Created before the panel so that it lies beneath it; a tap on it closes the panel.
    cover_ = new Cover(screenWidth(), screenHeight(), Qt::black, 0.3, this);
    cover_->onTap([this] { clickBlack(); });

    panel_ = new Node(this);
    panel_->setName("servoPanel");
    RemotePanel::frame(panel_, 360, 278, Translator::map("Servos"));
    for (unsigned i = 1; i <= GosmerCommands::kServos; ++i) {
        // The servo number is captured by value, as the loop variable is gone when the button is
        // pressed.
        Button* b = makeButton("RemoteServoBtn", QStringLiteral("servo%1").arg(i), {}, panel_,
                               u(kServoLeft + (i - 1) * kServoStep), u(116), [this, i](Button*) { clickServos(i); });
        b->setText(QString::number(i));
        servoBtns_ << b;
    }
    addBtn_ = makeButton("RemoteAnglePlusBtn", "addAngleBtn", {}, panel_, 0, u(46), [this](Button*) { addAngleHandle(); });
    subBtn_ = makeButton("RemoteAngleMinusBtn", "subAngleBtn", {}, panel_, 0, u(186), [this](Button*) { subAngleHandle(); });
    // Needs both angle buttons and the filled servo list, since it moves the former and marks one
    // of the latter.
    placeAngleButtons();
    panel_->setScaleXY(tabletScale());
    panel_->setXY((screenWidth() - panel_->width()) / 2, (screenHeight() - panel_->height()) / 2);
    // Hidden last, because sizes are not measured in a hidden node and the centring above needs
    // them.
    panel_->setVisible(false);
    panelScope(panel_, [this] { clickBlack(); });
}

// Lines both angle buttons up with the picked servo's column and marks only that servo's button.
// For servo 3 the left edge is 30 + 2 * 80 = 190 design units.
void GosmerJoyStick::placeAngleButtons() {
    const qreal x = u(kServoLeft + (servoIndex - 1) * kServoStep);
    addBtn_->setX(x);
    subBtn_->setX(x);
    for (int i = 0; i < servoBtns_.size(); ++i) servoBtns_[i]->setSelected(unsigned(i + 1) == servoIndex);
}

void GosmerJoyStick::btnHandle(Button* button) {
    for (const auto* list : {&padKeys(), &actionKeys()}) {
        for (const Key& k : *list) {
            if (k.name != button->name()) continue;
            message = k.text;
            // The pad's middle key stops the robot.
            if (k.name == QLatin1String("stopBtn")) sendStop(message);
            else send(message);
            return;
        }
    }
}

void GosmerJoyStick::showAngleAdjust() {
    // The cover goes in first, so the panel ends up above it and stays within reach of touches.
    addChild(cover_);
    addChild(panel_);
    cover_->show();
    panel_->setVisible(true);
}

void GosmerJoyStick::clickServos(unsigned servo) {
    // Keeps the index within 1…4; outside it angleUp() and angleDown() would return empty texts.
    if (servo < 1 || servo > GosmerCommands::kServos) return;
    servoIndex = servo;
    placeAngleButtons();
}

void GosmerJoyStick::addAngleHandle() {
    message = GosmerCommands::angleUp(servoIndex);
    send(message);
}

void GosmerJoyStick::subAngleHandle() {
    message = GosmerCommands::angleDown(servoIndex);
    send(message);
}

// servoIndex is left alone, so the panel opens again with the same servo picked.
void GosmerJoyStick::clickBlack() {
    panel_->setVisible(false);
    cover_->hide();
}

void GosmerJoyStick::removeHandle() {
    // No timer and no frame handler here; only the button handling goes.
    RemoteScreen::removeHandle();
}
