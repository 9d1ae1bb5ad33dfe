#pragma once
// Where a test's finger goes on a carousel card: cards of other pages only peek in at the
// screen's edges, so aim at the part of the card that is on the screen.

#include "screens/menus/CardCarousel.h"
#include "display/stage/Node.h"
#include "display/Globals.h"
#include "tools/driver/AppDriver.h"

inline QPointF visiblePointOf(const Node* card) {
    QRectF r = card->parentNode()->mapRectToScene(card->bounds());
    r = r.intersected(QRectF(0, 0, Globals::ScreenWidth, Globals::ScreenHeight)).adjusted(4, 4, -4, -4);
    return r.center();
}

// Taps the neighbouring card towards `index` until that card is centred, as a user would.
inline void tapCardsUntilCentred(AppDriver& app, CardCarousel* carousel, int index) {
    for (int guard = 0; guard < carousel->count() && carousel->currentPage() != index; ++guard) {
        const int next = carousel->currentPage() + (index > carousel->currentPage() ? 1 : -1);
        app.tap(visiblePointOf(carousel->cardAt(next)));
        AppDriver::stepSeconds(0.4);
    }
}
