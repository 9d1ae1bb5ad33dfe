/*
 * Reads the primary screen through Qt; the size is multiplied by the pixel ratio, so 1000 x 500 at
 * 2 gives 2000 x 1000.
 */
#include "display/stage/DisplayPlatform.h"

#include <QGuiApplication>
#include <QScreen>

double DisplayPlatform::screenDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->physicalDotsPerInch() : 160.0;
}

QSize DisplayPlatform::screenPixels() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() * s->devicePixelRatio() : QSize(1334, 750);
}
