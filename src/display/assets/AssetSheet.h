#pragma once
// The user-interface asset sheet: builds display objects by symbol name from the sheet's
// description file and the textures of an AssetManager. A symbol is an image, a nine-slice
// image, a button, a frame clip or a sprite (a container of named children). A name the sheet
// does not hold is logged and yields an empty object of the asked kind, never a crash.

#include <QHash>
#include <QJsonObject>
#include <QSize>

#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Node.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/SkinArt.h"

class AssetManager;

class AssetSheet final : public SkinArt {
public:
    // What a sheet's description file says, read apart from any asset manager, so that it can
    // be parsed on a worker thread while the GUI thread does other work.
    struct Description {
        QJsonObject symbols;
        QHash<QString, double> resolution;  // images drawn from fewer pixels than the sheet's scale
        QHash<QString, QSize> sizes;        // each image's pixels, so that no file is opened for them
        bool valid = false;
    };
    static Description describe(const QByteArray& description);

    AssetSheet(const QByteArray& description, AssetManager* assets, double fps);
    AssetSheet(Description description, AssetManager* assets, double fps);

    bool isValid() const { return valid_; }
    bool hasSymbol(const QString& name) const { return symbols_.contains(name); }
    QString kindOf(const QString& name) const;

    Node* build(const QString& name);  // any kind
    Node* buildSprite(const QString& name);
    Image* buildImage(const QString& name) override;
    Scale9Image* buildS9(const QString& name) override;
    Button* buildButton(const QString& name) override;
    MovieClip* buildClip(const QString& name);

    Texture texture(const QString& imageName) const;

private:
    QJsonObject symbol(const QString& name, const QString& kind) const;
    Node* buildChild(const QJsonObject& spec);
    Node* buildOfKind(const QJsonObject& spec, const QString& kind);
    Node* buildLayers(const QJsonArray& layers);
    Image* imageFrom(const QJsonObject& spec);
    Scale9Image* s9From(const QJsonObject& spec);
    Button* buttonFrom(const QJsonObject& spec);
    MovieClip* clipFrom(const QJsonObject& spec);
    Node* spriteFrom(const QJsonObject& spec);
    Node* look(const QJsonObject& spec, const QString& key);
    static TextField* textFrom(const QJsonObject& spec);
    static void applyCommon(Node* node, const QJsonObject& spec);

    AssetManager* assets_;
    double fps_;
    QJsonObject symbols_;
    QHash<QString, double> resolution_;  // images drawn from fewer pixels than the sheet's scale
    QHash<QString, QSize> sizes_;
    bool valid_ = false;
};
