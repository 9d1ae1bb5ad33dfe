#pragma once
// The Quillet's encoder table: each of its twelve robot blocks becomes one command object with
// the block's serial as H. Menu codes: direction "forward" 3, "backward" 4, "turn left" 1,
// "turn right" 2; speed level "low" 100, "medium" 150, "fast" 250; motor "M1" 1, "M2" 2; an item
// not in a menu gives 0. Colours are the Quillet's own R G B ("cyan" 255 192 203, "purple"
// 128 0 128). A duration T is the seconds times 1000 as a real number (null when the seconds
// are no number); the R G B slots of "lights up red … green … blue …" go unconverted: typed text
// as a JSON string, a reporter's number as a JSON number.
// Play sends {"H":0,"N":5}; Stop sends {"N":110}, with no serial.

#include "protocol/PrimObjectFactor.h"

class QuilletPrimFactor final : public PrimObjectFactor {
public:
    QuilletPrimFactor();

    QString runStartCommand() const override;
    QString stopCommand() const override;
};
