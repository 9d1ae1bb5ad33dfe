#include "display/assets/SheetReader.h"

#include <QFile>

SheetReader::SheetReader(QString name, QString file) : name_(std::move(name)) {
    worker_ = std::thread([this, file = std::move(file)] {
        // A new thread may be run first on its parent's processor: giving way at once lets the
        // GUI thread carry on while this one moves to an idle core.
        std::this_thread::yield();
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) description_ = AssetSheet::describe(f.readAll());
    });
}

SheetReader::~SheetReader() { finish(); }

void SheetReader::finish() {
    if (worker_.joinable()) worker_.join();
}

std::optional<AssetSheet::Description> SheetReader::take() {
    finish();
    return std::exchange(description_, std::nullopt);
}
