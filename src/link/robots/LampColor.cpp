/*
 * Converts hexadecimal text to eight-bit channels and packs them back into integers or a name,
 * with a flag that keeps invalid text apart from black.
 */
#include "link/robots/LampColor.h"

#include <algorithm>
#include <cctype>

LampColor::LampColor(int red, int green, int blue, int alpha)
    : red_(std::clamp(red, 0, 255)), green_(std::clamp(green, 0, 255)), blue_(std::clamp(blue, 0, 255)),
      alpha_(std::clamp(alpha, 0, 255)) {}

LampColor LampColor::fromHex(const QString& hex) {
    LampColor invalid;
    invalid.valid_ = false;
    // toInt alone would accept a sign or a "0x" prefix in a field. Empty text passes this loop and
    // turns invalid by its size.
    for (const QChar c : hex)
        if (c.unicode() > 0x7f || !std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) return invalid;
    auto field = [&](int from, int digits) { return hex.mid(from, digits).toInt(nullptr, 16); };
    switch (hex.size()) {
    // Times 17 repeats the digit: 8 becomes 136, which is 0x88.
    case 3: return LampColor(field(0, 1) * 17, field(1, 1) * 17, field(2, 1) * 17);
    case 6: return LampColor(field(0, 2), field(2, 2), field(4, 2));
    case 8: return LampColor(field(2, 2), field(4, 2), field(6, 2), field(0, 2));
    case 9: return LampColor(field(0, 3) >> 4, field(3, 3) >> 4, field(6, 3) >> 4);
    case 12: return LampColor(field(0, 4) >> 8, field(4, 4) >> 8, field(8, 4) >> 8);
    default: return invalid;
    }
}

quint32 LampColor::argb() const {
    // Widened first, because 255 << 24 does not fit a signed int.
    return (quint32(alpha_) << 24) | (quint32(red_) << 16) | (quint32(green_) << 8) | quint32(blue_);
}

quint32 LampColor::rgb() const { return 0xff000000u | (argb() & 0xffffffu); }

QString LampColor::name() const {
    return QStringLiteral("#%1").arg(rgb() & 0xffffffu, 6, 16, QLatin1Char('0'));
}

bool LampColor::operator==(const LampColor& other) const {
    return valid_ == other.valid_ && argb() == other.argb();
}
