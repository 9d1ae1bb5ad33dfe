#pragma once
// The sheet's pictures as the build leaves them: pixels ready to draw, compressed with zstd, so
// that showing a scene costs a fast decompression (gigabytes a second on flat art) rather than
// a PNG decode, and the install stays small. A file is the magic "BRTX", a version byte, a byte
// order byte, two spare bytes, width and height (32-bit little-endian), then one zstd frame
// holding the rows of premultiplied ARGB32 pixels, 4 bytes each, little-endian, without padding.
// The build writes them from the SVG art; the asset manager reads them.

#include <QByteArray>
#include <QImage>

class RawTexture {
public:
    static QByteArray encode(const QImage& image);
    // The picture, or a null image when the bytes are not a whole, sane texture file.
    static QImage decode(const QByteArray& bytes);
    // Whether no pixel of the picture lets anything behind it show through.
    static bool isOpaque(const QImage& image);
    static bool isRawTexture(const QByteArray& bytes);
    // The picture's size from the header alone (the first kHeaderSize bytes are enough); empty
    // when they are not a sane texture header.
    static QSize sizeOf(const QByteArray& bytes);

    static constexpr int kHeaderSize = 16;
    static constexpr quint32 kMaxSide = 16384;
    // Slow to write, as fast to read as any level: the build pays once.
    static constexpr int kCompressionLevel = 19;
};
