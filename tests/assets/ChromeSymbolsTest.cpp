// The symbols of the chrome and the cards, as the screens build them from the installed sheet:
// the names, child names and frame labels the menus, the overlay and the remotes rely on, and
// that every one of them shows a picture rather than an empty object.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "support/AppTest.h"
#include "display/assets/AssetManager.h"
#include "display/assets/AssetSheet.h"
#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/Globals.h"

namespace {
// Each name is joined to a symbol prefix, so "Robot" + "Tarvik" asks the sheet for "RobotTarvik",
// and it also serves as a frame label on the function cards. A spelling that differs from the
// sheet's breaks both lookups.
const QStringList kModels = {"Tarvik", "Wendal", "Pimlo", "Gosmer", "Quillet"};

// The fixture looks at the sheet from two sides: sheet_ builds real nodes and resolves textures,
// while symbols_ keeps the raw JSON, from which the tests read what a symbol declares, such as a
// button's looks or a panel's grid.
class ChromeSymbolsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        sheet_ = Globals::GetSwf("UI");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests can use
        // sheet_ without checking it again.
        ASSERT_TRUE(sheet_->isValid());
        // Qt's JSON calls give empty objects for input that does not parse or has no "symbols"
        // key, so a bad description leaves symbols_ empty and shows up later as failed
        // expectations.
        symbols_ = QJsonDocument::fromJson(Globals::ASSET->getByteArray("UI")).object().value("symbols").toObject();
    }

    void TearDown() override {
        // The nodes have to go before the app is torn down. Left to the member's destructor, they
        // would outlive AppTest::TearDown(), because the fixture object is destroyed after it.
        built_.clear();
        AppTest::TearDown();
    }

    // An unknown symbol gives an empty object, and reading a look from that gives an empty string.
    QJsonObject spec(const QString& symbol) const { return symbols_.value(symbol).toObject(); }

    // Builds the symbol and keeps it until the test ends.
    template <class T>
    T* keep(T* node) {
        // Ownership passes to built_ here. The returned pointer is only borrowed: a test must not
        // delete it, nor use it once TearDown() has cleared the list.
        built_.emplace_back(node);
        return node;
    }

    // Whether the node or one of its visible descendants draws a picture of the sheet.
    static bool showsPicture(const Node* node) {
        // A hidden node ends the search for its whole subtree, so a picture below an invisible
        // parent does not count.
        if (!node->isVisible()) return false;
        // An image is judged by its own texture alone; its children are not searched, even when
        // the texture is null.
        if (auto* img = qobject_cast<const Image*>(node)) return !img->texture().isNull();
        for (const Node* child : node->children())
            if (showsPicture(child)) return true;
        return false;
    }

    AssetSheet* sheet_ = nullptr;
    QJsonObject symbols_;
    std::vector<std::unique_ptr<Node>> built_;
};

TEST_F(ChromeSymbolsTest, EveryRobotHasABigPictureAndAnIcon) {
    for (const QString& m : kModels) {
        SCOPED_TRACE(qPrintable(m));
        // Both textures are asserted before they are measured, since sizes of null textures would
        // say nothing about the drawings. For an icon 60 wide, the big picture has to be wider
        // than 120.
        Image* big = keep(sheet_->buildImage("Robot" + m));
        Image* icon = keep(sheet_->buildImage("RobotIcon" + m));
        ASSERT_FALSE(big->texture().isNull());
        ASSERT_FALSE(icon->texture().isNull());
        // The card picture is drawn well above icon size, the icon stays small enough for a title.
        EXPECT_GT(big->texture().size().width(), 2 * icon->texture().size().width());
        EXPECT_LE(icon->texture().size().height(), 64);
    }
}

