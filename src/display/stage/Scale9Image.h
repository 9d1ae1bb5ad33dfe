#pragma once
// A nine-slice picture: the corners keep their size, the edges and the centre stretch to the
// size set. `grid` is the centre rectangle in the texture's stage units.

#include "display/stage/Node.h"
#include "display/stage/Texture.h"

class Scale9Image : public Node {
    Q_OBJECT
public:
    Scale9Image(Texture texture, QRectF grid, Node* parent = nullptr);

    void setSize(qreal width, qreal height);
    QSizeF size() const { return {w_, h_}; }

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    QRectF boundingRect() const override { return {0, 0, w_, h_}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void releasePictures() override;
    bool holdsPictures() const override { return bool(pixels_); }
    void prefetchPictures(QThreadPool& pool) override;

private:
    void drawSlices(QPainter* painter) const;

    Texture texture_;
    PictureSource::Pixels pixels_;  // held from the first paint until released
    QRectF grid_;
    qreal w_, h_;
    QString lastArt_;  // the nine-slice drawn last (see ScaledArt)
};
