// On the displays touch devices have (the Raspberry Pi's 7-inch display and common tablets),
// every button and text field of every screen lies whole on the screen and answers to a touch
// area of at least 9 mm each way, measured in the display's own pixels and density.
#include <QGraphicsItem>
#include <functional>

#include "AppTest.h"
#include "app/Root.h"
#include "base/PreferenceStore.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/stage/Stage.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyColorBtn.h"
#include "screens/diy/DiyControl.h"

namespace {

struct Display {
    const char* name;
    QSize pixels;
    double dpi;
};

class TouchAreaTest : public AppTest, public testing::WithParamInterface<Display> {
protected:
    struct Control {
        Node* node;
        QRectF art;    // what is drawn, in device pixels
        QRectF touch;  // what answers to a finger, in device pixels
    };
    // Every shown button and text field of the stage, with its art and its touch area.
    QList<Control> shownControls() {
        QList<Control> out;
        const qreal k = app().stage()->contentScale();
        auto pixels = [k](const QRectF& r) { return QRectF(r.topLeft() * k, r.size() * k); };
        std::function<void(QGraphicsItem*)> walk = [&](QGraphicsItem* item) {
            if (!item->isVisible()) return;
            auto* node = qobject_cast<Node*>(item->toGraphicsObject());
            auto* button = qobject_cast<Button*>(node);
            if (node && node->parentItem() && ((button && button->enabled()) || qobject_cast<TextInput*>(node))) {
                const QRectF art = node->parentItem()->mapRectToScene(node->bounds());
                const QRectF reach = node->touchReach();
                const QRectF touch = node->mapRectToScene(reach.isEmpty() ? node->touchBox() : reach);
                out.append({node, pixels(art), pixels(touch)});
            }
            for (QGraphicsItem* child : item->childItems()) walk(child);
        };
        walk(app().stage()->root());
        return out;
    }
    void expectWholeAndLargeEnough(const char* screen) {
        SCOPED_TRACE(screen);
        const Display& d = GetParam();
        const double minimum = 9 / 25.4 * d.dpi;  // 9 mm in pixels
        // (A glow or badge of the art may reach past the edge by a hair.)
        const qreal hair = 0.5 / 25.4 * d.dpi;
        const QRectF whole = QRectF(QPointF(), QSizeF(d.pixels)).adjusted(-hair, -hair, hair, hair);
        const auto controls = shownControls();
        EXPECT_FALSE(controls.isEmpty());
        for (const auto& [node, art, touch] : controls) {
            const std::string where = QStringLiteral("%1 at %2,%3, touch area %4 x %5 px")
                                          .arg(node->metaObject()->className())
                                          .arg(art.x())
                                          .arg(art.y())
                                          .arg(touch.width())
                                          .arg(touch.height())
                                          .toStdString();
            EXPECT_TRUE(whole.contains(art)) << where << " is not whole on the screen";
            EXPECT_GE(std::min(touch.width(), touch.height()), minimum) << where;
        }
    }
};

TEST_P(TouchAreaTest, EveryScreensControlsAreWholeAndAnswerToAtLeastNineMillimetres) {
    startApp(GetParam().pixels, GetParam().dpi);
    PreferenceStore::open("brivel").write("tarvikDIYTip", false);
    stepSeconds(0.5);
    expectWholeAndLargeEnough("Menu");
    for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet})
        for (const char* kind : {"FunMenu", "RemoteControl", "DiyControl", "CodingScreen"}) {
            SCOPED_TRACE(model.toStdString());
            ASSERT_NE(app().openScene(model, kind), nullptr) << kind;
            Notify::getInstance().hideNotify();
            stepSeconds(0.3);
            expectWholeAndLargeEnough(kind);
        }

    // The button editor, a dialog over the DIY page.
    auto* diy = qobject_cast<DiyControl*>(app().openScene(Globals::tarvik, "DiyControl"));
    ASSERT_NE(diy, nullptr);
    Notify::getInstance().hideNotify();
    const QPointF slot = AppDriver::centreOf(diy->buttons()[0]);
    app().press(slot);
    stepSeconds(0.6);
    app().release(slot);
    ASSERT_NE(diy->editor(), nullptr);
    stepSeconds(0.3);
    expectWholeAndLargeEnough("the button editor");
}

INSTANTIATE_TEST_SUITE_P(Displays, TouchAreaTest,
                         testing::Values(Display{"RaspberryPi7inch", QSize(800, 480), 133},
                                         Display{"Tablet1280x800", QSize(1280, 800), 149},
                                         Display{"Tablet1920x1200", QSize(1920, 1200), 224}),
                         [](const testing::TestParamInfo<Display>& display) { return std::string(display.param.name); });

}  // namespace
