// The font database read on a worker while the app starts: whoever asks the app's face waits
// for it and gets the answers the database gives, and the worker is gone when its owner is.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "display/stage/AppFace.h"
#include "display/stage/FontWarmUp.h"

TEST(FontWarmUpTest, TheFaceAfterAWarmUpIsTheOneTheDatabaseGives) {
    const struct {
        const char* language;
        QString family;
    } cases[] = {{"en", AppFace::kChinese}, {"ja", AppFace::kJapanese}};
    FontWarmUp warmUp({AppFace::kChinese, AppFace::kJapanese, QStringLiteral("No Such Face Anywhere")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(AppFace::installed(c.language), QFontDatabase::hasFamily(c.family));
    }
}

TEST(FontWarmUpTest, AnOwnerThatGoesUnwaitedTakesItsWorkerWithIt) {
    // An unjoined worker would end the program here; a second one while the first runs adds none.
    {
        FontWarmUp first({AppFace::kChinese});
        FontWarmUp second({AppFace::kJapanese});
    }
    FontWarmUp::wait();  // none running: returns at once
    SUCCEED();
}
