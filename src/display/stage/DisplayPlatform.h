#pragma once
// The mobile runtime's display facts, as this desktop build finds them: the screen's density and
// size.

#include <QSize>
#include <QString>

class DisplayPlatform {
public:
    // The primary screen's physical dots per inch (160 without a screen).
    static double screenDpi();
    // The primary screen's size in device pixels (1334 x 750 without a screen).
    static QSize screenPixels();
};
