// The demonstration's name in the user's language: the project list and the title field show
// the translation, while the demonstration's text, and the names users give their own projects,
// stay as they are written.
#include "CodingFixture.h"

#include "program/DemoProjects.h"
#include "text/Translator.h"

namespace {

// Drives the coding screen as a user would, switching the language, opening the project list,
// tapping entries and saving, and compares what is shown with what is stored. A test calls openIn
// first, since the helpers work on the screen it opens afresh in the chosen language. The
// demonstration is the list's first entry; its name is translated in the list and in the title
// field, while the program object and its text keep the English one.
class DemoNameTest : public CodingTest {
protected:
    void SetUp() override {
        CodingTest::SetUp();
        open(Globals::tarvik);  // the app is up: a language chosen now stays
    }
    // Chooses the language, then opens the coding screen of `model` afresh.
    CodingScreen* openIn(const QString& lang, const QString& model) {
        bool done = false;
        Translator::setLanguageValue(lang, [&] { done = true; });
        // The language change reports back through the callback, so the app is stepped until that
        // comes, at most 120 times; the check after the loop catches a change that never finished.
        for (int i = 0; i < 120 && !done; ++i) step();
        EXPECT_TRUE(done) << lang.toStdString();
        return open(model);
    }
    void openList() {
        // The button also closes the list, so it is tapped only when the list is hidden.
        if (!screen->projectListShown()) tapButton("listBtn");
        stepSeconds(0.4);
    }
    void saveAs(const QString& name) {
        screen->nameField()->setFocus();
        screen->nameField()->typeText(name);
        tapButton("saveBtn");
    }
    QStringList listed() {
        openList();
        QStringList out;
        for (int i = 0; i < screen->projectList()->count(); ++i) out << screen->projectList()->nameField(i)->text();
        tapButton("listBtn");
        return out;
    }
};

TEST_F(DemoNameTest, TheListAndTheTitleShowTheTranslatedNameAndTheProgramKeepsTheEnglishOne) {
    const struct {
        const char* lang;
        const char* shown;
    } cases[] = {{"en", "obstacle avoidance"},    {"de", "Hindernissen ausweichen"}, {"es", "evitar obstáculos"},
                 {"fr", "évitement d'obstacles"}, {"it", "evitare gli ostacoli"},    {"ja", "障害物よけ"},
                 {"ru", "объезд препятствий"},    {"zh-CN", "避障"}};
    for (const auto& c : cases) {
        for (const QString& model : {Globals::tarvik, Globals::pimlo, Globals::Quillet}) {
            ASSERT_NE(openIn(c.lang, model), nullptr);
            openList();
            ProjectListPanel* list = screen->projectList();
            ASSERT_TRUE(list->entry(0).demo);
            EXPECT_EQ(list->nameField(0)->text(), QString::fromUtf8(c.shown)) << c.lang;
            app().tap(list->entryNode(0));
            step();
            EXPECT_EQ(screen->projectId(), DemoProjects::kDemoId);
            EXPECT_EQ(screen->nameField()->text(), QString::fromUtf8(c.shown)) << c.lang;
            EXPECT_EQ(screen->programObj()->objName, "obstacle avoidance") << c.lang;
            // Compares the whole text, so a translated name that slipped into the program would
            // show here.
            EXPECT_EQ(programText(), DemoProjects::forModel(model).first().json) << c.lang << " " << model.toStdString();
        }
    }
}

TEST_F(DemoNameTest, UnderItsShownNameTheDemonstrationIsStillNotSavedAndOwnNamesStayAsTyped) {
    ASSERT_NE(openIn("ru", Globals::tarvik), nullptr);
    openList();
    app().tap(screen->projectList()->entryNode(0));
    step();
    ASSERT_EQ(screen->nameField()->text(), QString::fromUtf8("объезд препятствий"));
    tapButton("saveBtn");
    EXPECT_TRUE(messageShown(Translator::map("The demonstration project cannot be modified.")));
    answer(true);
    // The refused save must not leave a copy behind either.
    EXPECT_TRUE(DataManager::getInstance().getProjectByModelId(2).isEmpty());

    // the demonstration takes no name: one's own program may be called either way
    for (const QString& name : {QStringLiteral("obstacle avoidance"), QString::fromUtf8("объезд препятствий")}) {
        openList();
        // Starts a new program for each name. Without it the second save would update the first
        // project, and one row would remain instead of two.
        app().tap(screen->projectList()->addButton());
        step();
        saveAs(name);
        EXPECT_TRUE(messageShown(Translator::map("Save successfully."))) << name.toStdString();
        answer(true);
    }
    const QList<ProjectRow> rows = DataManager::getInstance().getProjectByModelId(2);
    ASSERT_EQ(rows.size(), 2);
    // The name is stored as typed, even though it equals the demonstration's English name and the
    // language is Russian.
    EXPECT_TRUE(rows[0].json.contains("\"objName\": \"obstacle avoidance\""));
    // The first entry is the demonstration under its translated name. The third is the user's own
    // project, which happens to read the same.
    EXPECT_EQ(listed(), (QStringList{QString::fromUtf8("объезд препятствий"), "obstacle avoidance",
                                     QString::fromUtf8("объезд препятствий")}));
}

}  // namespace
