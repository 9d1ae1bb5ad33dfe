/*
 * Converts packed RGB to hue, saturation and value and back, so that a colour can be darkened
 * without shifting its hue. scaleBrightness goes through both conversions, while random builds its
 * colour from HSV directly.
 */
#include "program/Color.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

int Color::fromHSV(double h, double s, double v) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    const double sector = h / 60.0;
    const int i = int(std::floor(sector));
    const double f = sector - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (i) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    // Rounds down, so 0.5 gives 127 and only a full 1.0 gives 255.
    auto channel = [](double c) { return std::clamp(int(std::floor(255 * c)), 0, 255); };
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

std::array<double, 3> Color::rgb2hsv(int rgb) {
    const double r = ((rgb >> 16) & 255) / 255.0;
    const double g = ((rgb >> 8) & 255) / 255.0;
    const double b = (rgb & 255) / 255.0;
    const double mn = std::min({r, g, b});
    const double mx = std::max({r, g, b});
    // Greys have no hue and get 0. Leaving here also keeps the divisions below from dividing by
    // zero, for black too.
    if (mn == mx) return {0, 0, mx};
    double d, k;
    if (r == mn) {
        d = g - b;
        k = 3;
    } else if (g == mn) {
        d = b - r;
        k = 5;
    } else {
        d = r - g;
        k = 1;
    }
    // k is the sector opposite the smallest channel. Pure red has g smallest: d = -1 and k = 5
    // give 6 * 60 = 360, which fmod folds to 0.
    const double hue = std::fmod((k - d / (mx - mn)) * 60, 360.0);
    return {hue, (mx - mn) / mx, mx};
}

int Color::scaleBrightness(int rgb, double scale) {
    const auto hsv = rgb2hsv(rgb);
    return fromHSV(hsv[0], hsv[1], std::clamp(hsv[2] * scale, 0.0, 1.0));
}

int Color::random() {
    QRandomGenerator* gen = QRandomGenerator::global();
    return fromHSV(gen->bounded(360.0), 0.7 + gen->bounded(0.3), 0.6 + gen->bounded(0.4));
}
