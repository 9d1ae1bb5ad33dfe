/*
 * Builds scene nodes from a JSON description of symbols and images. describe() parses the text
 * into plain data, which a sheet can be constructed from directly, so parsing and building can
 * happen apart. Building starts from a symbol name, picks a builder by kind and descends through
 * children, layers and frames, where a child may refer to another symbol. Pictures come from the
 * asset manager, with the sheet adding their described size and resolution. Each call creates new
 * nodes and returns them to the caller.
 */
#include "display/assets/AssetSheet.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

#include "display/assets/AssetManager.h"
#include "display/assets/RawTexture.h"
#include "display/stage/Quad.h"

namespace {
Qt::Alignment alignmentOf(const QJsonObject& spec) {
    Qt::Alignment a;
    const QString h = spec.value("align").toString("center");
    const QString v = spec.value("valign").toString("center");
    // An unknown word counts as centre, just like a missing one.
    a |= h == "left" ? Qt::AlignLeft : h == "right" ? Qt::AlignRight : Qt::AlignHCenter;
    a |= v == "top" ? Qt::AlignTop : v == "bottom" ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

QRectF rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    // A grid must have exactly four numbers; otherwise the rectangle is empty.
    if (a.size() != 4) return {};
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}
}  // namespace

AssetSheet::Description AssetSheet::describe(const QByteArray& description) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(description, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning() << "asset sheet: unreadable description:" << err.errorString();
        // The returned description has valid unset and empty tables.
        return {};
    }
    Description d;
    d.symbols = doc.object().value("symbols").toObject();
    const QJsonObject images = doc.object().value("images").toObject();
    for (auto it = images.begin(); it != images.end(); ++it) {
        const QJsonObject image = it.value().toObject();
        const double r = image.value("resolution").toDouble(1.0);
        // Only resolutions other than 1 are stored, as the lookup in texture() falls back to 1.
        if (r != 1.0) d.resolution.insert(it.key(), r);
        const QSize size(image.value("w").toInt(), image.value("h").toInt());
        // A missing, zero or oversized dimension is not passed on; without a described size the
        // asset manager reads the size from the file.
        const bool sane = !size.isEmpty() && size.width() <= int(RawTexture::kMaxSide) && size.height() <= int(RawTexture::kMaxSide);
        if (sane) d.sizes.insert(it.key(), size);
    }
    d.valid = true;
    return d;
}

AssetSheet::AssetSheet(const QByteArray& description, AssetManager* assets, double fps)
    : AssetSheet(describe(description), assets, fps) {}

AssetSheet::AssetSheet(Description description, AssetManager* assets, double fps)
    : assets_(assets),
      fps_(fps),
      symbols_(std::move(description.symbols)),
      resolution_(std::move(description.resolution)),
      sizes_(std::move(description.sizes)),
      valid_(description.valid) {}

QString AssetSheet::kindOf(const QString& name) const { return symbols_.value(name).toObject().value("kind").toString(); }

QJsonObject AssetSheet::symbol(const QString& name, const QString& kind) const {
    const QJsonObject s = symbols_.value(name).toObject();
    if (s.isEmpty()) {
        // A missing symbol gives a warning and an empty object, from which the builders still make
        // a node out of their defaults.
        qWarning() << "asset sheet: no symbol" << name;
    } else if (!kind.isEmpty() && s.value("kind").toString() != kind) {
        // A wrong kind only warns: the caller's builder then reads the same object as its own
        // kind, and keys it does not know have no effect.
        qWarning() << "asset sheet: symbol" << name << "is a" << s.value("kind").toString() << "not a" << kind;
    }
    return s;
}

Texture AssetSheet::texture(const QString& imageName) const {
    if (!assets_) return {};
    Texture t = assets_->getTexture(imageName, sizes_.value(imageName));
    // The manager's scale and the image's resolution multiply: 2 and 0.5 give 1.
    t.scale *= resolution_.value(imageName, 1.0);
    return t;
}

