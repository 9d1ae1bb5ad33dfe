#include "display/assets/SheetReader.h"

#include <QFile>

#include "display/assets/AssetManager.h"

SheetReader::SheetReader(QString name, QString folder)
    : name_(std::move(name)), folder_(std::move(folder)), files_(listed_.get_future().share()) {
    worker_ = std::thread([this, file = folder_ + QLatin1Char('/') + name_ + QStringLiteral(".json")] {
        // A new thread may be run first on its parent's processor: giving way at once lets the
        // GUI thread carry on while this one moves to an idle core.
        std::this_thread::yield();
        listed_.set_value(AssetManager::listFolder(folder_));
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) description_ = AssetSheet::describe(f.readAll());
    });
}

QStringList SheetReader::files() { return files_.get(); }

SheetReader::~SheetReader() { finish(); }

void SheetReader::finish() {
    if (worker_.joinable()) worker_.join();
}

std::optional<AssetSheet::Description> SheetReader::take() {
    finish();
    return std::exchange(description_, std::nullopt);
}
