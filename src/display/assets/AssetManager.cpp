#include "display/assets/AssetManager.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "display/assets/RawTexture.h"

AssetManager::AssetManager(qreal scaleFactor) : scaleFactor_(scaleFactor) {}

AssetManager::~AssetManager() {
    if (tick_) FrameClock::shared().cancel(tick_);
}

void AssetManager::enqueue(const QString& path) { queue_ << path; }

void AssetManager::loadQueue(std::function<void(double)> progress) {
    progress_ = std::move(progress);
    files_.clear();
    done_ = 0;
    for (const QString& path : std::as_const(queue_)) {
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            QStringList found;
            while (it.hasNext()) found << it.next();
            found.sort();
            files_ << found;
        } else {
            files_ << path;
        }
    }
    if (tick_) FrameClock::shared().cancel(tick_);
    tick_ = FrameClock::shared().onFrame([this] { step(); });
}

void AssetManager::step() {
    QElapsedTimer budget;
    budget.start();
    if (filesPerStep_ > 0) {
        for (int n = 0; n < filesPerStep_ && done_ < files_.size(); ++n) loadFile(files_[done_++]);
    } else {
        while (done_ < files_.size() && budget.elapsed() < kFrameBudgetMs) loadFile(files_[done_++]);
    }
    const bool finished = done_ >= files_.size();
    if (finished) {
        FrameClock::shared().cancel(tick_);
        tick_ = 0;
    }
    const double fraction = finished ? 1.0 : double(done_) / double(files_.size());
    if (progress_) {
        auto report = progress_;
        report(fraction);
    }
}

void AssetManager::loadFile(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.completeBaseName();
    const QString ext = info.suffix().toLower();
    if (ext == "tex") {
        auto file = std::make_shared<QFile>(path);
        if (!file->open(QIODevice::ReadOnly)) return;
        const uchar* data = file->map(0, file->size());
        if (!data) return;
        mapped_.insert(name, Mapped{file, data, file->size()});
        textures_.remove(name);
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    if (ext == "png" || ext == "jpg" || ext == "jpeg") {
        encoded_.insert(name, f.readAll());
        textures_.remove(name);
    } else {
        bytes_.insert(name, f.readAll());
    }
}

Texture AssetManager::getTexture(const QString& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return *it;
    QImage img;
    if (auto m = mapped_.find(name); m != mapped_.end()) {
        img = RawTexture::decode(QByteArray::fromRawData(reinterpret_cast<const char*>(m->data), m->size));
        mapped_.erase(m);  // closes and unmaps: the picture owns its pixels now
    } else if (auto enc = encoded_.find(name); enc != encoded_.end()) {
        img = QImage::fromData(*enc);
        encoded_.erase(enc);
    } else {
        return {};
    }
    Texture t{QPixmap::fromImage(std::move(img)), scaleFactor_};
    textures_.insert(name, t);
    return t;
}
