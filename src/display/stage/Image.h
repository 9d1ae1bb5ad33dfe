#pragma once
// A picture on the stage, drawn at its texture's size in stage units (times the node's scale).

#include <QColor>

#include "display/stage/Node.h"
#include "display/stage/Texture.h"

class Image : public Node {
    Q_OBJECT
public:
    explicit Image(Texture texture = {}, Node* parent = nullptr);

    const Texture& texture() const { return texture_; }
    void setTexture(Texture texture);
    // The colour of the picture at a local point (stage units), transparent outside.
    QColor colorAt(QPointF local) const;

    bool hitsLocal(QPointF local) const override { return boundingRect().contains(local); }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void releasePictures() override;
    bool holdsPictures() const override { return pixels_ || !colors_.isNull(); }
    void prefetchPictures(QThreadPool& pool) override;

private:
    Texture texture_;
    PictureSource::Pixels pixels_;  // held from the first paint until released
    mutable QImage colors_;         // made on the first colorAt
    QString lastArt_;        // the scaled copy drawn last (see ScaledArt)
};
