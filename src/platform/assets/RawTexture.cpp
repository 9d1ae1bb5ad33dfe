/*
 * Packs an image into a small header followed by premultiplied 32-bit pixels in little-endian
 * order, and unpacks such bytes without an image codec. encode writes the magic, version and
 * byte-order flag, then width and height, then the rows without gaps. decode reads the same layout
 * back and returns a null image for bytes that fail a check.
 */
#include "platform/assets/RawTexture.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr char kMagic[4] = {'B', 'R', 'T', 'X'};
constexpr char kVersion = 1;
constexpr char kLittleEndian = 1;
}  // namespace

bool RawTexture::isRawTexture(const QByteArray& bytes) {
    return bytes.size() >= kHeaderSize && std::memcmp(bytes.constData(), kMagic, 4) == 0;
}

QByteArray RawTexture::encode(const QImage& source) {
    // A null source has width and height 0, so the result is the bare header, which decode turns
    // down.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const quint32 w = quint32(image.width()), h = quint32(image.height());
    QByteArray out(kHeaderSize + qsizetype(w) * h * 4, '\0');
    char* p = out.data();
    std::memcpy(p, kMagic, 4);
    p[4] = kVersion;
    p[5] = kLittleEndian;
    qToLittleEndian(w, p + 8);
    qToLittleEndian(h, p + 12);
    quint32* pixels = reinterpret_cast<quint32*>(p + kHeaderSize);
    for (quint32 y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(int(y)));
        for (quint32 x = 0; x < w; ++x) qToLittleEndian(row[x], pixels + y * w + x);
    }
    return out;
}

QImage RawTexture::decode(const QByteArray& bytes) {
    if (!isRawTexture(bytes)) return {};
    char header[kHeaderSize];
    std::memcpy(header, bytes.constData(), kHeaderSize);
    if (header[4] != kVersion || header[5] != kLittleEndian) return {};
    const quint32 w = qFromLittleEndian<quint32>(header + 8);
    const quint32 h = qFromLittleEndian<quint32>(header + 12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return {};
    // The length must match exactly: a 2 by 3 texture needs the header plus 24 bytes. w is widened
    // first, so the product is taken in qsizetype rather than quint32.
    if (bytes.size() != kHeaderSize + qsizetype(w) * h * 4) return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    const char* pixels = bytes.constData() + kHeaderSize;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        for (quint32 y = 0; y < h; ++y) std::memcpy(image.scanLine(int(y)), pixels + qsizetype(y) * w * 4, w * 4);
    } else {
        for (quint32 y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(int(y)));
            for (quint32 x = 0; x < w; ++x) row[x] = qFromLittleEndian<quint32>(pixels + (qsizetype(y) * w + x) * 4);
        }
    }
    return image;
}
