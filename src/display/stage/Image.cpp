#include "display/stage/Image.h"

#include <QPainter>

#include "display/stage/ScaledArt.h"

Image::Image(Texture texture, Node* parent) : Node(parent), texture_(std::move(texture)) {
    setFlag(QGraphicsItem::ItemHasNoContents, false);
}

void Image::setTexture(Texture texture) {
    prepareGeometryChange();
    texture_ = std::move(texture);
    pixels_ = QImage();
    update();
}

QRectF Image::boundingRect() const { return QRectF(QPointF(0, 0), texture_.size()); }

void Image::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (texture_.isNull()) return;
    if (const auto device = ScaledArt::deviceRect(painter, boundingRect())) {
        const QPixmap& pixmap = texture_.pixmap;
        if (ScaledArt::draw(painter, *device, QStringLiteral("image%1").arg(pixmap.cacheKey()),
                            [&pixmap](QSize size) { return ScaledArt::scaledTo(pixmap, size); }, lastArt_))
            return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(boundingRect(), texture_.pixmap, QRectF(texture_.pixmap.rect()));
}

QColor Image::colorAt(QPointF local) const {
    if (texture_.isNull()) return Qt::transparent;
    if (pixels_.isNull()) pixels_ = texture_.pixmap.toImage();
    const QPoint px(int(local.x() * texture_.scale), int(local.y() * texture_.scale));
    if (!pixels_.rect().contains(px)) return Qt::transparent;
    return pixels_.pixelColor(px);
}
