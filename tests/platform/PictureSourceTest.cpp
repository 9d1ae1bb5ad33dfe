// A picture's pixels are decoded once for all who show it, go with the last of them (the scaled
// copies in the pixmap cache too), and a stage lets the nodes that cannot be seen drop theirs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionGraphicsItem>

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/Stage.h"
#include "display/stage/WaitingWork.h"

namespace {
// The source counts its decodes through the caller's int, so that int must live as long as a
// decode can still happen. The size is handed over apart from the decoder, which is what lets a
// test ask for it while the count is still 0.
std::shared_ptr<PictureSource> counted(int* decodes, QSize size = QSize(40, 30)) {
    return std::make_shared<PictureSource>(size, [decodes, size] {
        ++*decodes;
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::red);
        return img;
    });
}

// Calls the node's paint directly, without a view, so the test picks the moment at which a node
// fetches its pixels. The scale becomes the painter's transform: at 1.5 a 40x30 picture of texture
// scale 1 covers 60x45 device pixels.
void paint(Node& node, qreal scale = 1) {
    QImage canvas(200, 200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.scale(scale, scale);
    QStyleOptionGraphicsItem option;
    node.paint(&p, &option, nullptr);
}
}  // namespace

TEST(PictureSourceTest, SizeNeedsNoDecodeAndOneDecodeServesEveryoneShowingIt) {
    int decodes = 0;
    const Texture texture(counted(&decodes), 2);
    Image a(texture), b(texture);
    // 40x30 pixels at texture scale 2 make 20x15 stage units.
    EXPECT_EQ(a.boundingRect().size(), QSizeF(20, 15));
    EXPECT_EQ(decodes, 0);
    paint(a);
    paint(b);
    paint(a);
    EXPECT_EQ(decodes, 1);
    EXPECT_TRUE(texture.source->isDecoded());
}

TEST(PictureSourceTest, PixelsGoWithTheirLastHolderAndComeBackOnTheNextPaint) {
    int decodes = 0;
    const Texture texture(counted(&decodes), 1);
    Image a(texture);
    Scale9Image b(texture, QRectF(10, 10, 20, 10));
    paint(a);
    paint(b);
    a.releasePictures();
    EXPECT_TRUE(texture.source->isDecoded());
    b.releasePictures();
    // With b's release the last holder is gone. Its next paint has to decode again, which brings
    // the count to 2.
    EXPECT_FALSE(texture.source->isDecoded());
    paint(b);
    EXPECT_EQ(decodes, 2);
}

TEST(PictureSourceTest, ScaledCopiesLeaveThePixmapCacheWithTheirPixels) {
    int decodes = 0;
    const Texture texture(counted(&decodes), 1);
    Image image(texture);
    // Painted twice at the same scaled size, the scaled copy is made and kept.
    paint(image, 1.5);
    paint(image, 1.5);
    // This handle is a holder of its own: it keeps the pixels decoded after the image has released
    // them. Its cachedCopies lists the pixmap cache keys of the scaled copies made from them.
    PictureSource::Pixels pixels = texture.pixels();
    ASSERT_FALSE(pixels->cachedCopies.isEmpty());
    // Copied out, because the list belongs to the pixels and is needed after they are gone.
    const QStringList keys = pixels->cachedCopies;
    QPixmap found;
    // Finding the entry now is what gives the misses at the end a meaning.
    ASSERT_TRUE(QPixmapCache::find(keys.first(), &found));
    // Drops the test's own share of the cached copy, so the pixel handle is all it still holds.
    found = QPixmap();
    image.releasePictures();
    EXPECT_TRUE(texture.source->isDecoded());  // this test holds them still
    pixels.reset();
    EXPECT_FALSE(texture.source->isDecoded());
    for (const QString& key : keys) EXPECT_FALSE(QPixmapCache::find(key, &found)) << key.toStdString();
}

TEST(PictureSourceTest, APictureMadeFromAPixmapStaysDecoded) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    Image image(Texture(pixmap, 1));
    paint(image);
    image.releasePictures();
    EXPECT_TRUE(image.texture().source->isDecoded());
    // The count stays 0 although the picture was painted: the pixels came ready with the pixmap.
    EXPECT_EQ(image.texture().source->decodes(), 0);
}

