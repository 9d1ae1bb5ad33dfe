#pragma once
// Where the UI kit's controls find their art: the app's user-interface sheet, handed over by
// the shell once it is loaded. Controls ask for their looks by symbol name; without a sheet (or
// for a name it lacks) they get an empty object of the asked kind, so nothing crashes before
// start-up has finished.

#include "display/stage/Image.h"
#include "display/stage/Scale9Image.h"

class SkinArt;
class Button;

class UiSkin final {
public:
    static void setSheet(SkinArt* sheet);
    static SkinArt* sheet();

    static Image* image(const QString& symbol);
    // A nine-slice look stretched to the given size.
    static Scale9Image* s9(const QString& symbol, qreal width, qreal height);
    static Button* button(const QString& symbol);
};
