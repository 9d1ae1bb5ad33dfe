#pragma once
// The Pimlo's encoder table: each of its 21 robot blocks becomes one bracket text (the block's
// serial is not sent; replies are matched in order instead). Menu codes: wheel "left" 1,
// "right" 2, "all" 0; lamp "all" 0, "left" 1, "right" 2; reversal "clockwise" 1,
// "anticlockwise" 2; speed level "low" 100, "medium" 175, "high" 250 for one wheel and 255 for
// both; notes Do to Si as 262 … 494 Hz; beats "1/8" … "2" as seconds. Colours have two columns,
// R G B for RGB and a hexadecimal text for RGBS ("cyan" and "purple" differ between them).
// An item not in a menu gives 0 ("000000" for a colour), so an unknown direction stops.
// Speeds, the frequency and the seconds of a colour name's light are unsigned 32-bit numbers,
// other seconds real numbers (NaN when no number), the R G B slots their text as given.
// Play and Stop both send {CLEAR[0]}.

#include "protocol/PrimObjectFactor.h"

class PimloPrimtFactor final : public PrimObjectFactor {
public:
    PimloPrimtFactor();

    QString runStartCommand() const override;
    QString stopCommand() const override;
};
