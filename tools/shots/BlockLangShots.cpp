// The block icons as blocks show them: on a strip of each category's colour, at display scale,
// beside a label in the block face's size, so that size and contrast can be judged.
#include <QColor>

#include "display/blocks/BlockView.h"
#include "program/Specs.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "tools/shots/ShotRunner.h"

namespace {
RegisterShots blockIcons("blocklang", [](ShotContext& c) {
    if (!c.start()) return;
    const qreal k = Globals::scale;
    auto* page = new Node;
    page->addChild(new Quad(Globals::ScreenWidth, Globals::ScreenHeight, QColor("#eef8ff")));
    const QStringList icons{"greenFlag", "stop", "turnLeft", "turnRight"};
    TextFormat f;
    f.size = 10 * k;
    f.color = QColor("#ffffff");
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    qreal y = 12 * k;
    for (const CategoryEntry& cat : Specs::categories()) {
        auto* strip = new Quad(360 * k, 34 * k, QColor::fromRgb(QRgb(cat.color)), page);
        strip->setCornerRadius(4 * k);
        strip->setXY(12 * k, y);
        qreal x = 8 * k;
        for (const QString& name : icons) {
            Image* icon = BlockView::IconNamed(name);
            icon->setXY(x, 7 * k);
            strip->addChild(icon);
            auto* word = new TextField(50 * k, 25 * k, name, f, strip);
            word->setXY(x + 22 * k, 4 * k);
            x += 86 * k;
        }
        y += 44 * k;
    }
    c.app().root()->addChild(page);
    c.save("blocklang-icons");
    page->removeFromParent(true);
});
}  // namespace
