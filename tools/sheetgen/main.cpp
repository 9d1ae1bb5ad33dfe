// sheetgen SOURCE_DIR IMAGES_DIR: builds x1/UI and x2/UI (and x1, x2 logo.png) from the art.
#include <QGuiApplication>
#include <cstdio>

#include "SheetCompiler.h"
#include "base/RuntimeFolder.h"

int main(int argc, char** argv) {
    RuntimeFolder::ensure();
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sheetgen SOURCE_DIR IMAGES_DIR\n");
        return 2;
    }
    SheetCompiler compiler(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!compiler.run()) {
        for (const QString& e : compiler.errors()) std::fprintf(stderr, "sheetgen: %s\n", qPrintable(e));
        return 1;
    }
    return 0;
}
