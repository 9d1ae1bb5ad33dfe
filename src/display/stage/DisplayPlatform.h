#pragma once
// The mobile runtime's display facts, as this desktop build finds them: the screen's density and
// size, and the registration of a font file.

#include <QSize>
#include <QString>

class DisplayPlatform {
public:
    // The primary screen's physical dots per inch (160 without a screen).
    static double screenDpi();
    // The primary screen's size in device pixels (1334 x 750 without a screen).
    static QSize screenPixels();

    // Registers a font file and makes `family` an alias of the face it holds.
    static bool registerFont(const QString& file, const QString& family);
};
