// The focus ring of keyboard use on each kind of screen: the home screen's cards and its
// language panel, the function menu, the message box, the remotes, DIY and the coding screen.
#include <QKeyEvent>

#include "app/Root.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "display/focus/FocusManager.h"
#include "display/focus/FocusScope.h"
#include "tools/shots/ShotRunner.h"

namespace {
// Steps a frame after each key so that the next one acts on the focus, panel or dialog the last
// one left. The 0.6 seconds at the end let whatever is still moving settle before a picture is
// taken.
void keys(ShotContext& c, std::initializer_list<int> list) {
    for (int k : list) {
        c.app().key(k);
        AppDriver::step();
    }
    AppDriver::stepSeconds(0.6);
}

// Tabs until the control of that name has the focus.
void tabTo(ShotContext& c, const QString& name) {
    // The name is checked before Tab is sent, so a control that already has the focus costs no
    // key. With no active scope or nothing focused, Tab is sent all the same. After 40 Tabs the
    // search gives up without telling the caller, and the focus stays where the last Tab left it.
    for (int i = 0; i < 40; ++i) {
        FocusScope* scope = FocusManager::current() ? FocusManager::current()->activeScope() : nullptr;
        const auto now = scope ? scope->current() : std::nullopt;
        if (now && now->displayName() == name) break;
        c.app().key(Qt::Key_Tab);
        AppDriver::step();
    }
    AppDriver::stepSeconds(0.6);
}

void open(ShotContext& c, const QString& model, const QString& kind) {
    Globals::currentDevive = model;
    c.app().root()->showScene(kind, "left");
    AppDriver::stepSeconds(0.8);
    // A box that came up with the scene would cover the picture and take the keys meant for the
    // screen below.
    if (Notify::getInstance().isShown()) Notify::getInstance().hideNotify();
}

RegisterShots menus("keys-menus", [](ShotContext& c) {
    if (!c.start()) return;
    AppDriver::stepSeconds(0.5);
    keys(c, {Qt::Key_Right, Qt::Key_Right});
    c.save("keys-home-card");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-home-help");
    // Backtab goes one control back from the stop pictured above, Return opens the language panel
    // from there, and Down moves inside it.
    keys(c, {Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Down});
    c.save("keys-home-language");
    // Closes the language panel before the next scene is opened.
    keys(c, {Qt::Key_Escape});
    open(c, Globals::tarvik, "FunMenu");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-fun-card");
    Notify::getInstance().showNotify("Delete this page?", true, {}, true);
    keys(c, {Qt::Key_Tab});
    c.save("keys-notify");

}, true);
RegisterShots remotes("keys-remotes", [](ShotContext& c) {
    if (!c.start()) return;
    Globals::bleIsConnect = true;  // no connect prompt over the screens
    open(c, Globals::tarvik, "RemoteControl");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-remote-tarvik");
    open(c, Globals::Gosmer, "RemoteControl");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-remote-gosmer");
    open(c, Globals::pimlo, "RemoteControl");
    tabTo(c, "Threshold");
    keys(c, {Qt::Key_Return, Qt::Key_Right});
    c.save("keys-remote-pimlo-threshold");
    keys(c, {Qt::Key_Escape});
    open(c, Globals::Quillet, "RemoteControl");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-remote-quillet");
    tabTo(c, "Lights");
    keys(c, {Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up});
    c.save("keys-remote-quillet-lights");
    // The flag is a static that outlives this context, so it is put back for the scripts that run
    // after this one.
    Globals::bleIsConnect = false;
}, true);
RegisterShots diy("keys-diy", [](ShotContext& c) {
    if (!c.start()) return;
    open(c, Globals::tarvik, "DiyControl");
    keys(c, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down});
    c.save("keys-diy-grid");
    // The Menu key acts on the grid button that the arrows above have reached and opens its
    // editor, where "Color 1" is then looked for.
    keys(c, {Qt::Key_Menu});
    tabTo(c, "Color 1");
    keys(c, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space});
    c.save("keys-diy-editor");
}, true);
RegisterShots coding("keys-coding", [](ShotContext& c) {
    if (!c.start()) return;
    open(c, Globals::tarvik, "CodingScreen");
    tabTo(c, "Motion");
    keys(c, {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
             Qt::Key_Tab});
    c.save("keys-coding-palette");
    // Nothing is reopened between these pictures: each list of keys starts from the focus the last
    // one left, so a changed count of Tabs above shifts the later pictures too.
    keys(c, {Qt::Key_Return});
    c.save("keys-coding-carry");
    keys(c, {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Tab});
    c.save("keys-coding-slot");
}, true);
}  // namespace
