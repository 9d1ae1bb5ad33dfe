#pragma once
// Where a texture's pixels come from. Its size is known without its pixels; the pixels are
// decoded when something first draws or reads them, and live as long as someone holds the
// decoded picture (the nodes that show it). When the last holder lets go, the pixels and every
// scaled copy made of them go too, and the next use decodes them again. A source made from a
// pixmap (the splash, tests) holds its pixels itself and never lets go.
//
// Pixels about to be shown can be decoded ahead on worker threads, side by side, while the GUI
// thread does the rest of the frame; the next use takes them, waiting if they are not done (and
// doing the GUI thread's WaitingWork meanwhile).

#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>

class QThreadPool;

class PictureSource {
public:
    // The decoded pixels, and the keys of the scaled copies made of them in the pixmap cache,
    // which go with them.
    struct Decoded {
        QPixmap pixmap;
        mutable QStringList cachedCopies;
        ~Decoded();
    };
    using Pixels = std::shared_ptr<const Decoded>;
    using Decoder = std::function<QImage()>;

    // Pixels of `size` that `decode` makes on demand.
    PictureSource(QSize size, Decoder decode);
    // Pixels decoded already, held for good.
    explicit PictureSource(QPixmap pixmap);

    QSize size() const { return size_; }
    // The decoded pixels: the ones someone holds, or a fresh decode.
    Pixels pixels();
    // Starts decoding on `pool`, unless the pixels are held or on their way already. The decoder
    // then runs on a worker thread.
    void prefetch(QThreadPool& pool);
    bool isDecoded() const { return !live_.expired(); }
    // How often the pixels were decoded.
    int decodes() const { return decodes_; }

private:
    QSize size_;
    Decoder decode_;
    std::weak_ptr<const Decoded> live_;
    Pixels kept_;
    std::future<QImage> ahead_;  // a decode started by prefetch(), not taken yet
    int decodes_ = 0;
};
