/*
 * Pins down the colour helpers on packed 0xRRGGBB integers: conversion to and from HSV, brightness
 * scaling and the random colour. Hue is in degrees, saturation and value run from 0 to 1. Channels
 * are cut to whole numbers, not rounded, so half of 255 gives 127, or 0x7F. The round trip
 * therefore allows each channel to be off by 1.
 */
#include <gtest/gtest.h>

#include "program/Color.h"

namespace {

struct BrightnessCase {
    int rgb;
    double scale;
    int expected;
};

TEST(Color, ScaleBrightnessKeepsHueAndSaturation) {
    const BrightnessCase cases[] = {
        {0x73BE6A, 0.92, 0x69AE61},  // a Control menu slot
        {0x7F7F7F, 0.5, 0x3F3F3F},   // grey stays grey
        {0x000000, 2.0, 0x000000},
        {0xFFFFFF, 1.5, 0xFFFFFF},   // value clamps at 1
        {0xFF0000, 0.5, 0x7F0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color::scaleBrightness(c.rgb, c.scale), c.expected) << std::hex << c.rgb << " x " << c.scale;
}

TEST(Color, HsvOfGreyHasNoHue) {
    const auto hsv = Color::rgb2hsv(0x7F7F7F);
    EXPECT_EQ(hsv[0], 0);
    EXPECT_EQ(hsv[1], 0);
    EXPECT_NEAR(hsv[2], 127 / 255.0, 1e-12);
}

TEST(Color, FromHsvSectorsAndHueWrap) {
    struct Case {
        double h, s, v;
        int expected;
    };
    // Hue wraps by full turns, so -120 acts as 240, blue. A value of -1 counts as 0 and gives
    // black whatever the saturation.
    const Case cases[] = {
        {0, 1, 1, 0xFF0000},   {60, 1, 1, 0xFFFF00},  {120, 1, 1, 0x00FF00}, {180, 1, 1, 0x00FFFF},
        {240, 1, 1, 0x0000FF}, {300, 1, 1, 0xFF00FF}, {360, 1, 1, 0xFF0000}, {-120, 1, 1, 0x0000FF},
        {30, 2, -1, 0x000000}, {0, 0, 0.5, 0x7F7F7F},
    };
    for (const auto& c : cases) EXPECT_EQ(Color::fromHSV(c.h, c.s, c.v), c.expected) << c.h << "," << c.s << "," << c.v;
}

TEST(Color, RoundTripThroughHsv) {
    for (int rgb : {0xF6AA4F, 0xDFCA57, 0x4B9FCE, 0x666697, 0x632D99}) {
        const auto hsv = Color::rgb2hsv(rgb);
        const int back = Color::fromHSV(hsv[0], hsv[1], hsv[2]);
        for (int shift : {0, 8, 16}) EXPECT_NEAR((back >> shift) & 255, (rgb >> shift) & 255, 1) << std::hex << rgb;
    }
}

TEST(Color, RandomStaysInItsRange) {
    for (int i = 0; i < 200; ++i) {
        const auto hsv = Color::rgb2hsv(Color::random());
        EXPECT_GE(hsv[1], 0.69);
        EXPECT_GE(hsv[2], 0.59);
    }
}

}  // namespace
