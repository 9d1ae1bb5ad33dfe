/*
 * Keeps one list of the open pop-ups, each with its cover if it is modal, next to the stage's
 * pop-up layer that shows them. The list holds guarded pointers and owns nothing, so a pop-up
 * deleted elsewhere turns null, and the methods that read the list prune such entries first.
 */
#include "display/ui/PopUpManager.h"

#include <QHash>

#include "display/stage/Quad.h"
#include "display/stage/Stage.h"

namespace {
struct Entry {
    QPointer<Node> popUp;
    QPointer<Node> cover;
};
QList<Entry>& entries() {
    static QList<Entry> e;
    return e;
}
void prune() {
    entries().removeIf([](const Entry& e) { return e.popUp.isNull() || !e.popUp->parentNode(); });
}
}  // namespace

void PopUpManager::addPopUp(Node* popUp, bool isModal, bool isCentered) {
    Stage* stage = Stage::current();
    if (!stage || !popUp) return;
    // Adding a pop-up twice leaves one entry: it comes off with its old cover and goes on again.
    removePopUp(popUp);
    Node* layer = stage->popUpLayer();
    Entry e{popUp, nullptr};
    if (isModal) {
        // Dimmed as the message box dims what is behind it, so the dialog reads as the one
        // thing that answers now.
        auto* cover = new Quad(stage->stageWidth(), stage->stageHeight(), Qt::black);
        cover->setAlpha(kCoverAlpha);
        // The cover goes in before its pop-up, so it lies below it and above the pop-ups already
        // open.
        layer->addChild(cover);
        e.cover = cover;
    }
    layer->addChild(popUp);
    if (isCentered) centerPopUp(popUp);
    entries() << e;
}

void PopUpManager::removePopUp(Node* popUp, bool dispose) {
    prune();
    for (int i = 0; i < entries().size(); ++i) {
        if (entries()[i].popUp != popUp) continue;
        if (entries()[i].cover) entries()[i].cover->removeFromParent(true);
        entries().removeAt(i);
        break;
    }
    // Also reached for a pop-up that was not in the list; one without a parent is only disposed.
    if (popUp && popUp->parentNode()) popUp->removeFromParent(dispose);
    else if (popUp && dispose) popUp->dispose();
}

void PopUpManager::removeAllPopUps(bool dispose) {
    prune();
    // Walks a copy, as removePopUp() edits the list. Disposing one pop-up may delete another,
    // hence the null check.
    const auto copy = entries();
    for (const Entry& e : copy)
        if (e.popUp) removePopUp(e.popUp, dispose);
}

bool PopUpManager::isPopUp(const Node* popUp) {
    prune();
    for (const Entry& e : entries())
        if (e.popUp == popUp) return true;
    return false;
}

void PopUpManager::centerPopUp(Node* popUp) {
    Stage* stage = Stage::current();
    if (!stage || !popUp) return;
    const QRectF b = popUp->bounds();
    // Allows for art that does not start at the node's origin: on a stage 1000 wide, a pop-up at x
    // 50 with bounds from 30 and 400 wide moves to 320, so its bounds start at 300.
    popUp->setXY(popUp->x() + (stage->stageWidth() - b.width()) / 2 - b.left(),
                 popUp->y() + (stage->stageHeight() - b.height()) / 2 - b.top());
}

int PopUpManager::count() {
    prune();
    return int(entries().size());
}
