#include "display/Scene.h"

#include <QMetaObject>

#include "display/stage/Image.h"
#include "display/stage/Stage.h"
#include "display/Globals.h"

bool Scene::declaresHaveConnect() const { return metaObject()->indexOfProperty("haveConnect") >= 0; }

void Scene::makeBackground(const QString& symbol) {
    Image* bg = Globals::getImage_noScale("UI", symbol);
    const QSizeF size = bg->boundingRect().size();
    if (!size.isEmpty()) {
        const qreal k = std::max(_width / size.width(), _height / size.height());
        bg->setScaleXY(k);
        bg->setXY((_width - size.width() * k) / 2, (_height - size.height() * k) / 2);
    }
    bg->setTouchable(false);
    addChildAt(bg, 0);
    _background = bg;
    // The backdrop is the largest picture of a screen and the first its frames paint: it decodes
    // while the rest of the screen is built.
    if (Stage* stage = Stage::current()) stage->prefetchPicturesOf(bg);
}
