/*
 * Checks the texture format by encoding pictures and decoding them again: pixels come back equal,
 * flat art shrinks, and a picture without a see-through pixel returns in an opaque format. The
 * last test spoils a good file in one way at a time and expects a null picture for each.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "display/assets/RawTexture.h"

TEST(RawTextureTest, PixelsSurviveTheRoundTrip) {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
    const QByteArray bytes = RawTexture::encode(image);
    const QImage back = RawTexture::decode(bytes);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(RawTextureTest, FlatArtIsStoredInAFractionOfItsPixels) {
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(250, 200, 30, 180));
        p.drawEllipse(QRectF(50, 40, 300, 260));
    }
    const QByteArray bytes = RawTexture::encode(image);
    // The raw pixels take 960000 bytes, so the limit is 19200.
    EXPECT_LT(bytes.size(), 600 * 400 * 4 / 50);
    // Nothing shows through it: it comes back as an opaque picture with the same pixels.
    EXPECT_EQ(RawTexture::decode(bytes), image.convertToFormat(QImage::Format_RGB32));
}

TEST(RawTextureTest, OnlyPicturesWithoutASeeThroughPixelComeBackOpaque) {
    struct Case {
        const char* what;
        QPoint clearPixel;  // outside the picture: none
        bool opaque;
    };
    // A picture wider than a run of the scan, with its one clear pixel early, late or nowhere.
    const Case cases[] = {{"all opaque", {-1, -1}, true},
                          {"first pixel clear", {0, 0}, false},
                          {"last pixel clear", {99, 2}, false},
                          {"a pixel in the middle clear", {50, 1}, false}};
    for (const Case& c : cases) {
        QImage image(100, 3, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(10, 20, 30));
        // Alpha 254 is the smallest step away from opaque and must still rule the opaque format
        // out. The point (-1, -1) lies outside the picture, so the first case changes nothing.
        if (image.rect().contains(c.clearPixel)) image.setPixelColor(c.clearPixel, QColor(10, 20, 30, 254));
        const QImage back = RawTexture::decode(RawTexture::encode(image));
        EXPECT_EQ(back.format(), c.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied) << c.what;
        // Brought to one format first, since images of different formats do not compare equal.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32_Premultiplied), image) << c.what;
    }
}

TEST(RawTextureTest, DamagedFilesGiveNoPictureRatherThanReadingPastTheEnd) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const QByteArray good = RawTexture::encode(image);
    QByteArray huge = good;
    // The width sits in bytes 8 to 11, lowest byte first. Setting the top one turns 4 into
    // 0x7f000004, over two thousand million pixels, so a size computed from it can also overflow
    // 32 bits.
    huge[11] = char(0x7f);  // width far beyond the data
    QByteArray zero = good;
    zero[8] = zero[9] = zero[10] = zero[11] = 0;
    QByteArray version = good;
    version[4] = 9;
    QByteArray narrower = good;
    // The width drops from 4 to 3, so the header asks for 12 pixels while the frame still holds
    // 16.
    narrower[8] = 3;  // the frame holds more pixels than the header says
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(RawTexture::kHeaderSize)},
        {"cut short", good.left(good.size() - 1)},
        {"one byte too many", good + 'x'},
        {"width beyond the data", huge},
        {"zero width", zero},
        {"unknown version", version},
        {"header and frame disagree", narrower},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n0000000000")},
    };
    for (const auto& c : cases) EXPECT_TRUE(RawTexture::decode(c.bytes).isNull()) << c.what;
}
