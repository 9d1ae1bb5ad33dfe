// The world panel dragged by its title with the mouse and with fingers on the shown window: it
// opens again where it was put.
#include "Pointers.h"
#include "WorldFixture.h"
#include "display/stage/Scale9Image.h"

namespace {
class WorldPanelPointerTest : public WorldFixture, public testing::WithParamInterface<Pointer> {
protected:
    PointerRoute pointer_;
};

TEST_P(WorldPanelPointerTest, ADraggedPanelOpensAgainWhereItWasPut) {
    ASSERT_TRUE(connectTo(Globals::tarvik, PointerRoute::pixelsFor(GetParam()), PointerRoute::dpiFor(GetParam())));
    pointer_.use(app(), GetParam(), QPointF(Globals::ScreenWidth / 2, Globals::ScreenHeight - 10));
    WorldPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    const QPointF placed = panel->pos();
    const QPointF grip = panel->titleBar()->mapToScene(QPointF(panel->panelWidth() * 0.75, 10));
    app().drag(grip, grip + QPointF(-60, 40));
    const QPointF dragged = panel->pos();
    ASSERT_NE(dragged, placed) << "the drag moved the panel";
    app().tap(panel->closeButton());
    ASSERT_FALSE(overlay->isOpen());
    panel = openPanel();
    EXPECT_EQ(panel->pos(), dragged);
}

INSTANTIATE_TEST_SUITE_P(Pointers, WorldPanelPointerTest,
                         testing::Values(Pointer::Direct, Pointer::Mouse, Pointer::Touch, Pointer::SecondFinger),
                         pointerName);
}  // namespace
