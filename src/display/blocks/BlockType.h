#pragma once
// The category column beside the palette (and in the block manual): a picture of the robot and
// six category labels, all in one size, the largest at which every label of the language fits.
// Tapping a label selects it (drawn in its category's colour on a light tab) and sends
// "show_blocks" on the column itself with the category's id.

#include <QList>
#include <QString>

#include "display/stage/Node.h"

class MovieClip;
class TextField;

class BlockType : public Node {
    Q_OBJECT
public:
    static inline const QString SHOW_BLOCKS = QStringLiteral("show_blocks");

    struct Category {
        QString name;  // English; the label shows its translation
        int id;
        int color;  // the selection colour
    };
    // The six categories offered, in the column's order.
    static const QList<Category>& categories();
    // The frame of the robot picture for a model (Tarvik 0, Wendal 1, Pimlo 2, Quillet 3).
    static int pictureFrameFor(const QString& model);

    // Built from the asset sheet; `pictureFrame` picks the robot picture.
    explicit BlockType(int pictureFrame, Node* parent = nullptr);

    int selectedCategory() const { return selected_; }
    // Marks position k as selected (no event); -1 clears the selection.
    void select(int position);
    // What a tap on the category at `position` does: marks it and shows its blocks.
    void choose(int position);
    int count() const { return int(labels_.size()); }
    TextField* label(int position) const;
    MovieClip* picture() const { return picture_; }

private:
    void spreadLabels();
    void styleLabel(int position, bool selected);

    MovieClip* picture_ = nullptr;
    QList<TextField*> labels_;
    QList<Node*> tabs_;
    int selected_ = 0;
    qreal labelSize_ = 0;
};
