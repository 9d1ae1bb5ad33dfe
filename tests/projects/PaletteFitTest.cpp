// The palette of the coding screen in every language at the shots' screen sizes: each block of
// each block-coded model can be scrolled into view whole, inside the frame's border, a finger
// scrolls a wide page sideways; nothing of the blocks is drawn over the frame; the category
// labels of a language share one size.
#include <QDir>
#include <QImage>
#include <QPainter>

#include "CodingFixture.h"
#include "display/Notify.h"
#include "display/stage/Stage.h"
#include "display/ui/ScrollView.h"
#include "text/Translator.h"

namespace {

struct Screen {
    const char* name;
    QSize pixels;
    double dpi;
};

// The offered languages and every language with a catalogue (one may have a catalogue before
// it is offered).
QStringList allLanguages() {
    QStringList out = Translator::codes();
    const QDir dir(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale"));
    for (const QString& file : dir.entryList({QStringLiteral("*.po")}, QDir::Files)) {
        const QString code = file.chopped(3);
        if (!out.contains(code)) out << code;
    }
    return out;
}

class PaletteFitTest : public AppTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp(GetParam().pixels, GetParam().dpi);
    }
    void useLanguage(const QString& lang) {
        bool done = false;
        Translator::setLanguageValue(lang, [&] { done = true; });
        for (int i = 0; i < 120 && !done; ++i) step();
        ASSERT_TRUE(done) << lang.toStdString();
    }
    CodingScreen* open(const QString& model) {
        Globals::currentDevive = model;
        app().root()->showScene("CodingScreen", "left");
        stepSeconds(0.6);
        return qobject_cast<CodingScreen*>(app().activeScene());
    }
    // Inside the border of the frame's art, in the palette's units: where blocks must be seen.
    static QPainterPath frameInside(BlocksPanel* palette) {
        const qreal inset = BlocksPanel::kFrameInset * Globals::scale, r = BlocksPanel::kFrameRadius * Globals::scale;
        QPainterPath area;
        area.addRoundedRect(QRectF(QPointF(), palette->scroller()->viewSize()).adjusted(inset, inset, -inset, -inset), r, r);
        return area;
    }
    // The figure's outline in the palette's units, where the palette shows it now.
    static QRectF shownRect(BlocksPanel* palette, BlockView* v) {
        return palette->mapRectFromItem(v, QRectF(0, 0, v->blockWidth(), v->blockHeight()));
    }
    // Scrolls the palette so that the point `at` of the figure (its units) comes as near to the
    // frame's point `to` (the palette's units) as the scroll range lets it.
    static void scrollTo(BlocksPanel* palette, BlockView* v, QPointF at, QPointF to) {
        ScrollView* s = palette->scroller();
        const QPointF off = palette->mapFromItem(v, at) - to;
        s->setScrollPosition(s->horizontalScrollPosition() + off.x(), s->verticalScrollPosition() + off.y());
    }
    // Whether the figure can be seen whole: one narrower than the frame at once, a wider one
    // from its left end to its right end, each end brought as far in as the scroll range lets
    // it and then seen unclipped over half the frame's width.
    static bool canBeSeenWhole(BlocksPanel* palette, BlockView* v) {
        // an outline lying on the border's inner edge counts as inside
        const auto inside = [area = frameInside(palette)](const QRectF& r) {
            return area.contains(r.adjusted(0.25, 0.25, -0.25, -0.25));
        };
        const QRectF frame = frameInside(palette).boundingRect();
        const qreal w = v->blockWidth(), h = v->blockHeight();
        if (shownRect(palette, v).width() <= frame.width()) {
            scrollTo(palette, v, QPointF(w / 2, h / 2), frame.center());
            return inside(shownRect(palette, v));
        }
        const qreal half = frame.width() / 2;
        scrollTo(palette, v, QPointF(0, h / 2), QPointF(frame.left() + half / 2, frame.center().y()));
        QRectF r = shownRect(palette, v);
        if (!inside(QRectF(r.left(), r.top(), half, r.height()))) return false;
        scrollTo(palette, v, QPointF(w, h / 2), QPointF(frame.right() - half / 2, frame.center().y()));
        r = shownRect(palette, v);
        return inside(QRectF(r.right() - half, r.top(), half, r.height()));
    }
};

TEST_P(PaletteFitTest, EveryBlockOfEveryModelAndLanguageCanBeSeenWholeInsideTheFrame) {
    const QStringList languages = allLanguages();
    ASSERT_TRUE(languages.contains("ru") && languages.contains("en") && languages.size() >= 8);
    for (const QString& lang : languages) {
        useLanguage(lang);
        for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
            CodingScreen* screen = open(model);
            ASSERT_NE(screen, nullptr);
            BlocksPanel* palette = screen->blocksPanel();
            for (const BlockType::Category& c : BlockType::categories()) {
                screen->showCategory(c.id);
                for (Block* b : palette->shownBlocks()) {
                    BlockView* v = BlockView::of(b);
                    ASSERT_NE(v, nullptr);
                    EXPECT_TRUE(canBeSeenWhole(palette, v))
                        << lang.toStdString() << " " << model.toStdString() << " category " << c.id << " "
                        << b->op.toStdString() << ": block " << v->blockWidth() << " x " << v->blockHeight()
                        << " at " << shownRect(palette, v).x() << ", " << shownRect(palette, v).y();
                }
            }
            screen->hideBlocks();
        }
    }
}

