// The coding screen of each model: empty, with the demonstration open and running, the palette
// on every category, the project list, the manual, the new-variable dialog and the messages;
// the palette, the manual and the demonstration in every language; the Pimlo's widest pages
// scrolled sideways.
#include "program/Block.h"
#include "display/blocks/BlockActionMenu.h"
#include "display/blocks/BlockManual.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/ScriptsPanel.h"
#include "screens/coding/VarNameDialog.h"
#include "program/ProgramObj.h"
#include "display/ui/Button.h"
#include "display/ui/ScrollView.h"
#include "display/ui/TextInput.h"
#include "screens/coding/CodingScreen.h"
#include "screens/coding/ProjectListPanel.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"
#include "text/Translator.h"
#include "display/blocks/BlockArgView.h"
#include "program/BlockArg.h"
#include "tools/shots/ShotRunner.h"

namespace {

// Drives the coding screen through scripted use and saves a picture at each stop. Each
// RegisterShots object pairs a name with a lambda; the lambda starts the app afresh for each
// model, language or page it covers, opens the screen through openCoding, clears notices with
// dismiss, then taps or calls the screen's own methods. Time moves only when AppDriver steps, so a
// step or a wait stands between most actions and their picture. Within one run the state carries
// over from picture to picture, so the order of the calls matters.
const QStringList kModels = {Globals::tarvik, Globals::pimlo, Globals::Quillet};
const QStringList kLanguages = {"de", "es", "fr", "it", "ja", "ru", "zh-CN"};

// Steps the app until the callback reports the language as set, for at most 120 steps, then
// carries on either way. Call it before openCoding, so that the screen is built with the new
// texts.
void useLanguage(const QString& lang) {
    bool done = false;
    Translator::setLanguageValue(lang, [&] { done = true; });
    for (int i = 0; i < 120 && !done; ++i) AppDriver::step();
}

// Opens the coding screen of a model as the function menu does, with the link up or down.
CodingScreen* openCoding(ShotContext& c, const QString& model, bool linkUp) {
    // The model and the link are set before the scene is shown, so the screen opens with both in
    // place. The wait lets the change of scene finish before the active scene is read. The result
    // is null if another scene is active, and callers give up on that.
    Globals::currentDevive = model;
    if (linkUp) AppDriver::connectVirtualRobot();
    c.app().root()->showScene("CodingScreen", "left");
    AppDriver::stepSeconds(0.7);
    return qobject_cast<CodingScreen*>(c.app().activeScene());
}

void dismiss() {
    // canShow is asked first, so getInstance is not reached when no notice can be shown. The wait
    // below runs in both cases.
    if (Notify::canShow() && Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
    AppDriver::stepSeconds(0.3);
}

RegisterShots screens("coding", [](ShotContext& c) {
    for (const QString& model : kModels) {
        if (!c.start()) return;
        const QString m = model.toLower();
        CodingScreen* s = openCoding(c, model, false);
        if (!s) return;
        // Taken before dismiss, to catch what the screen shows on opening without a link.
        c.save("coding-" + m + "-connect");
        dismiss();
        c.save("coding-" + m + "-empty");
        // The index picks the label and also names the picture, as in coding-pimlo-palette-0.
        for (int k = 0; k < BlockType::categories().size(); ++k) {
            c.app().tap(s->blockType()->label(k));
            AppDriver::step();
            c.save(QStringLiteral("coding-%1-palette-%2").arg(m).arg(k));
        }
        s->hideBlocks();
        s->toggleProjectList();
        AppDriver::stepSeconds(0.5);
        c.save("coding-" + m + "-list");
        s->openEntry(0);
        AppDriver::stepSeconds(0.3);
        c.save("coding-" + m + "-demo");
        // a number slot of the demonstration being typed into
        for (Block* top : s->programObj()->scripts) {
            // Stays null until a numeric slot turns up. The walk over the blocks cannot be cut
            // short, so the test on slot inside it keeps the first match.
            BlockArgView* slot = nullptr;
            top->allBlocksDo([&slot](Block* b) {
                for (const Block::Arg& a : b->args())
                    if (!slot && a.slot && a.slot->hasInput() && a.slot->numberType != BlockArg::NT_NOT_NUMBER)
                        slot = BlockArgView::of(a.slot);
            });
            // One editing picture per model is enough, so the search ends at the first script that
            // has such a slot. Editing is closed again before the manual opens.
            if (slot) {
                slot->beginEdit();
                c.save("coding-" + m + "-editing");
                slot->endEdit();
                break;
            }
        }
        s->showHelp();
        AppDriver::step();
        c.save("coding-" + m + "-manual");
        c.app().tap(s->manual()->backButton());
        AppDriver::step();
    }
}, true);

RegisterShots running("coding-running", [](ShotContext& c) {
    for (const QString& model : kModels) {
        if (!c.start()) return;
        CodingScreen* s = openCoding(c, model, true);
        if (!s) return;
        dismiss();
        // The entry is opened and the list toggled before entry 0 is chosen, with half a second
        // for the list to appear.
        s->openEntry(-1);
        s->toggleProjectList();
        AppDriver::stepSeconds(0.5);
        s->openEntry(0);
        AppDriver::step();
        s->onPlay();
        // Lets the program get under way, so that the picture shows it in progress; it is stopped
        // before the next model starts.
        AppDriver::stepSeconds(1.2);
        c.save("coding-" + model.toLower() + "-running");
        s->onStop();
    }
});

RegisterShots dialogs("coding-dialogs", [](ShotContext& c) {
    if (!c.start()) return;
    CodingScreen* s = openCoding(c, Globals::tarvik, false);
    if (!s) return;
    dismiss();
    // a block on its way under the hat: the drop feedback shows where it would go
    s->showCategory(2);
    AppDriver::step();
    // first() needs a list that is not empty: category 2 must show a block, and the new program
    // must already hold a script.
    Block* specimen = s->blocksPanel()->shownBlocks().first();
    Block* hat = s->programObj()->scripts.first();
    const QPointF from = BlockView::of(specimen)->localToGlobal(QPointF(2, 4));
    // Aims below the hat and adds the distance from the specimen's corner to the grabbed point, so
    // the block's corner and not the pointer lands there. At scale 1 with a hat 40 high, the
    // corner goes to (14, 48) from the hat's origin and the pointer to (16, 52).
    const QPointF to = BlockView::of(hat)->localToGlobal(QPointF(14, BlockView::of(hat)->blockHeight() + 8)) +
                       (from - BlockView::of(specimen)->localToGlobal(QPointF()));
    c.app().press(from);
    // Ten small moves with a step before each, so the screen sees a drag and not a jump. Dividing
    // by 10.0 keeps the fraction; whole-number division would give 0 until the last move.
    for (int i = 1; i <= 10; ++i) {
        AppDriver::step();
        c.app().move(from + (to - from) * (i / 10.0));
    }
    AppDriver::step();
    c.save("coding-dragging");
    // The picture is taken while the block is still held. Letting go over deleArea, not at the
    // target, keeps it from being dropped under the hat.
    c.app().release(AppDriver::centreOf(s->deleArea()));
    AppDriver::step();
    s->showCategory(7);
    AppDriver::step();
    s->ShowNameVar();
    AppDriver::step();
    c.save("coding-variable-dialog");
    s->varNameDialog()->close();
    AppDriver::step();
    // Sets the text field and the program's own name together, so that the two agree when
    // saveProject runs.
    auto name = [s](const QString& n) {
        s->nameField()->setText(n);
        s->programObj()->objName = n;
    };
    // each message of the screen, in the order a user might meet them
    const struct {
        // Ends the picture's file name, as in coding-message-saved.
        const char* name;
        // The entries build on each other and must keep their order: "name-it" runs before a name
        // is given, and "name-taken" needs the "My program" stored by "saved". Creating "speed"
        // twice makes the second call clash, and the last text is JSON broken off after its
        // opening bracket.
        std::function<void()> show;
    } messages[] = {
        {"name-it", [s] { s->saveProject(); }},
        {"saved", [&] { name("My program"); s->saveProject(); }},
        {"name-taken", [&] { s->InstallEmptyProject(); name("My program"); s->saveProject(); }},
        {"unsaved", [s] { s->setSaveNeeded(); s->onNewProject(); }},
        {"variable-exists", [s] { s->blocksPanel()->createVar("speed"); s->blocksPanel()->createVar("speed"); }},
        {"delete-ask", [s] { s->toggleProjectList(); AppDriver::stepSeconds(0.5); s->deleteEntry(1); }},
        {"demo-read-only", [s] { s->clearSaveNeed(); s->openEntry(0); AppDriver::step(); s->saveProject(); }},
        {"unreadable", [s] { s->clearSaveNeed(); s->LoadProject(QStringLiteral("{\"objName\": [")); }},
    };
    for (const auto& msg : messages) {
        // Removes the previous message, so that each picture shows only its own.
        dismiss();
        msg.show();
        AppDriver::step();
        c.save(QStringLiteral("coding-message-") + msg.name);
    }
});

RegisterShots languages("coding-languages", [](ShotContext& c) {
    for (const QString& lang : kLanguages) {
        // A fresh start for each language, so nothing typed or opened under the last one remains.
        if (!c.start()) return;
        useLanguage(lang);
        CodingScreen* s = openCoding(c, Globals::tarvik, false);
        if (!s) return;
        dismiss();
        c.app().tap(s->blockType()->label(0));
        AppDriver::step();
        c.save("coding-palette-" + lang);
        // the Variate category with its button, and the dialog it opens
        c.app().tap(s->blockType()->label(5));
        AppDriver::step();
        s->ShowNameVar();
        AppDriver::stepSeconds(0.4);
        c.save("coding-variable-" + lang);
        if (VarNameDialog* d = s->varNameDialog()) d->close();
        dismiss();
        // Marks the program as changed, so that asking for a new project brings up the question
        // about unsaved work.
        s->setSaveNeeded();
        s->onNewProject();
        AppDriver::step();
        c.save("coding-unsaved-" + lang);
        dismiss();
        s->showHelp();
        AppDriver::step();
        c.save("coding-manual-" + lang);
        // the demonstration under its translated name, in the list and in the title field
        c.app().tap(s->manual()->backButton());
        AppDriver::step();
        s->hideBlocks();
        // Takes back the mark set for the unsaved picture; otherwise opening the demonstration
        // could raise that question again.
        s->clearSaveNeed();
        s->toggleProjectList();
        AppDriver::stepSeconds(0.5);
        c.save("coding-list-" + lang);
        s->openEntry(0);
        AppDriver::stepSeconds(0.3);
        c.save("coding-demo-" + lang);
    }
});

// The editing controls: undo and redo (one step done, one undone), the long press menu of a
// block and of the canvas, zoomed in and out, in every language on every screen size.
RegisterShots editing("coding-edit", [](ShotContext& c) {
    for (const QString& lang : QStringList{QStringLiteral("en")} + kLanguages) {
        if (!c.start()) return;
        // English comes first in the list, before this loop has set any other language, so it
        // needs no switch.
        if (lang != QLatin1String("en")) useLanguage(lang);
        CodingScreen* s = openCoding(c, Globals::tarvik, false);
        if (!s) return;
        dismiss();
        s->toggleProjectList();
        AppDriver::stepSeconds(0.5);
        s->openEntry(0);
        AppDriver::stepSeconds(0.3);
        // Taken before any edit, so there is nothing yet to undo or redo.
        c.save("coding-edit-none-" + lang);
        s->cleanUp();
        // value(0) gives null for an empty list, where first() would not be allowed.
        if (Block* hat = s->programObj()->scripts.value(0)) {
            s->scriptsPanel()->moveTop(hat, 120, 60);
            s->setSaveNeeded();
        }
        // Takes back the move but not the clean-up before it, which leaves one step to undo and
        // one to redo.
        s->undo();
        AppDriver::step();
        c.save("coding-edit-" + lang);
        // Looked up again, because undo may have replaced the blocks and the earlier pointer
        // should not be relied on.
        Block* hat = s->programObj()->scripts.value(0);
        // Prefers the block under the hat, and falls back to the hat when it stands alone.
        Block* target = hat && hat->nextBlock() ? hat->nextBlock() : hat;
        if (BlockView* v = BlockView::of(target)) {
            const QPointF at = v->localToGlobal(QPointF(30, 12));
            c.app().press(at);
            // Held for 0.6 seconds on one spot with no move between, which makes it a long press
            // and not a tap or a drag.
            AppDriver::stepSeconds(0.6);
            c.app().release(at);
            AppDriver::step();
            c.save("coding-blockmenu-" + lang);
            // A tap near the right edge, away from the block, to put its menu away. In a view 800
            // wide this is x 770.
            c.app().tap(s->scriptsPanel()->localToGlobal(QPointF(s->scriptsPanel()->viewSize().width() - 30, 200)));
            AppDriver::step();
        }
        // Well to the right, where the canvas is expected to be empty, so that the long press
        // meets no block.
        const QPointF blank = s->scriptsPanel()->localToGlobal(QPointF(s->scriptsPanel()->viewSize().width() - 120, 250));
        c.app().press(blank);
        AppDriver::stepSeconds(0.6);
        c.app().release(blank);
        AppDriver::step();
        c.save("coding-cleanupmenu-" + lang);
        if (BlockActionMenu* m = s->actionMenu()) m->close();
        AppDriver::step();
        for (int percent : {200, 50}) {
            s->setZoom(percent);
            AppDriver::step();
            c.save(QStringLiteral("coding-zoom%1-").arg(percent) + lang);
        }
        // Returns to the normal size before the next language.
        s->setZoom(100);
    }
}, true);

// Pages with blocks wider than the palette, at its left end and scrolled to its right end.
RegisterShots wide("coding-wide", [](ShotContext& c) {
    const struct {
        const char* lang;
        int label;  // the category's place in the column
    } pages[] = {{"ru", 0}, {"de", 1}};
    for (const auto& page : pages) {
        if (!c.start()) return;
        useLanguage(page.lang);
        CodingScreen* s = openCoding(c, Globals::pimlo, false);
        if (!s) return;
        dismiss();
        c.app().tap(s->blockType()->label(page.label));
        AppDriver::step();
        const QString name = QStringLiteral("coding-wide-%1-%2").arg(page.lang).arg(page.label);
        c.save(name);
        ScrollView* scroller = s->blocksPanel()->scroller();
        // The greatest horizontal position brings the right end of the widest block into view,
        // while the page stays at its top.
        scroller->setScrollPosition(scroller->maxHorizontalScrollPosition(), 0);
        c.save(name + "-right");
    }
}, true);

}  // namespace
