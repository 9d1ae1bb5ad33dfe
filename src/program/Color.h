#pragma once
// Colour conversions of blocks and slots. Colours are 24-bit RGB integers (red in bits 16-23).
// Slots are their block's colour made darker, so the conversions go through HSV.

#include <array>

class Color {
public:
    // h in degrees (any value, reduced into [0, 360)), s and v clamped to [0, 1].
    static int fromHSV(double h, double s, double v);
    // (hue in degrees, saturation, value)
    static std::array<double, 3> rgb2hsv(int rgb);
    static int scaleBrightness(int rgb, double scale);
    // A saturated, fairly bright colour from the app's random engine.
    static int random();
};
