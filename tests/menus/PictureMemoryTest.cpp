// Pictures are decoded when a screen first shows them and let go once nothing shown uses them:
// the cards off the screen, and every picture of a screen left behind. Coming back decodes
// them again.
#include <QCoreApplication>
#include <QGraphicsView>

#include "AppTest.h"
#include "CardTouches.h"
#include "app/Root.h"
#include "display/Globals.h"
#include "display/assets/AssetManager.h"
#include "display/stage/Stage.h"
#include "display/ui/PopUpManager.h"
#include "screens/menus/CardCarousel.h"
#include "screens/menus/Menu.h"

class PictureMemoryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        startApp();
        app().showView();
        paint();
    }
    // The window paints what it shows, as it does on the screen.
    void paint() {
        stepSeconds(0.5);
        QCoreApplication::processEvents();
        app().stage()->view()->viewport()->repaint();
    }
    static bool decoded(const char* picture) { return Globals::ASSET->isDecoded(QString::fromLatin1(picture)); }
    CardCarousel* carousel() { return qobject_cast<Menu*>(app().activeScene())->carousel(); }
};

TEST_F(PictureMemoryTest, HomeDecodesTheCardsOnTheScreenOnly) {
    // The first card and the edge of the second are on the screen; the other three are not.
    EXPECT_TRUE(decoded("MenuCardFaceTarvik"));
    EXPECT_TRUE(decoded("MenuCardFacePimlo"));
    for (const char* off : {"MenuCardFaceWendal", "MenuCardFaceGosmer", "MenuCardFaceQuillet", "RobotQuillet"})
        EXPECT_FALSE(decoded(off)) << off;
}

TEST_F(PictureMemoryTest, ScrollingToACardDecodesItAndLetsTheCardsScrolledAwayGo) {
    tapCardsUntilCentred(app(), carousel(), 4);
    paint();
    ASSERT_EQ(carousel()->currentPage(), 4);
    EXPECT_TRUE(decoded("MenuCardFaceQuillet"));
    EXPECT_TRUE(decoded("RobotQuillet"));
    EXPECT_FALSE(decoded("MenuCardFaceTarvik"));
    EXPECT_FALSE(decoded("RobotTarvik"));
    EXPECT_FALSE(decoded("MenuCardFacePimlo"));
}

TEST_F(PictureMemoryTest, AScreenLeftBehindTakesItsPicturesAlongAndComingBackDecodesThemAgain) {
    const qint64 atHome = Globals::ASSET->decodedBytes();
    ASSERT_TRUE(decoded("MenuCardFaceTarvik"));
    ASSERT_NE(app().openScene(Globals::tarvik, QStringLiteral("FunMenu")), nullptr);
    paint();
    EXPECT_FALSE(decoded("MenuCardFaceTarvik"));
    EXPECT_FALSE(decoded("RobotTarvik"));
    EXPECT_TRUE(decoded("FunCardFaceRemote"));
    PopUpManager::removeAllPopUps(true);  // the offer to connect, answered

    app().root()->showScene(QStringLiteral("Menu"), QStringLiteral("right"));
    paint();
    EXPECT_TRUE(decoded("MenuCardFaceTarvik"));
    EXPECT_FALSE(decoded("FunCardFaceRemote"));
    EXPECT_EQ(Globals::ASSET->decodedBytes(), atHome);
}
