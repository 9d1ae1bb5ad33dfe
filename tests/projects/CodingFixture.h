#pragma once
// The started app with the coding screen of one model open, the way the function menu opens
// it, with the model's virtual robot connected through the real link controller (or not), and
// the touch gestures a child uses there: tapping a category, dragging a palette block to a
// point of the canvas, tapping the screen's buttons and the dialog's.

#include <QObject>
#include <ostream>

#include "AppTest.h"
#include "Pointers.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "display/blocks/BlockArgView.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "link/ble/Controller.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "base/FrameClock.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/TextInput.h"
#include "screens/coding/CodingScreen.h"
#include "link/store/DataManager.h"
#include "text/JsonUtil.h"
#include "screens/coding/ProjectListPanel.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "link/robots/VirtualRobot.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class CodingTest : public AppTest {
protected:
    void TearDown() override {
        QObject::disconnect(recorder_);
        AppTest::TearDown();
    }

    // Opens the coding screen of `model`; with the link up the virtual robot is connected first.
    CodingScreen* open(const QString& model, bool linkUp = true) {
        if (!started_) {
            startApp(PointerRoute::pixelsFor(pointer), PointerRoute::dpiFor(pointer));
            started_ = true;
            if (throughWindow) app().showView();
            else pointerRoute_.use(app(), pointer);
            recorder_ = QObject::connect(Globals::bleControl, &Controller::writeRequested,
                                         [this](const QString& t) { writes << t; });
        }
        Globals::currentDevive = model;
        if (linkUp && !Globals::bleIsConnect) {
            EXPECT_TRUE(AppDriver::connectVirtualRobot());
        }
        app().root()->showScene("CodingScreen", "left");
        stepSeconds(0.6);
        screen = qobject_cast<CodingScreen*>(app().activeScene());
        return screen;
    }
    VirtualRobot* robot() const { return AppDriver::currentRobot(); }

    bool messageShown(const QString& text) const {
        return Notify::canShow() && Notify::getInstance().isShown() && Notify::getInstance().messageText() == text;
    }
    void answer(bool ok) {
        ASSERT_TRUE(Notify::getInstance().isShown());
        app().tap(ok ? Notify::getInstance().okButton() : Notify::getInstance().cancelButton());
        step();
    }
    void tapButton(const QString& name) {
        Button* b = screen->button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        app().tap(b);
        step();
    }
    void tapCategory(int categoryId) {
        for (int k = 0; k < BlockType::categories().size(); ++k)
            if (BlockType::categories()[k].id == categoryId) app().tap(screen->blockType()->label(k));
        step();
    }
    Block* specimen(const QString& op) const {
        for (Block* b : screen->blocksPanel()->shownBlocks())
            if (b->op == op) return b;
        return nullptr;
    }
    static QPointF grabPointOf(const BlockView* v) { return v->localToGlobal(QPointF(2, 4)); }

    // Drags the palette block of `op` (its category is opened first) so that the carried
    // block's top-left corner comes to `target` (stage units), as a finger would: the last
    // step before the release is a small one, so the drop uses the target found there.
    void dragFromPalette(int category, const QString& op, QPointF target) {
        tapCategory(category);
        Block* s = specimen(op);
        ASSERT_NE(s, nullptr) << op.toStdString();
        dragBlock(BlockView::of(s), target);
    }
    void dragBlock(BlockView* v, QPointF target, int steps = 8) {
        const QPointF start = grabPointOf(v);
        const QPointF offset = start - v->localToGlobal(QPointF());
        const QPointF end = target + offset;
        app().press(start);
        for (int i = 1; i <= steps; ++i) {
            step();
            app().move(start + (end - start) * (double(i) / steps));
        }
        step();
        app().move(end + QPointF(2, 0));
        app().release(end + QPointF(2, 0));
        step();
    }
    // Where blocks go: below a block, into a mouth, onto a slot (stage units).
    static QPointF below(Block* b) {
        BlockView* v = BlockView::of(b);
        return v->localToGlobal(QPointF(0, v->baseShape()->nextBlockY()));
    }
    static QPointF mouth(Block* b, int which = 1) {
        BlockShape* s = BlockView::of(b)->baseShape();
        return BlockView::of(b)->localToGlobal(QPointF(15, which == 1 ? s->substack1y() : s->substack2y()));
    }
    static QPointF slotPoint(Block* b, int i) { return BlockArgView::of(b->args()[i].slot)->localToGlobal(QPointF()); }

    Block* hat() const { return screen->programObj()->scripts.value(0); }
    QString programText() const { return JsonUtil::stringify(*screen->programObj()); }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }

    CodingScreen* screen = nullptr;
    QStringList writes;
    // Set before the first open: taps arrive as clicks on the shown window, keys go to the
    // focused field, as on a device.
    bool throughWindow = false;
    // Set before the first open: how taps and drags reach the app (touches start the app on
    // the small screen they need).
    Pointer pointer = Pointer::Direct;

private:
    PointerRoute pointerRoute_;
    bool started_ = false;
    QMetaObject::Connection recorder_;
};
