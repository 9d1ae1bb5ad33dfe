#pragma once
// The colour of a virtual robot's lamp, as the commands set it: red, green and blue from 0 to
// 255 and an alpha (255 but for an "AARRGGBB" text). A plain value, so the robots and their
// world need no graphics library; the world view turns it into the painter's colour.

#include <QString>
#include <QtGlobal>

class LampColor {
public:
    // Black.
    LampColor() = default;
    // Each channel clamped into 0..255.
    LampColor(int red, int green, int blue, int alpha = 255);

    // The colour of a hexadecimal text without its '#': "RGB", "RRGGBB", "AARRGGBB",
    // "RRRGGGBBB" or "RRRRGGGGBBBB" (longer channels keep their top eight bits); an invalid
    // colour for any other text.
    static LampColor fromHex(const QString& hex);

    bool isValid() const { return valid_; }
    int red() const { return red_; }
    int green() const { return green_; }
    int blue() const { return blue_; }
    int alpha() const { return alpha_; }
    // 0xAARRGGBB.
    quint32 argb() const;
    // 0xFFRRGGBB: the colour without its alpha.
    quint32 rgb() const;
    // "#rrggbb", lower case.
    QString name() const;

    bool operator==(const LampColor& other) const;

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int alpha_ = 255;
    bool valid_ = true;
};