TEST_P(PaletteFitTest, TheCategoryLabelsOfALanguageShareTheLargestSizeAtWhichTheyAllFit) {
    QStringList shrunk;
    for (const QString& lang : allLanguages()) {
        useLanguage(lang);
        CodingScreen* screen = open(Globals::tarvik);
        ASSERT_NE(screen, nullptr);
        BlockType* column = screen->blockType();
        // each label alone, on one line in its box, as large as 18 allows
        qreal largest = 18;
        for (int k = 0; k < BlockType::categories().size(); ++k) {
            TextField* label = column->label(k);
            TextFormat f = label->format();
            f.size = 18;
            TextField alone(label->boundingRect().width(), label->boundingRect().height(), label->text(), f);
            alone.setWordWrap(false);
            largest = std::min(largest, alone.fittedSize());
        }
        if (largest < 18) shrunk << lang;
        column->select(2);
        for (int k = 0; k < BlockType::categories().size(); ++k)
            EXPECT_EQ(column->label(k)->fittedSize(), largest) << lang.toStdString() << " " << column->label(k)->text().toStdString();
    }
    EXPECT_TRUE(shrunk.contains("ru") && shrunk.contains("en")) << shrunk.join(' ').toStdString();
}

TEST_P(PaletteFitTest, AFingerOnTheBlankBesideAShortBlockScrollsAWidePageSideways) {
    useLanguage("ru");
    CodingScreen* screen = open(Globals::pimlo);
    ASSERT_NE(screen, nullptr);
    if (Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
    stepSeconds(1);
    screen->showCategory(Specs::motionCategory);
    BlocksPanel* palette = screen->blocksPanel();
    ScrollView* scroller = palette->scroller();
    ASSERT_GT(scroller->maxHorizontalScrollPosition(), 0);
    BlockView* first = BlockView::of(palette->shownBlocks().first());
    const QRectF frame = frameInside(palette).boundingRect();
    const QPointF blank = palette->mapToScene(QPointF(frame.right() - 20, shownRect(palette, first).center().y()));
    ASSERT_FALSE(shownRect(palette, first).contains(palette->mapFromScene(blank)));
    app().drag(blank, blank - QPointF(scroller->maxHorizontalScrollPosition() + 40, 0));
    EXPECT_EQ(scroller->horizontalScrollPosition(), scroller->maxHorizontalScrollPosition());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_FALSE(TouchManage::getInstance().isDragging());
}

TEST_P(PaletteFitTest, NothingOfTheBlocksIsDrawnOverTheFrame) {
    useLanguage("ru");
    const qreal k = app().stage()->contentScale();  // device pixels per stage unit
    for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
        CodingScreen* screen = open(model);
        ASSERT_NE(screen, nullptr);
        if (Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
        stepSeconds(1);
        BlocksPanel* palette = screen->blocksPanel();
        ScrollView* scroller = palette->scroller();
        const QRectF frame = palette->mapRectToScene(QRectF(QPointF(), scroller->viewSize()));
        const QPainterPath area = frameInside(palette);
        const qreal r = BlocksPanel::kFrameRadius * Globals::scale;
        // The frame as the screen shows it; art is drawn filtered until it is cached, so the
        // second picture is the one compared.
        const auto picture = [&] {
            QImage out((frame.size() * k).toSize(), QImage::Format_ARGB32_Premultiplied);
            for (int i = 0; i < 2; ++i) {
                out.fill(Qt::black);
                QPainter p(&out);
                p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
                app().stage()->scene().render(&p, QRectF(QPointF(), frame.size() * k), frame);
            }
            return out;
        };
        // The pixels more than a pixel off the frame's inside: its border and corners.
        QList<QPoint> border;
        const QRectF inner = area.boundingRect().adjusted(r, r, -r, -r);
        const QRect innerPixels(QPoint(int(std::ceil(inner.left() * k)), int(std::ceil(inner.top() * k))),
                                QPoint(int(inner.right() * k) - 1, int(inner.bottom() * k) - 1));
        const QSize size = picture().size();
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (innerPixels.contains(x, y)) {
                    x = innerPixels.right();
                    continue;
                }
                const QPointF at = QPointF(x + 0.5, y + 0.5) / k;  // the palette's units
                bool nearArea = false;
                for (QPointF d : {QPointF(0, 0), QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                    nearArea = nearArea || area.contains(at + d / k);
                if (!nearArea) border << QPoint(x, y);
            }
        ASSERT_GT(border.size(), 4 * frame.width());
        for (const BlockType::Category& c : BlockType::categories()) {
            screen->showCategory(c.id);
            // far down and right, the blocks pass under every side of the frame
            scroller->setScrollPosition(1e6, 1e6);
            const QImage with = picture();
            scroller->content()->setVisible(false);
            const QImage without = picture();
            scroller->content()->setVisible(true);
            int drawnOver = 0;
            for (const QPoint& at : std::as_const(border)) drawnOver += with.pixel(at) != without.pixel(at);
            EXPECT_EQ(drawnOver, 0) << model.toStdString() << " category " << c.id;
        }
        screen->hideBlocks();
    }
}

INSTANTIATE_TEST_SUITE_P(ShotScreens, PaletteFitTest,
                         ::testing::Values(Screen{"phone", QSize(1334, 750), 326}, Screen{"notched", QSize(2340, 1080), 400},
                                           Screen{"tablet", QSize(2048, 1536), 264}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
