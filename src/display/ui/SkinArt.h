#pragma once
// What the UI kit needs of an asset sheet to dress its controls: an image, a nine-slice image
// and a button by symbol name. The asset sheet implements it, so the kit does not depend on the
// sheet that builds its buttons.

#include <QString>

class Button;
class Image;
class Scale9Image;

class SkinArt {
public:
    virtual ~SkinArt() = default;

    virtual Image* buildImage(const QString& name) = 0;
    virtual Scale9Image* buildS9(const QString& name) = 0;
    virtual Button* buildButton(const QString& name) = 0;
};