TEST_F(ChromeSymbolsTest, MenuCardsCarryPictureAndLabelInsideTheCard) {
    for (const QString& m : kModels) {
        SCOPED_TRACE(qPrintable(m));
        Node* card = keep(sheet_->buildSprite("MenuCard" + m));
        Node* picture = card->getChildByName("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(showsPicture(picture));
        auto* label = qobject_cast<TextField*>(card->getChildByName("label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->format().bold);
        EXPECT_TRUE(card->bounds().contains(label->bounds()));
        EXPECT_TRUE(card->bounds().contains(picture->bounds()));
        EXPECT_GE(label->boundingRect().width(), 150) << "a long translated name needs a wide field";
    }
}

TEST_F(ChromeSymbolsTest, FunctionCardsShowAFramePerModelTheyServe) {
    struct Case {
        const char* card;
        QStringList models;
    };
    // The program card is checked for three of the five models only; the other two cards must
    // serve every model in kModels.
    const Case cases[] = {
        {"FunCardRemote", kModels},
        {"FunCardProgram", {"Tarvik", "Pimlo", "Quillet"}},
        {"FunCardDiy", kModels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        Node* card = keep(sheet_->buildSprite(c.card));
        ASSERT_NE(qobject_cast<TextField*>(card->getChildByName("label")), nullptr);
        auto* mc = qobject_cast<MovieClip*>(card->getChildByName("mc"));
        ASSERT_NE(mc, nullptr);
        for (const QString& m : c.models) {
            SCOPED_TRACE(qPrintable(m));
            // The index is looked up before the jump, so a missing label fails with its own
            // message. After the jump by name, currentFrame() must equal this index, which shows
            // that both ways of using the label lead to the same frame.
            const int frame = mc->frameOfLabel(m);
            ASSERT_GE(frame, 0) << "no frame labelled with the model's name";
            mc->gotoAndStop(m);
            EXPECT_EQ(mc->currentFrame(), frame);
            EXPECT_TRUE(showsPicture(mc));
        }
    }
}

TEST_F(ChromeSymbolsTest, ButtonsHaveAnUpAndADownLook) {
    for (const char* name : {"BackButton", "HelpButton", "CloseButton", "ListButton", "RefreshButton",
                             "LanguageButton", "CloseListButton"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sheet_->kindOf(name), "button");
        // The looks are read from the description, where "up" and "down" hold texture names. The
        // built button is then checked only for showing a picture at all.
        for (const char* look : {"up", "down"})
            EXPECT_FALSE(sheet_->texture(spec(name).value(look).toString()).isNull()) << look;
        Button* b = keep(sheet_->buildButton(name));
        EXPECT_TRUE(showsPicture(b));
    }
}

TEST_F(ChromeSymbolsTest, LanguageButtonIsAToggleWithItsOwnSelectedLook) {
    Button* b = keep(sheet_->buildButton("LanguageButton"));
    EXPECT_TRUE(b->isToggle());
    // The pictures are turned into QImage because its comparison goes by content, so two
    // differently named textures with the same pixels would still count as equal.
    const QImage up = sheet_->texture(spec("LanguageButton").value("up").toString()).pixmap().toImage();
    const QImage selected = sheet_->texture(spec("LanguageButton").value("selected").toString()).pixmap().toImage();
    // Without this check a missing selected picture would differ from the up look and let the
    // comparison below pass.
    ASSERT_FALSE(selected.isNull());
    EXPECT_NE(up, selected);
}

TEST_F(ChromeSymbolsTest, ConnectClipFitsTheTitleBarWithTwoDifferentFrames) {
    MovieClip* clip = keep(sheet_->buildClip("ConnectClip"));
    ASSERT_EQ(clip->totalFrames(), 2);
    QImage looks[2];
    for (int f = 0; f < 2; ++f) {
        clip->gotoAndStop(f);
        ASSERT_TRUE(showsPicture(clip));
        EXPECT_LE(clip->bounds().height(), 50) << "the title bar is 50 units high";
        // This relies on the clip having one child per frame, in frame order, each of them
        // directly an Image. The cast result is not tested, so a frame built as a container would
        // crash here.
        looks[f] = qobject_cast<Image*>(clip->children().at(f))->texture().pixmap().toImage();
    }
    EXPECT_NE(looks[0], looks[1]);
}

TEST_F(ChromeSymbolsTest, ScanAnimationLoopsThroughMovingFramesAndStartsOnAStill) {
    // Size and picture are taken with the clip stopped on frame 0. The tolerances allow a width
    // from 180 to 220 and a height from 100 to 140.
    MovieClip* clip = keep(sheet_->buildClip("ScanAnimation"));
    ASSERT_GE(clip->totalFrames(), 12);
    clip->gotoAndStop(0);
    EXPECT_TRUE(showsPicture(clip));
    const QSizeF size = clip->bounds().size();
    EXPECT_NEAR(size.width(), 200, 20);
    EXPECT_NEAR(size.height(), 120, 20);
    // Some frame in the loop must differ from the first, or the search would look frozen.
    auto wavesOf = [&](int f) {
        Node* frame = clip->children().at(f);
        return qobject_cast<Image*>(frame->children().at(0))->texture().pixmap().toImage();
    };
    bool moves = false;
    // The search starts at 1, as frame 0 always equals itself, and stops at the first frame that
    // differs, so the remaining frames are not converted.
    for (int f = 1; f < clip->totalFrames() && !moves; ++f) moves = wavesOf(f) != wavesOf(0);
    EXPECT_TRUE(moves);
}

TEST_F(ChromeSymbolsTest, PanelGridsLeaveAStretchableCentre) {
    for (const char* name : {"PanelBackground", "PanelTitleBar"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(sheet_->kindOf(name), "s9");
        const QSizeF size = sheet_->texture(spec(name).value("image").toString()).size();
        ASSERT_FALSE(size.isEmpty());
        const QJsonArray g = spec(name).value("grid").toArray();
        ASSERT_EQ(g.size(), 4);
        // The four numbers are read as x, y, width and height, not as two corners. A grid of 22,
        // 22, 10, 10 would therefore span 22 to 32 in both directions and need a picture of at
        // least 32 by 32.
        const QRectF grid(g[0].toDouble(), g[1].toDouble(), g[2].toDouble(), g[3].toDouble());
        // The rounded corners stay outside the centre, and the centre lies inside the picture, so
        // the panel stretches to any column without bending its corners.
        EXPECT_GT(grid.width(), 0);
        EXPECT_GT(grid.height(), 0);
        EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(grid));
        EXPECT_GE(grid.left(), 22);
    }
}
}  // namespace
