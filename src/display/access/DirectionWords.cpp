#include "display/access/DirectionWords.h"

#include <array>

#include "text/Translator.h"

QString DirectionWords::of(int angle, bool away) {
    if (!away) return Translator::map(QStringLiteral("Centre"));
    // Eight sectors of 45 degrees, the first centred on "right", going clockwise on the screen.
    static const std::array<const char*, 8> kWords = {"Right", "Down right", "Down", "Down left",
                                                      "Left",  "Up left",    "Up",   "Up right"};
    const int normal = ((angle % 360) + 360) % 360;
    const int sector = ((normal + 22) / 45) % 8;
    return Translator::map(QString::fromLatin1(kWords[size_t(sector)]));
}
