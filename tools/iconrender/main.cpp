// Renders the app's SVG icon to square PNG files, one per size, laid out as an icon theme:
//   iconrender <icon.svg> <theme-dir> <size>...   writes <theme-dir>/<size>x<size>/apps/<name>.png
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

#include "base/RuntimeFolder.h"

int main(int argc, char** argv) {
    RuntimeFolder::ensure();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program's own name counts as the first entry, so an icon, a folder and one size make
    // four.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: iconrender <icon.svg> <theme-dir> <size>...\n");
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // Only the last suffix is cut: "a.b.svg" gives "a.b".
    const QString name = QFileInfo(args[1]).completeBaseName();
    for (const QString& arg : args.mid(3)) {
        bool ok = false;
        const int size = arg.toInt(&ok);
        // Sizes are handled one by one, so the pictures written before a bad size stay.
        if (!ok || size <= 0) {
            std::fprintf(stderr, "iconrender: bad size %s\n", qPrintable(arg));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and whatever the icon leaves unpainted would show
        // them.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter, QRectF(0, 0, size, size));
        // Ends the painting before the image is saved.
        painter.end();
        // The size fills both %2 places: 48 gives "48x48/apps" under the theme folder.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "iconrender: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
