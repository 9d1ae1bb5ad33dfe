#pragma once
// Puts controls in reading order: row by row from the top, left to right within a row. Two
// controls share a row when their middles are closer in height than half the smaller of them.

#include <QList>

#include "display/focus/FocusTarget.h"

class FocusOrder {
public:
    static void byLayout(QList<FocusTarget>& targets);
    // Groups of controls (a column of buttons, a pad, the joystick) in reading order as
    // blocks, each block's own controls in reading order: a group is walked to its end before
    // the next begins. Two blocks share a row when they overlap in height by half the smaller.
    // The blocks whose indexes are in `keepOrder` keep their own order inside.
    static QList<FocusTarget> byBlocks(QList<QList<FocusTarget>> blocks, const QList<int>& keepOrder = {});
};
