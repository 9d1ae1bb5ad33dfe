/*
 * Checks how picture nodes draw scaled art, by painting them on an offscreen canvas and comparing
 * the pixels with a reference drawn straight through QPainter. A size painted twice in a row may
 * come from a scaled copy and only has to be close to the filtered draw. A changing scale or a
 * rotation must equal that draw exactly, and art at its own size must equal a plain copy. How
 * often a test paints before it compares is therefore part of what it checks.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionGraphicsItem>
#include <cmath>

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"

namespace {
constexpr QSize kCanvas(240, 160);

// A picture with detail at every pixel, so that a shifted or badly filtered copy shows.
QPixmap pattern(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // Hue moves by 9 degrees per column and 5 per row, and brightness runs from 100 to 249. Pixel
    // (3, 4), for example, gets hue 47 and brightness 112.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor::fromHsv((x * 9 + y * 5) % 360, 200, 100 + (x * y) % 150, 255));
    return QPixmap::fromImage(img);
}

QImage canvas() {
    QImage img(kCanvas, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage paintNode(Node& node, const QTransform& t) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(t);
    QStyleOptionGraphicsItem option;
    node.paint(&p, &option, nullptr);
    return img;
}

// What a smoothly filtered draw of the texture gives.
QImage filtered(const Texture& texture, const QTransform& t) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.setTransform(t);
    // The target is in stage units and the source in pixels: an 80x48 pixmap at texture scale 2
    // fills 40x24 units.
    p.drawPixmap(QRectF(QPointF(0, 0), texture.size()), texture.pixmap(), QRectF(texture.pixmap().rect()));
    return img;
}

// The mean over four channels of every canvas pixel, on the scale of 0 to 255. Blank canvas counts
// too and lowers the result, so a limit set against it depends on the canvas size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                   std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * a.width() * a.height());
}

// Bounds the pixels that are more than half opaque, so the faint fringe of a smoothed edge does
// not widen it. A blank canvas gives a null rectangle.
QRect footprint(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 127) r |= QRect(x, y, 1, 1);
    return r;
}
}  // namespace

TEST(ScaledArtTest, ScaledPicturesMatchTheFilteredDrawOnWholePixels) {
    // One texture through several display scales in turn: each scale gets its own copy.
    const Texture texture{pattern(80, 48), 2};
    Image image(texture);
    struct Case {
        qreal scale;
        QPointF offset;
    };
    // Scale 0.8 returns at the end, after other sizes have been painted in between, and must match
    // again.
    const Case cases[] = {{1.0, {0, 0}}, {0.5, {3, 4}}, {0.8, {10.4, 7.6}}, {1.37, {1.5, 2.25}}, {2.0, {0, 0}},
                          {0.8, {10.4, 7.6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.offset.x() << "," << c.offset.y());
        const QTransform t = QTransform::fromTranslate(c.offset.x(), c.offset.y()).scale(c.scale, c.scale);
        paintNode(image, t);  // a size painted once is filtered; the copy comes when it repeats
        const QImage got = paintNode(image, t);
        const QImage want = filtered(texture, t);
        // A copy sits on whole device pixels, so at an offset such as 10.4 it can lie a fraction
        // away from the filtered draw. Hence a tolerance here and one pixel of play at each edge.
        EXPECT_LT(meanDifference(got, want), 2.5);
        const QRect a = footprint(got), b = footprint(want);
        EXPECT_LE(std::abs(a.left() - b.left()), 1);
        EXPECT_LE(std::abs(a.top() - b.top()), 1);
        EXPECT_LE(std::abs(a.right() - b.right()), 1);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
    }
}

TEST(ScaledArtTest, AScaleTweenIsFilteredRatherThanCopiedAtEverySize) {
    const Texture texture{pattern(80, 48), 2};
    Image image(texture);
    for (int frame = 0; frame < 6; ++frame) {
        // The scale runs from 0.90 to 1.00 in steps of 0.02. No size repeats, so every frame must
        // equal the filtered draw exactly.
        const qreal k = 0.9 + 0.02 * frame;
        const QTransform t = QTransform::fromTranslate(5.3, 2.6).scale(k, k);
        EXPECT_EQ(paintNode(image, t), filtered(texture, t)) << "frame " << frame;
    }
}

TEST(ScaledArtTest, ArtDrawnAtItsOwnSizeIsAPlainCopyFromItsFirstPaint) {
    // Scale 2 art on a display of scale 2, at whole and at half pixels of the stage.
    const Texture texture{pattern(80, 48), 2};
    for (const QPointF offset : {QPointF(0, 0), QPointF(7, 3), QPointF(2.5, 1.5)}) {
        SCOPED_TRACE(testing::Message() << "at " << offset.x() << "," << offset.y());
        // A new node for each offset, so that the first comparison below really sees its first
        // paint.
        Image image(texture);
        const QTransform t = QTransform::fromTranslate(offset.x(), offset.y()).scale(2, 2);
        QImage copied = canvas();
        // toPoint rounds to the nearest whole pixel, so the offset (2.5, 1.5) expects the copy at
        // (3, 2).
        QPainter(&copied).drawPixmap(t.map(QPointF(0, 0)).toPoint(), texture.pixmap());
        EXPECT_EQ(paintNode(image, t), copied);
        EXPECT_EQ(paintNode(image, t), copied);
    }
}

TEST(ScaledArtTest, RotatedPicturesAreStillFilteredAsPainted) {
    const Texture texture{pattern(60, 40), 2};
    Image image(texture);
    const QTransform t = QTransform::fromTranslate(80, 20).rotate(30).scale(1.3, 1.3);
    EXPECT_EQ(paintNode(image, t), filtered(texture, t));
}

TEST(ScaledArtTest, NineSliceKeepsItsCornersWhenStretchedAndScaled) {
    // 30x30 pixels at x1: four coloured 10-pixel corners around a grey cross.
    QImage src(30, 30, QImage::Format_ARGB32_Premultiplied);
    src.fill(Qt::gray);
    const QColor corners[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    const QPoint at[] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    {
        QPainter p(&src);
        for (int i = 0; i < 4; ++i) p.fillRect(QRect(at[i], QSize(10, 10)), corners[i]);
    }
    Scale9Image s9(Texture{QPixmap::fromImage(src), 1}, QRectF(10, 10, 10, 10));
    s9.setSize(90, 60);
    // This result is thrown away: the size has to repeat before the scaled copies come into use.
    paintNode(s9, QTransform::fromScale(1.5, 1.5));
    const QImage got = paintNode(s9, QTransform::fromScale(1.5, 1.5));
    // 90x60 units at 1.5 make 135x90 device pixels.
    EXPECT_EQ(footprint(got), QRect(0, 0, 135, 90));
    // Corners stay 15 device pixels wide (10 units at 1.5); the middle stretches.
    const QPoint probes[] = {{7, 7}, {127, 7}, {7, 82}, {127, 82}};
    // The right corners start at 135 - 15 = 120 and the lower ones at 90 - 15 = 75, so each probe
    // falls near the middle of its corner.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.pixelColor(probes[i]), corners[i]) << i;
    EXPECT_EQ(got.pixelColor(67, 45), QColor(Qt::gray));
    // The middle of the top edge must show the grey cross, with neither the red nor the green
    // corner stretched into it.
    EXPECT_EQ(got.pixelColor(67, 7), QColor(Qt::gray));
}