Node* AssetSheet::build(const QString& name) {
    // No kind is expected here, so only a missing symbol is reported; it ends up as an empty named
    // sprite.
    const QJsonObject s = symbol(name, {});
    Node* n = buildOfKind(s, s.value("kind").toString());
    // Only this route names the node after its symbol; the typed builders below leave the name
    // unset.
    n->setName(name);
    return n;
}

Node* AssetSheet::buildSprite(const QString& name) { return spriteFrom(symbol(name, "sprite")); }
Image* AssetSheet::buildImage(const QString& name) { return imageFrom(symbol(name, "image")); }
Scale9Image* AssetSheet::buildS9(const QString& name) { return s9From(symbol(name, "s9")); }
Button* AssetSheet::buildButton(const QString& name) { return buttonFrom(symbol(name, "button")); }
MovieClip* AssetSheet::buildClip(const QString& name) { return clipFrom(symbol(name, "clip")); }

Node* AssetSheet::buildOfKind(const QJsonObject& spec, const QString& kind) {
    if (kind == "image") return imageFrom(spec);
    if (kind == "s9") return s9From(spec);
    if (kind == "button") return buttonFrom(spec);
    if (kind == "clip") return clipFrom(spec);
    if (kind == "text") return textFrom(spec);
    if (kind == "quad") {
        auto* q = new Quad(spec.value("width").toDouble(), spec.value("height").toDouble(),
                           QColor(spec.value("color").toString("#000000")));
        q->setCornerRadius(spec.value("radius").toDouble());
        return q;
    }
    // Serves "sprite", a missing kind and an unknown one alike.
    return spriteFrom(spec);
}

Node* AssetSheet::buildChild(const QJsonObject& spec) {
    Node* n = nullptr;
    // The first key present decides: a reference to a symbol comes before an inline kind, then a
    // bare image, then a plain group of children. References are followed recursively, so a symbol
    // must not contain itself, directly or through others.
    if (spec.contains("symbol")) {
        n = build(spec.value("symbol").toString());
    } else if (spec.contains("kind")) {
        n = buildOfKind(spec, spec.value("kind").toString());
    } else if (spec.contains("image")) {
        n = imageFrom(spec);
    } else {
        n = spriteFrom(spec);
    }
    // Runs last, so a name given at the place of use replaces the symbol's own name.
    applyCommon(n, spec);
    return n;
}

void AssetSheet::applyCommon(Node* n, const QJsonObject& spec) {
    if (spec.contains("name")) n->setName(spec.value("name").toString());
    // Pivot, position and scale are always written, with 0 or 1 where the description is silent.
    // The optional properties around them are touched only when present, so the builder's values
    // stay otherwise.
    n->setPivot(spec.value("pivotX").toDouble(), spec.value("pivotY").toDouble());
    n->setXY(spec.value("x").toDouble(), spec.value("y").toDouble());
    const double s = spec.value("scale").toDouble(1);
    // The common scale is the default for each axis: scale 2 with scaleX -1 gives -1 across and 2
    // down.
    n->setScales(spec.value("scaleX").toDouble(s), spec.value("scaleY").toDouble(s));
    if (spec.contains("alpha")) n->setAlpha(spec.value("alpha").toDouble());
    if (spec.contains("visible")) n->setVisible(spec.value("visible").toBool());
    if (spec.contains("touchable")) n->setTouchable(spec.value("touchable").toBool());
    if (spec.contains("rotation")) n->setRotation(spec.value("rotation").toDouble());
}

Image* AssetSheet::imageFrom(const QJsonObject& spec) { return new Image(texture(spec.value("image").toString())); }

Scale9Image* AssetSheet::s9From(const QJsonObject& spec) {
    auto* img = new Scale9Image(texture(spec.value("image").toString()), rectOf(spec.value("grid")));
    if (spec.contains("width") || spec.contains("height")) {
        const QSizeF natural = img->size();
        // A dimension left out keeps the picture's natural one: a 40 by 20 picture given only
        // width 100 becomes 100 by 20.
        img->setSize(spec.value("width").toDouble(natural.width()), spec.value("height").toDouble(natural.height()));
    }
    return img;
}

