// The captions under the remotes' buttons in the languages with the longest words: two captions
// of a row never run together, and they share one size.
#include <QSet>
#include <cmath>

#include "AppTest.h"
#include "app/Root.h"
#include "display/Globals.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "screens/menus/Menu.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteScreen.h"
#include "text/Translator.h"

namespace {

// Collects captioned buttons depth first and in child order. A button with a caption ends the
// search on its branch, while one without a label or with empty text is searched like any other
// node, so captioned buttons inside it are still found.
QList<Button*> captioned(Node* node) {
    QList<Button*> out;
    if (auto* b = qobject_cast<Button*>(node); b && b->label() && !b->label()->text().isEmpty()) return {b};
    for (Node* child : node->children()) out << captioned(child);
    return out;
}

// The parameter is a language code, so each language runs as a test of its own.
class RemoteCaptionsTest : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RemoteCaptionsTest, CaptionsOfARowKeepApartAndAGroupSharesOneSize) {
    startApp();
    bool loaded = false;
    // The language arrives through a callback, so the clock is stepped until it has run. The limit
    // of 120 steps turns a load that never finishes into a failure instead of an endless loop.
    Translator::setLanguageValue(QString::fromLatin1(GetParam()), [&] { loaded = true; });
    for (int i = 0; i < 120 && !loaded; ++i) AppDriver::step();
    ASSERT_TRUE(loaded);
    for (const QString& model : Menu::models()) {
        SCOPED_TRACE(model.toStdString());
        // Set before the scene is shown, because the remote scene picks its screen by this model.
        Globals::currentDevive = model;
        app().root()->showScene("RemoteControl", "left");
        // Lets the slide to the new scene finish, so that the active scene is the remote and the
        // captions are measured at rest.
        AppDriver::stepSeconds(0.7);
        auto* scene = qobject_cast<RemoteControl*>(app().activeScene());
        ASSERT_TRUE(scene && scene->screen());
        const QList<Button*> buttons = captioned(scene->screen());
        for (Button* a : buttons)
            for (Button* b : buttons) {
                // Only buttons under the same parent are compared, as captions of separate groups
                // may differ in size. Each pair comes up twice, once in either order.
                if (a == b || a->parentNode() != b->parentNode()) continue;
                // The ink is what the eye sees running together; the text boxes may be wider than
                // their words. Mapping to the scene puts both in the same coordinates.
                const QRectF ia = a->label()->mapRectToScene(a->label()->inkRect());
                const QRectF ib = b->label()->mapRectToScene(b->label()->inkRect());
                // Widened by 2 on either side only, so touching is not enough to pass: ink ending
                // at 100 fails against ink starting at 101 and passes against ink starting at 103.
                EXPECT_FALSE(ia.adjusted(-2, 0, 2, 0).intersects(ib))
                    << a->label()->text().toStdString() << " runs into " << b->label()->text().toStdString();
                const QRectF ra = a->label()->mapRectToScene(a->label()->boundingRect());
                const QRectF rb = b->label()->mapRectToScene(b->label()->boundingRect());
                // Judged by the boxes and not the ink, whose centre shifts with letters that reach
                // above or below the line.
                if (std::abs(ra.center().y() - rb.center().y()) < 1) {  // captions of one row
                    EXPECT_DOUBLE_EQ(a->label()->fittedSize(), b->label()->fittedSize())
                        << a->label()->text().toStdString() << " / " << b->label()->text().toStdString();
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RemoteCaptionsTest, ::testing::Values("en", "de", "ru", "fr", "ja"));

}  // namespace
