#pragma once
// Loads folders and files of the install directory in the background of the frame loop and
// keeps them by name: description files as byte assets, pictures as textures of the manager's
// scale factor. Each frame reads files for a few milliseconds and reports the fraction done;
// the last report is exactly 1. A picture's file is only noted when loading: asking for its
// texture reads its size, and its pixels are read and decoded when the texture is first drawn,
// and again after every node showing it let go of them (see PictureSource). The build leaves
// the sheet's pictures as raw textures, which cost a fast decompression, not a PNG decode.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/FrameClock.h"
#include "display/stage/Texture.h"

class AssetManager {
public:
    explicit AssetManager(qreal scaleFactor);
    ~AssetManager();

    qreal scaleFactor() const { return scaleFactor_; }

    void enqueue(const QString& path);
    // A queued folder whose files someone else lists (on a worker, say): loading asks `files`
    // for them instead of reading the folder.
    void setListing(const QString& folder, std::function<QStringList()> files);
    // The files under `folder`, in every subfolder, sorted.
    static QStringList listFolder(const QString& folder);
    const QStringList& queue() const { return queue_; }
    // Loads the queue; `progress` gets fractions 0..1, the last being exactly 1.
    void loadQueue(std::function<void(double)> progress);
    bool isLoading() const { return tick_ != 0; }

    bool hasByteArray(const QString& name) const { return bytes_.contains(name); }
    QByteArray getByteArray(const QString& name) const { return bytes_.value(name); }
    // A picture's texture; `described` is its size in pixels where a sheet's description says,
    // which spares reading the file's header.
    Texture getTexture(const QString& name, QSize described = QSize());
    // Whether the picture's pixels are decoded now, and how many bytes all decoded pictures take.
    bool isDecoded(const QString& name) const;
    qint64 decodedBytes() const;

    // How many milliseconds of reading one frame may take.
    static constexpr int kFrameBudgetMs = 8;
    // Tests: each frame reads exactly `files` files (0: the time budget decides), so loading
    // takes the same frames on every machine.
    void setFilesPerStep(int files) { filesPerStep_ = files; }

private:
    void step();
    void loadFile(const QString& path);

    qreal scaleFactor_;
    QStringList queue_;
    QStringList files_;
    QHash<QString, std::function<QStringList()>> listings_;
    int done_ = 0;
    int filesPerStep_ = 0;
    std::function<void(double)> progress_;
    FrameClock::Id tick_ = 0;
    QHash<QString, QByteArray> bytes_;
    // The picture files by name, and the sources of the ones asked for.
    QHash<QString, QString> pictures_;
    QHash<QString, std::shared_ptr<PictureSource>> sources_;
};
