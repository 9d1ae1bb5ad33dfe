// The coding screen at work, on the started app (phone screen, virtual robots):
// - a drag of a palette block across a canvas holding 500 blocks, in 100 moves of the finger,
//   ending in the bin: "move" is the CPU time per move, each move followed by a repaint of what
//   it changed (the carried stack where it was and where it is, the drop feedback) as the
//   view would paint it (grab and drop included, spread over the moves);
// - one frame while a 50-block Tarvik program runs against the virtual Tarvik through the link:
//   the screen's per-frame step (stepThreads with its budget) plus the rest of the frame (the
//   link's chunked writes, the robot's replies).
#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "program/Specs.h"
#include "program/Block.h"
#include "display/blocks/BlockShape.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "base/FrameClock.h"
#include "display/stage/Stage.h"
#include "screens/coding/CodingScreen.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "tools/driver/AppDriver.h"
#include "CodingApp.h"

namespace {

// The areas a move may change, in scene units: the carried stack and the drop feedback.
QList<QRectF> changedAreas(CodingScreen* s) {
    QList<QRectF> areas;
    if (BlockView* carried = TouchManage::getInstance().carryTarget()) areas << carried->sceneBoundingRect();
    if (BlockShape* feedback = s->scriptsPanel()->feedbackShape(); feedback && feedback->isVisible())
        areas << feedback->sceneBoundingRect();
    return areas;
}

// Paints those areas into the screen picture, each on its own, as the view repaints the
// rectangles of an exposed region; a feedback that did not move is not painted again.
void repaint(Stage* stage, QImage& screen, const QList<QRectF>& before, const QList<QRectF>& after) {
    QList<QRectF> areas;
    for (const QRectF& r : before + after)
        if (!r.isEmpty() && !(before.contains(r) && after.contains(r)) && !areas.contains(r)) areas << r;
    if (areas.isEmpty()) return;
    const qreal k = stage->contentScale();
    QPainter p(&screen);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    for (const QRectF& area : areas) {
        const QRectF target(area.x() * k, area.y() * k, area.width() * k, area.height() * k);
        p.setClipRect(target);
        stage->scene().render(&p, target, area);
    }
}

Block* make(const QString& op, const QVariantList& values = {}) {
    const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), op);
    auto* b = new Block(*row, Specs::blockColor(row->category));
    for (int i = 0; i < values.size(); ++i) b->setArg(i, values[i]);
    return b;
}

// Shows scripts on the screen's canvas as opening a project does.
void install(CodingScreen* s, const QList<Block*>& tops) {
    s->programObj()->clearScripts();
    for (Block* t : tops) s->programObj()->scripts << t;
    s->runtime()->installProject([s](ProgramObj* p) { s->scriptsPanel()->viewScriptsFor(p); });
}

void BM_DragAcrossCanvasOf500(benchmark::State& state) {
    CodingScreen* s = openCodingScreen(false);
    if (!s) {
        state.SkipWithError("no coding screen");
        return;
    }
    // 50 stacks of 10 blocks, five rows of ten across and beyond the visible canvas
    QList<Block*> tops;
    for (int i = 0; i < 50; ++i) {
        Block* top = make(QStringLiteral("movingDirection"));
        for (int k = 1; k < 10; ++k) top->bottomBlock()->insertBlock(make(k % 3 ? "ServoAngle" : "stopMove"));
        top->x = 10 + (i % 10) * 160;
        top->y = 10 + (i / 10) * 260;
        tops << top;
    }
    install(s, tops);
    int blocks = 0;
    s->programObj()->allBlocksDo([&](Block*) { ++blocks; });
    constexpr int kMoves = 100;
    s->showCategory(Specs::motionCategory);
    Block* specimen = s->blocksPanel()->shownBlocks().first();
    const QPointF from = BlockView::of(specimen)->localToGlobal(QPointF(2, 4));
    const QPointF across(Globals::ScreenWidth - 20, Globals::ScreenHeight - 20);
    const QPointF bin = AppDriver::centreOf(s->deleArea());
    Stage* stage = Stage::current();
    QImage screen = stage->grab();
    int carried = 0;
    for (auto _ : state) {
        s->showCategory(Specs::motionCategory);
        g_app->press(from);
        for (int i = 1; i <= kMoves; ++i) {
            const QPointF at = i < kMoves ? from + (across - from) * (double(i) / kMoves) : bin;
            const QList<QRectF> before = changedAreas(s);
            g_app->move(at);
            repaint(stage, screen, before, changedAreas(s));
        }
        carried += TouchManage::getInstance().isDragging() ? 1 : 0;
        g_app->release(bin);
    }
    if (carried != int(state.iterations())) state.SkipWithError("the finger did not carry the block");
    state.counters["blocks"] = blocks;
    state.counters["move"] = benchmark::Counter(double(state.iterations()) * kMoves,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWhile50BlocksRun(benchmark::State& state) {
    CodingScreen* s = openCodingScreen(true);
    if (!s) {
        state.SkipWithError("no coding screen or no virtual Tarvik");
        return;
    }
    // hat, forever, and 16 times: move, set a variable to the ultrasonic reading (with its
    // reporter): 50 blocks, every one of them but the loop and the hat a robot request
    Block* hat = make(QStringLiteral("whenGreenFlag"));
    Block* loop = make(QStringLiteral("doForever"));
    hat->insertBlock(loop);
    Block* last = nullptr;
    for (int i = 0; i < 16; ++i) {
        Block* move = make(QStringLiteral("movingDirection"), {i % 2 ? "forward" : "backward", "150"});
        Block* set = make(Specs::SET_VAR, {QStringLiteral("d")});
        set->setArg(1, make(QStringLiteral("ValueOfUltrasonic")));
        move->insertBlock(set);
        if (last) last->insertBlock(move);
        else loop->insertBlockSub1(move);
        last = set;
    }
    install(s, {hat});
    int blocks = 0;
    s->programObj()->allBlocksDo([&](Block*) { ++blocks; });
    s->onPlay();
    AppDriver::step(10);
    for (auto _ : state) FrameClock::shared().advance(16);
    state.counters["blocks"] = blocks;
    state.counters["threads"] = s->interp()->threadCount();
    s->onStop();
}

}  // namespace

BENCHMARK(BM_DragAcrossCanvasOf500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_FrameWhile50BlocksRun)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) { return runCodingBenchmarks(argc, argv); }
