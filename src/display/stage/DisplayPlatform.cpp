#include "display/stage/DisplayPlatform.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

double DisplayPlatform::screenDpi() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->physicalDotsPerInch() : 160.0;
}

QSize DisplayPlatform::screenPixels() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->size() * s->devicePixelRatio() : QSize(1334, 750);
}

bool DisplayPlatform::registerFont(const QString& file, const QString& family) {
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return false;
    QFont::insertSubstitution(family, families.first());
    return true;
}
