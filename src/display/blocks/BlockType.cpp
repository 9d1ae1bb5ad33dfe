/*
 * Builds the column of category labels out of a sprite from the asset sheet and turns taps on it
 * into events. Labels and tabs are kept in two lists that run parallel to `categories()`, so one
 * position addresses all three, while the event and `selected_` carry the category's id instead. A
 * tap goes through `choose`, which restyles the column by way of `select` and then sends the
 * event. The constructor first finds the common text size, then spreads the labels, and styles
 * them last, since styling is what applies that size.
 */
#include "display/blocks/BlockType.h"

#include <algorithm>

#include "program/Specs.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/Globals.h"
#include "display/TouchUtil.h"
#include "text/Translator.h"

namespace {
constexpr int kLabelColor = 0xE8E8E8;
constexpr qreal kLabelSize = 18;  // the largest; a language with longer names gets less
}

const QList<BlockType::Category>& BlockType::categories() {
    // Built on the first call and kept, so the ids are looked up in `Specs` once. The lookup goes
    // by the untranslated name; translation happens when a label's text is set.
    static const QList<Category> list = [] {
        QList<Category> out;
        const QList<std::pair<QString, int>> offered = {{Translator::noop("Motion"), 0xF6AA4F},
                                                        {Translator::noop("Voice&Light"), 0xDFCA57},
                                                        {Translator::noop("Control"), 0x73BE6A},
                                                        {Translator::noop("Sensing"), 0x4B9FCE},
                                                        {Translator::noop("Math"), 0x3F5482},
                                                        {Translator::noop("Variate"), 0x666697}};
        for (const auto& [name, color] : offered) out << Category{name, Specs::entryForCategory(name).id, color};
        return out;
    }();
    return list;
}

int BlockType::pictureFrameFor(const QString& model) {
    if (model == Globals::balanceCar) return 1;
    if (model == Globals::pimlo) return 2;
    if (model == Globals::Quillet) return 3;
    return 0;
}

BlockType::BlockType(int pictureFrame, Node* parent) : Node(parent) {
    Node* look = Globals::getSprite(QStringLiteral("UI"), QStringLiteral("CodingBlockType"));
    addChild(look);
    picture_ = qobject_cast<MovieClip*>(look->getChildByName(QStringLiteral("mc")));
    if (picture_) picture_->gotoAndStop(pictureFrame);
    for (int k = 0; k < categories().size(); ++k) {
        auto* label = qobject_cast<TextField*>(look->getChildByName(QStringLiteral("label%1").arg(k)));
        // A field is made when the sprite has none, so `labels_` gets one entry per category and
        // positions stay aligned.
        if (!label) label = new TextField(76, 36, {}, {}, look);
        Node* tab = look->getChildByName(QStringLiteral("tab%1").arg(k));
        if (tab) {
            tab->setVisible(false);
            tab->setTouchable(false);
        }
        // A missing tab is stored as null to keep the positions aligned, which is why each later
        // use tests it.
        tabs_ << tab;
        label->setText(Translator::map(categories()[k].name));
        labels_ << label;
        label->addEventListener(Touch::EVENT, [this, k](Event& e) {
            if (!TouchUtil::isClick(e)) return;
            choose(k);
        });
    }
    // One size for the whole column: the one at which the longest name still fits its box.
    labelSize_ = kLabelSize;
    // Each label is set to the largest size before it is measured. If the labels fit at 18, 18 and
    // 14, all of them end up at 14.
    for (TextField* label : std::as_const(labels_)) {
        TextFormat f = label->format();
        f.size = kLabelSize;
        label->setFormat(f);
        labelSize_ = std::min(labelSize_, label->fittedSize());
    }
    spreadLabels();
    for (int k = 0; k < labels_.size(); ++k) styleLabel(k, false);
}

void BlockType::spreadLabels() {
    if (labels_.size() < 2) return;
    // The drawn column sets its labels a little closer than a finger; spread them to a finger
    // apart, starting a little higher, so that each answers to a finger-high band of its own.
    const qreal scale = std::abs(labels_[0]->sceneTransform().m22());
    // Read before the loop moves anything. The column grows equally at both ends: with six labels
    // drawn 36 apart that need 40, the first goes up by 4 * 5 / 2 = 10 and the last goes down by
    // 10.
    const qreal drawn = labels_[1]->y() - labels_[0]->y();
    const qreal pitch = std::max(drawn, (kFingerSize + 0.5) / (scale > 0 ? scale : 1));
    const qreal top = labels_[0]->y() - (pitch - drawn) * (labels_.size() - 1) / 2;
    for (int k = 0; k < labels_.size(); ++k) {
        // The tab moves by the same distance as its label, so it stays behind it.
        const qreal dy = top + k * pitch - labels_[k]->y();
        labels_[k]->setY(labels_[k]->y() + dy);
        if (tabs_[k]) tabs_[k]->setY(tabs_[k]->y() + dy);
        labels_[k]->setMinTouchSize(kFingerSize);
    }
}

TextField* BlockType::label(int position) const { return labels_.value(position); }

void BlockType::styleLabel(int k, bool selected) {
    TextField* label = labels_[k];
    TextFormat f = label->format();
    f.size = labelSize_;
    f.color = QColor::fromRgb(QRgb(selected ? categories()[k].color : kLabelColor));
    label->setFormat(f);
    if (tabs_[k]) tabs_[k]->setVisible(selected);
}

// An invalid position changes nothing and sends nothing. Selection comes first, so a listener that
// reads `selectedCategory()` gets the new id.
void BlockType::choose(int position) {
    if (position < 0 || position >= categories().size()) return;
    select(position);
    dispatchEventWith(SHOW_BLOCKS, false, categories()[position].id);
}

void BlockType::select(int position) {
    for (int k = 0; k < labels_.size(); ++k) styleLabel(k, k == position);
    selected_ = position >= 0 && position < categories().size() ? categories()[position].id : 0;
}
