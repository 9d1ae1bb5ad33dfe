#include "display/assets/RawTexture.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <zstd.h>

namespace {
constexpr char kMagic[4] = {'B', 'R', 'T', 'X'};
constexpr char kVersion = 2;  // 1 held the pixels uncompressed
constexpr char kLittleEndian = 1;
}  // namespace

bool RawTexture::isRawTexture(const QByteArray& bytes) {
    return bytes.size() >= kHeaderSize && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

QByteArray RawTexture::encode(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 w = quint32(image.width()), h = quint32(image.height());
    QByteArray pixels(qsizetype(w) * h * 4, '\0');
    auto* out = reinterpret_cast<quint32*>(pixels.data());
    for (quint32 y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(int(y)));
        for (quint32 x = 0; x < w; ++x) qToLittleEndian(row[x], out + qsizetype(y) * w + x);
    }
    QByteArray file(kHeaderSize + qsizetype(ZSTD_compressBound(size_t(pixels.size()))), '\0');
    char* p = file.data();
    std::memcpy(p, kMagic, 4);
    p[4] = kVersion;
    p[5] = kLittleEndian;
    qToLittleEndian(w, p + 8);
    qToLittleEndian(h, p + 12);
    const size_t packed = ZSTD_compress(p + kHeaderSize, size_t(file.size() - kHeaderSize), pixels.constData(),
                                        size_t(pixels.size()), kCompressionLevel);
    if (ZSTD_isError(packed)) return {};
    file.truncate(kHeaderSize + qsizetype(packed));
    return file;
}

QSize RawTexture::sizeOf(const QByteArray& bytes) {
    if (!isRawTexture(bytes)) return {};
    const char* header = bytes.constData();
    if (header[4] != kVersion || header[5] != kLittleEndian) return {};
    const quint32 w = qFromLittleEndian<quint32>(header + 8);
    const quint32 h = qFromLittleEndian<quint32>(header + 12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return {};
    return QSize(int(w), int(h));
}

bool RawTexture::isOpaque(const QImage& image) {
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return !image.hasAlphaChannel();
    const auto* px = reinterpret_cast<const quint32*>(image.constBits());
    const size_t count = size_t(image.width()) * size_t(image.height());
    // In runs, so that most art (clear corners) answers at its first run and a backdrop's scan
    // stays a tight loop.
    constexpr size_t kRun = 64;
    for (size_t start = 0; start < count; start += kRun) {
        quint32 all = 0xff000000u;
        for (size_t i = start, end = std::min(count, start + kRun); i < end; ++i) all &= px[i];
        if ((all & 0xff000000u) != 0xff000000u) return false;
    }
    return true;
}

QImage RawTexture::decode(const QByteArray& bytes) {
    if (!isRawTexture(bytes)) return {};
    char header[kHeaderSize];
    std::memcpy(header, bytes.constData(), kHeaderSize);
    if (header[4] != kVersion || header[5] != kLittleEndian) return {};
    const quint32 w = qFromLittleEndian<quint32>(header + 8);
    const quint32 h = qFromLittleEndian<quint32>(header + 12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return {};
    const size_t expected = size_t(w) * h * 4;
    const char* packed = bytes.constData() + kHeaderSize;
    const size_t packedSize = size_t(bytes.size() - kHeaderSize);
    // The frame must say it holds exactly the pixels of the header's size.
    if (ZSTD_getFrameContentSize(packed, packedSize) != expected) return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || size_t(image.sizeInBytes()) != expected) return {};
    // Rows of ARGB32 have no padding, so the frame decompresses straight into the picture.
    const size_t got = ZSTD_decompress(image.bits(), expected, packed, packedSize);
    if (ZSTD_isError(got) || got != expected) return {};
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        auto* px = reinterpret_cast<quint32*>(image.bits());
        for (size_t i = 0; i < size_t(w) * h; ++i) px[i] = qFromLittleEndian(px[i]);
    }
    // A picture without a see-through pixel says so here, often on a decoding worker; a pixmap
    // made of it then skips its own scan of every pixel on the GUI thread and draws without
    // blending.
    if (isOpaque(image)) image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}
