/*
 * Checks the layout figures that ScreenSetup derives from a screen's pixel size, density and
 * system name, without needing a real screen. One table follows all the figures for a screen
 * together, and a second test varies the offered asset scales alone.
 */
#include <gtest/gtest.h>

#include "display/ScreenSetup.h"

namespace {
struct MetricsCase {
    const char* what;
    unsigned width, height;
    double dpi;
    const char* os;
    double scale, stageWidth, stageHeight, assetScale, globalsScale;
    bool notch;
    double viewWidth, viewHeight;
};

const MetricsCase kCases[] = {
    {"notched phone at 400 dpi", 2340, 1080, 400, "Android 13", 3, 780, 360, 2, 0.96, true, 2340, 1080},
    {"ratio below 1.25 keeps scale 1", 1334, 750, 199, "Android", 1, 1334, 750, 1, 2.0, false, 1334, 750},
    {"ratio exactly 1.25 gives 1.5", 1001, 600, 200, "Android", 1.5, 667, 400, 2, 400 / 375.0, false, 1000.5, 600},
    {"ratio exactly 1.75 gives 2", 1334, 750, 280, "Android", 2, 667, 375, 2, 1.0, false, 1334, 750},
    {"ratio 2.5 rounds up to 3", 1920, 1080, 400, "Android", 3, 640, 360, 2, 0.96, false, 1920, 1080},
    {"exactly 2:1 is not notched", 2000, 1000, 320, "Android", 2, 1000, 500, 2, 500 / 375.0, false, 2000, 1000},
    {"iPad density base is 130", 2048, 1536, 264, "iPadOS 16 (iPad)", 2, 1024, 768, 2, 768 / 375.0, false, 2048, 1536},
    {"same screen off an iPad", 2048, 1536, 264, "Android", 1.5, 1365, 1024, 2, 1024 / 375.0, false, 2047.5, 1536},
    {"iPad at 163 dpi takes 1.5", 1024, 768, 163, "iPad", 1.5, 682, 512, 2, 512 / 375.0, false, 1023, 768},
};
}  // namespace

TEST(ScreenSetupTest, MetricsFollowDensityAspectAndOfferedScales) {
    for (const MetricsCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const ScreenSetup s(c.width, c.height, {1, 2}, c.dpi, c.os);
        EXPECT_DOUBLE_EQ(s.scale(), c.scale);
        EXPECT_DOUBLE_EQ(s.stageWidth(), c.stageWidth);
        EXPECT_DOUBLE_EQ(s.stageHeight(), c.stageHeight);
        EXPECT_DOUBLE_EQ(s.assetScale(), c.assetScale);
        EXPECT_DOUBLE_EQ(s.GlobalsScale(), c.globalsScale);
        EXPECT_EQ(s.haveNotch(), c.notch);
        // A notch is assumed only when the width is more than twice the height, and then the two
        // sides get different margins.
        EXPECT_DOUBLE_EQ(s.safeLeft(), c.notch ? 44 : 0);
        EXPECT_DOUBLE_EQ(s.safeRight(), c.notch ? 34 : 0);
        EXPECT_EQ(s.viewPort(), QRectF(0, 0, c.viewWidth, c.viewHeight));
    }
}

TEST(ScreenSetupTest, AssetScaleIsSmallestOfferedNotBelowScaleElseLargest) {
    struct {
        std::vector<double> offered;
        double dpi;
        double expected;
    } cases[] = {
        {{1, 2}, 160, 1},    // scale 1
        {{1, 2}, 240, 2},    // scale 1.5
        {{2, 1}, 480, 2},    // scale 3: none reaches it, the largest wins
        {{1, 2, 4}, 480, 4}, // scale 3: 4 is the smallest not below
        {{}, 480, 1},        // nothing offered means [1]
    };
    for (const auto& c : cases) {
        // The pixel size stays fixed and only the density sets the scale, for example 480 / 160 =
        // 3. The order of the offered scales does not matter.
        const ScreenSetup s(1920, 1080, c.offered, c.dpi, "Android");
        EXPECT_DOUBLE_EQ(s.assetScale(), c.expected) << "dpi " << c.dpi;
    }
}