TextField* AssetSheet::textFrom(const QJsonObject& spec) {
    TextFormat f;
    f.size = spec.value("size").toDouble(20);
    f.color = QColor(spec.value("color").toString("#000000"));
    f.bold = spec.value("bold").toBool(false);
    f.align = alignmentOf(spec);
    auto* t = new TextField(spec.value("width").toDouble(100), spec.value("height").toDouble(30),
                            spec.value("text").toString(), f);
    // Wrapping and automatic scaling are both on unless the description turns them off.
    t->setWordWrap(spec.value("wrap").toBool(true));
    t->setAutoScale(spec.value("autoScale").toBool(true));
    return t;
}

Node* AssetSheet::look(const QJsonObject& spec, const QString& key) {
    // Null tells the button that it has no picture of its own for this state.
    if (!spec.contains(key)) return nullptr;
    const QString image = spec.value(key).toString();
    if (spec.contains("grid")) {
        // s9From expects the picture under "image", while here it stands under the state's key, so
        // a small description is put together. The button's states share one grid and size.
        QJsonObject s9{{"image", image}, {"grid", spec.value("grid")}};
        if (spec.contains("width")) s9.insert("width", spec.value("width"));
        if (spec.contains("height")) s9.insert("height", spec.value("height"));
        return s9From(s9);
    }
    return new Image(texture(image));
}

Button* AssetSheet::buttonFrom(const QJsonObject& spec) {
    auto* b = new Button(look(spec, "up"), look(spec, "down"), look(spec, "selected"));
    if (spec.contains("icon")) {
        auto* icon = new Image(texture(spec.value("icon").toString()));
        const QSizeF face = b->bounds().size();
        const QSizeF size = icon->boundingRect().size();
        // Without iconX or iconY the icon is centred on the face: a 40 wide icon on a 100 wide
        // face starts at 30. The face must therefore exist before the icon is placed.
        icon->setXY(spec.value("iconX").toDouble((face.width() - size.width()) / 2),
                    spec.value("iconY").toDouble((face.height() - size.height()) / 2));
        icon->setTouchable(false);
        b->setIcon(icon);
    }
    if (spec.contains("label")) {
        const QJsonObject l = spec.value("label").toObject();
        TextField* t = textFrom(l);
        // The label is not passed through applyCommon, so only its position is read here, besides
        // the text settings.
        t->setXY(l.value("x").toDouble(), l.value("y").toDouble());
        b->setLabel(t);
    }
    b->setToggle(spec.value("toggle").toBool(false));
    return b;
}

Node* AssetSheet::buildLayers(const QJsonArray& layers) {
    auto* frame = new Node;
    // Children are added in the order of the array, which must therefore list them in their
    // intended stacking order.
    for (const QJsonValue& v : layers) frame->addChild(buildChild(v.toObject()));
    return frame;
}

MovieClip* AssetSheet::clipFrom(const QJsonObject& spec) {
    // The clip's own frame rate comes first, then the rate the sheet was constructed with.
    auto* clip = new MovieClip(spec.value("fps").toDouble(fps_));
    for (const QJsonValue& v : spec.value("frames").toArray()) {
        const QJsonObject f = v.toObject();
        // A frame with layers becomes a group; one without is itself read as a single child, so it
        // may hold a symbol, a kind or an image directly. In both forms "label" names the frame.
        Node* frame = f.contains("layers") ? buildLayers(f.value("layers").toArray()) : buildChild(f);
        clip->addFrame(frame, f.value("label").toString());
    }
    return clip;
}

// A sprite without children gives an empty node, not null, so callers can use the result without a
// check.
Node* AssetSheet::spriteFrom(const QJsonObject& spec) { return buildLayers(spec.value("children").toArray()); }
