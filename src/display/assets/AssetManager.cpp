/*
 * Expands a queue of paths into a flat file list, then works through it in frame callbacks.
 * Loading stores the contents of data files but only the paths of pictures. The first request for
 * a picture's texture creates a shared source that knows the size and can decode the pixels later;
 * further requests reuse it. A picture can therefore be requested only after its file has been
 * reached by the loading steps.
 */
#include "display/assets/AssetManager.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "display/assets/RawTexture.h"

AssetManager::AssetManager(qreal scaleFactor) : scaleFactor_(scaleFactor) {}

AssetManager::~AssetManager() {
    // The frame callback captures this object, so it must not outlive it.
    if (tick_) FrameClock::shared().cancel(tick_);
}

void AssetManager::enqueue(const QString& path) { queue_ << path; }

void AssetManager::setListing(const QString& folder, std::function<QStringList()> files) {
    // The folder must be spelled exactly as it was queued, because loadQueue looks it up by that
    // string.
    listings_.insert(folder, std::move(files));
}

QStringList AssetManager::listFolder(const QString& folder) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    QStringList found;
    while (it.hasNext()) found << it.next();
    // Directory iteration has no fixed order; sorting makes it predictable which of two files with
    // the same base name is loaded last and so wins.
    found.sort();
    return found;
}

void AssetManager::loadQueue(std::function<void(double)> progress) {
    progress_ = std::move(progress);
    files_.clear();
    done_ = 0;
    for (const QString& path : std::as_const(queue_)) {
        if (const auto listing = listings_.constFind(path); listing != listings_.constEnd()) files_ << (*listing)();
        else if (QFileInfo(path).isDir()) files_ << listFolder(path);
        else files_ << path;
    }
    // Listings serve one load only, while the queue itself is kept.
    listings_.clear();
    // Cancelling a load still under way leaves a single callback stepping through the new list.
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
        // The callback is removed before the last report, so isLoading() is already false when the
        // listener hears 1.
        FrameClock::shared().cancel(tick_);
        tick_ = 0;
    }
    // With 3 of 12 files done this gives 0.25. An empty list counts as finished, which avoids
    // dividing zero by zero.
    const double fraction = finished ? 1.0 : double(done_) / double(files_.size());
    if (progress_) {
        // The listener may start another load and so replace progress_; the copy keeps the running
        // function alive.
        auto report = progress_;
        report(fraction);
    }
}

void AssetManager::loadFile(const QString& path) {
    const QFileInfo info(path);
    // Only the last suffix is dropped: "a.b.png" is stored as "a.b". Pictures and data files have
    // separate tables, so they may share a base name.
    const QString name = info.completeBaseName();
    const QString ext = info.suffix().toLower();
    if (ext == "tex" || ext == "png" || ext == "jpg" || ext == "jpeg") {
        pictures_.insert(name, path);
        // Drops a source made from an earlier file of this name, so the next request uses the new
        // path.
        sources_.remove(name);
        return;
    }
    QFile f(path);
    // A file that cannot be opened leaves no entry, yet still counts towards progress.
    if (f.open(QIODevice::ReadOnly)) bytes_.insert(name, f.readAll());
}

namespace {
QByteArray readAll(const QString& path, qint64 most = -1) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return most < 0 ? f.readAll() : f.read(most);
}

// The picture's size without its pixels, and how to decode them.
std::shared_ptr<PictureSource> sourceOf(const QString& path, QSize described) {
    if (path.endsWith(QLatin1String(".tex"), Qt::CaseInsensitive)) {
        // Only raw textures use the described size; the other formats read theirs from the file.
        // An empty size from the header means no source.
        const QSize size = described.isEmpty() ? RawTexture::sizeOf(readAll(path, RawTexture::kHeaderSize)) : described;
        if (size.isEmpty()) return nullptr;
        return std::make_shared<PictureSource>(size, [path] { return RawTexture::decode(readAll(path)); });
    }
    const QSize size = QImageReader(path).size();
    if (size.isEmpty()) return nullptr;
    return std::make_shared<PictureSource>(size, [path] { return QImage(path); });
}
}  // namespace

Texture AssetManager::getTexture(const QString& name, QSize described) {
    auto it = sources_.find(name);
    if (it == sources_.end()) {
        const auto path = pictures_.constFind(name);
        if (path == pictures_.constEnd()) return {};
        auto source = sourceOf(*path, described);
        // The failure is not remembered, so a later request tries the file again.
        if (!source) return {};
        it = sources_.insert(name, std::move(source));
    }
    return Texture{*it, scaleFactor_};
}

bool AssetManager::isDecoded(const QString& name) const {
    const auto it = sources_.constFind(name);
    return it != sources_.constEnd() && (*it)->isDecoded();
}

qint64 AssetManager::decodedBytes() const {
    qint64 bytes = 0;
    for (const auto& source : sources_)
        if (source->isDecoded()) bytes += qint64(source->size().width()) * source->size().height() * 4;
    return bytes;
}
