/*
 * Builds looks from one shared sheet pointer, which is null until setSheet stores it and is never
 * deleted here. Without a sheet, each builder returns a new empty object instead; s9 sizes its
 * result in both cases.
 */
#include "display/ui/UiSkin.h"

#include "display/ui/Button.h"
#include "display/ui/SkinArt.h"

namespace {
SkinArt*& current() {
    static SkinArt* s = nullptr;
    return s;
}
}  // namespace

void UiSkin::setSheet(SkinArt* sheet) { current() = sheet; }
SkinArt* UiSkin::sheet() { return current(); }

Image* UiSkin::image(const QString& symbol) {
    return current() ? current()->buildImage(symbol) : new Image;
}

Scale9Image* UiSkin::s9(const QString& symbol, qreal width, qreal height) {
    Scale9Image* look = current() ? current()->buildS9(symbol) : new Scale9Image(Texture{}, QRectF());
    look->setSize(width, height);
    return look;
}

Button* UiSkin::button(const QString& symbol) {
    return current() ? current()->buildButton(symbol) : new Button;
}
