// Block icons come from the installed sheet at the display scale; other names have none, so the
// block shows them as words.
#include <memory>

#include "display/blocks/BlockView.h"
#include "program/Specs.h"
#include "display/stage/Image.h"
#include "display/Globals.h"
#include "support/AppTest.h"

class IconNamedTest : public AppTest {};

TEST_F(IconNamedTest, TheFourIconsArePicturesAtTheDisplayScale) {
    startApp(QSize(2048, 1536), 264);  // a tablet: the display scale is not 1
    ASSERT_NE(Globals::scale, 1.0);
    for (const char* name : {"greenFlag", "stop", "turnLeft", "turnRight"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Specs::hasIcon(name));
        std::unique_ptr<Image> icon(BlockView::IconNamed(name));
        ASSERT_NE(icon, nullptr);
        ASSERT_FALSE(icon->texture().isNull());
        EXPECT_EQ(icon->scaleX(), Globals::scale);
        EXPECT_EQ(icon->scaleY(), Globals::scale);
        // Small enough to stand in a line of block text.
        EXPECT_LE(icon->texture().size().height(), 24);
    }
}

TEST_F(IconNamedTest, OtherNamesHaveNoIcon) {
    startApp();
    for (const char* name : {"GreenFlag", "greenflag", "flag", "clicked", "", "turnleft"}) {
        EXPECT_FALSE(Specs::hasIcon(name)) << name;
        EXPECT_EQ(BlockView::IconNamed(name), nullptr) << name;
    }
}
