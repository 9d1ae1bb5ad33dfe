#pragma once
// Where each control of the stage answers to a finger, found the way a finger finds it: the
// stage is sampled on a fine grid, each point goes through the real touch router, and the first
// node on the way up from the hit that listens to touches owns the point.
//
// `faults()` names every button, tab, card and dialog control that answers to less than a
// 44 x 44 square, and every point of a control's own art that another control (not one inside
// it) would take. Slots of blocks answer instead to their block's row and a margin beside them;
// blocks and large surfaces (lists, canvases, the dimmed back of a dialog) need no square.

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

class Node;
class Stage;

class TouchAreaMap {
public:
    static constexpr qreal kGrid = 2;  // stage units between samples

    explicit TouchAreaMap(Stage* stage);

    // The control that takes a touch at the stage point (null for none).
    Node* ownerAt(QPointF global) const;
    QStringList faults() const;

    static QString describe(const Node* node);

private:
    int index(int col, int row) const { return row * cols_ + col; }
    // Off the whole and half units layouts use, so that no sample lies on a control's very edge.
    QPointF samplePoint(int col, int row) const { return {(col + 0.37) * kGrid, (row + 0.37) * kGrid}; }
    // The control's art on the stage, cut by the clips it lies in.
    static QRectF artOf(const Node* node);
    // The part of the stage the clips around the node let it show in.
    static QRectF shownArea(const Node* node);
    bool hasSquare(const Node* node, int side) const;
    QRectF ownedBox(const Node* node) const;
    QString ownedNear(const Node* node) const;
    QString uncovered(const Node* node, const QRectF& area) const;
    bool isSurface(const QRectF& art) const;
    void checkArt(const Node* node, QStringList& out) const;

    Stage* stage_;
    int cols_ = 0, rows_ = 0;
    QVector<Node*> owners_;
    QList<Node*> controls_;
};
