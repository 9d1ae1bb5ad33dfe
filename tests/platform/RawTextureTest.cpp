#include <gtest/gtest.h>

#include "platform/assets/RawTexture.h"

TEST(RawTextureTest, PixelsSurviveTheRoundTrip) {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixelColor(0, 0, QColor(255, 0, 0));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 128));
    const QByteArray bytes = RawTexture::encode(image);
    EXPECT_EQ(bytes.size(), RawTexture::kHeaderSize + 3 * 2 * 4);
    const QImage back = RawTexture::decode(bytes);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(3, 2));
    EXPECT_EQ(back, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(RawTextureTest, DamagedFilesGiveNoPictureRatherThanReadingPastTheEnd) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    const QByteArray good = RawTexture::encode(image);
    QByteArray huge = good;
    huge[11] = char(0x7f);  // width far beyond the data
    QByteArray zero = good;
    zero[8] = zero[9] = zero[10] = zero[11] = 0;
    QByteArray version = good;
    version[4] = 9;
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
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n0000000000")},
    };
    for (const auto& c : cases) EXPECT_TRUE(RawTexture::decode(c.bytes).isNull()) << c.what;
}