TEST(PictureSourceTest, TheStageLetsOnlyTheNodesThatCannotBeSeenDropTheirPictures) {
    Stage stage(QSizeF(100, 100), 1);
    struct Case {
        const char* what;
        std::function<void(Node& parent, Image& image)> place;
        bool kept;
    };
    // The picture measures 40x30 on a 100x100 stage. At (-30, 90) it spans x -30 to 10 and y 90 to
    // 120, so a 10x10 corner shows; at (150, 10) nothing does. Under the 50x50 clip, x 60 starts
    // beyond the edge, while x 20 spans 20 to 60 and keeps a part inside.
    const Case cases[] = {
        {"on the stage", [](Node&, Image& i) { i.setXY(10, 10); }, true},
        {"partly on the stage", [](Node&, Image& i) { i.setXY(-30, 90); }, true},
        {"hidden", [](Node&, Image& i) { i.setVisible(false); }, false},
        {"under a hidden parent", [](Node& p, Image&) { p.setVisible(false); }, false},
        {"transparent", [](Node& p, Image&) { p.setAlpha(0); }, false},
        {"off the stage", [](Node&, Image& i) { i.setXY(150, 10); }, false},
        {"clipped away by its parent", [](Node& p, Image& i) {
             p.setClipRect(QRectF(0, 0, 50, 50));
             i.setXY(60, 10);
         }, false},
        {"inside its parent's clip", [](Node& p, Image& i) {
             p.setClipRect(QRectF(0, 0, 50, 50));
             i.setXY(20, 10);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int decodes = 0;
        auto* parent = new Node;
        auto* image = new Image(Texture(counted(&decodes), 1));
        parent->addChild(image);
        stage.appLayer()->addChild(parent);
        c.place(*parent, *image);
        // Painted directly even when hidden, so every case starts out holding its pixels and only
        // the release below can take them away.
        paint(*image);
        ASSERT_TRUE(image->texture().source->isDecoded());
        stage.releaseHiddenPictures();
        EXPECT_EQ(image->texture().source->isDecoded(), c.kept);
        // The stage outlives the cases, so each takes its parent off again and leaves the app
        // layer free for the next.
        parent->removeFromParent();
        delete parent;
    }
}

TEST(PictureSourceTest, TheStageDecodesAheadOnWorkersOnlyWhatCanBeSeen) {
    Stage stage(QSizeF(100, 100), 1);
    const struct {
        const char* what;
        std::function<void(Image& image)> place;
        bool ahead;
    } cases[] = {
        {"on the stage", [](Image& i) { i.setXY(10, 10); }, true},
        {"hidden", [](Image& i) { i.setVisible(false); }, false},
        {"off the stage", [](Image& i) { i.setXY(150, 10); }, false},
        {"holding its pixels already", [](Image& i) { paint(i); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Atomic, because the decoder may write these on a worker while the test's thread goes on.
        std::atomic<int> decodes = 0;
        std::atomic<bool> onWorker = false;
        // The decoder refers to locals of this pass, so a decode must have ended before the pass
        // does; the paint below, which needs the pixels, sees to that.
        auto source = std::make_shared<PictureSource>(QSize(4, 4), [&] {
            ++decodes;
            onWorker = QThread::currentThread() != qApp->thread();
            QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::green);
            return img;
        });
        auto* image = new Image(Texture(source, 1));
        stage.appLayer()->addChild(image);
        c.place(*image);
        // The last case paints while it is being placed, so it starts at 1 and nothing may be
        // added. The others start at 0 and get exactly one decode, from the prefetch or from the
        // paint.
        const int before = decodes;
        stage.prefetchShownPictures();
        stage.prefetchShownPictures();  // a decode on its way is not started again
        image->setVisible(true);
        // Where the prefetch started a decode, the paint takes its result. Otherwise it decodes
        // here on the test's own thread, which leaves onWorker false.
        paint(*image);
        EXPECT_EQ(onWorker, c.ahead);
        EXPECT_EQ(decodes - before, before ? 0 : 1);
        EXPECT_EQ(source->decodes(), 1);
        EXPECT_EQ(source->pixels()->pixmap.toImage().pixelColor(1, 1), QColor(Qt::green));
        image->removeFromParent();
        delete image;
    }
}

TEST(PictureSourceTest, AWaitForAPictureDoesTheWaitingWorkOnceItIsReady) {
    enum class Ready { Already, WhileDecoding, Never };
    const struct {
        const char* what;
        Ready ready;
    } cases[] = {
        {"work ready before the wait", Ready::Already},
        {"work made ready by another thread during the wait", Ready::WhileDecoding},
        {"work that never gets ready", Ready::Never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> ready = c.ready == Ready::Already;
        std::promise<void> workDone;
        std::future<void> workDoneSeen = workDone.get_future();
        bool releasedByWork = false;
        auto source = std::make_shared<PictureSource>(QSize(8, 8), [&] {
            if (c.ready == Ready::WhileDecoding) {
                // The flag goes up before the wake, so that a woken waiter finds the work ready
                // when it asks.
                ready = true;
                WaitingWork::wake();
            }
            // The decode ends when the GUI thread has done the work in its wait; a wait that
            // cannot do it lets the decode go on by itself. No test waits long: the timeout is a
            // safety net for a wait that does no work.
            if (c.ready != Ready::Never)
                releasedByWork = workDoneSeen.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
            QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::blue);
            return img;
        });
        int runs = 0;
        // The first function tells whether the work is ready, the second does it. It must run once
        // at most, since a second set_value on the same promise throws.
        WaitingWork::set([&] { return ready.load(); }, [&] {
            ++runs;
            workDone.set_value();
        });
        QThreadPool pool;
        source->prefetch(pool);
        Image image(Texture(source, 1));
        // The decode is already on the pool, so this paint waits for it, and the ready work is
        // done inside that wait. Without it the decoder and the paint would hold each other up
        // until the timeout.
        paint(image);
        // Comes before the checks because releasedByWork is a plain bool written on the worker;
        // once the pool is done, it can be read here.
        pool.waitForDone();
        EXPECT_EQ(runs, c.ready == Ready::Never ? 0 : 1);
        EXPECT_EQ(releasedByWork, c.ready != Ready::Never);
        EXPECT_TRUE(source->isDecoded());
        // Both functions refer to locals of this pass, so they are taken out before those go.
        WaitingWork::set({}, {});
    }
}
