#pragma once
// The Tarvik's encoder table: each of its ten robot blocks becomes one command object with the
// block's serial as H. Menu codes: direction "forward" 3, "backward" 4, "to the left" 1, "to the
// right" 2; motor "left" 1, "right" 2, "all" 0; reversal "clockwise" 1, "anticlockwise" 2;
// tracking sensor "left" 0, "middle" 1, "right" 2 (as the line sensors are numbered on the
// robot). An item not in a menu gives 0. Speeds and the whole seconds of a timed move are sent
// as unsigned 32-bit numbers, the servo angle as a signed one.
// Play and Stop both send the stop-everything command {"H":0,"N":5}.

#include "protocol/PrimObjectFactor.h"

class TarvikPrimFactor final : public PrimObjectFactor {
public:
    TarvikPrimFactor();

    QString runStartCommand() const override;
    QString stopCommand() const override;
};
