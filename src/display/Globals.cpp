/*
 * Sets up the app's shared objects once and builds display objects out of named asset sheets.
 * load() queues folders on ASSET, which must be set by then, and on completion builds a sheet per
 * folder and registers it through setSheet(). GetSwf() and the getters find it there by name. The
 * table in sheets() owns the sheets, and they hold a pointer to ASSET, so they have to be deleted
 * before it.
 */
#include "display/Globals.h"

#include <QFileInfo>
#include <QHash>

#include "link/ble/Controller.h"
#include "display/assets/AssetManager.h"
#include "display/assets/AssetSheet.h"
#include "display/assets/SheetReader.h"
#include "display/ui/UiSkin.h"
#include "base/Logger.h"
#include "base/Path.h"

namespace {
QHash<QString, AssetSheet*>& sheets() {
    static QHash<QString, AssetSheet*> s;
    return s;
}

template <class T>
T* scaled(T* node) {
    node->setScaleXY(Globals::scale);
    return node;
}
}  // namespace

void Globals::initialize(QObject* stage, const std::function<void()>& initHandle) {
    logger(Klass::of<Globals>(), "initialize, initialized: {0}", initialized_);
    // A null stage leaves initialized_ false, so a later call can still do the work.
    if (initialized_ || !stage) return;
    // Runs before the controller is made, so it can still set makeController.
    if (initHandle) initHandle();
    bleControl = makeController ? makeController() : nullptr;
    initialized_ = true;
    logger(Klass::of<Globals>(), "initialize done");
}

void Globals::load(std::function<void()> complete, std::function<void(double)> progress, const QStringList& entries,
                   std::shared_ptr<SheetReader> ahead) {
    for (const QString& e : entries) ASSET->enqueue(e);
    // The callback holds the reader by shared pointer, so the reader lives as long as the callback
    // does.
    if (ahead) ASSET->setListing(ahead->folder(), [ahead] { return ahead->files(); });
    ASSET->loadQueue([complete, progress, entries, ahead](double fraction) {
        if (progress) progress(fraction);
        if (fraction != 1.0) return;
        for (const QString& e : entries) {
            // The last path segment is the key: "assets/UI" registers the sheet "UI". The reader's
            // description is used just for the entry with the reader's own name; the others are
            // parsed from their bytes.
            const QString name = QFileInfo(e).fileName();
            std::optional<AssetSheet::Description> read;
            if (ahead && ahead->name() == name) read = ahead->take();
            setSheet(name, read ? new AssetSheet(std::move(*read), ASSET, 30)
                                : new AssetSheet(ASSET->getByteArray(name), ASSET, 30));
        }
        if (complete) complete();
    });
}

AssetSheet* Globals::GetSwf(const QString& name) {
    AssetSheet* s = sheets().value(name);
    if (!s) {
        logger(Klass::of<Globals>(), "no asset sheet {0}", name);
        // One shared empty sheet answers each miss, so GetSwf() never returns null.
        static AssetSheet empty(QByteArray(), nullptr, 30);
        return &empty;
    }
    return s;
}

void Globals::setSheet(const QString& name, AssetSheet* sheet) {
    // Takes ownership and deletes the former sheet of that name, so pointers to it from GetSwf()
    // become invalid.
    delete sheets().value(name);
    sheets().insert(name, sheet);
    // The UI kit draws its controls from the user-interface sheet.
    if (name == QLatin1String("UI")) UiSkin::setSheet(sheet);
}

Node* Globals::getSprite(const QString& sheet, const QString& symbol) { return scaled(GetSwf(sheet)->buildSprite(symbol)); }
Image* Globals::getImage(const QString& sheet, const QString& symbol) { return scaled(GetSwf(sheet)->buildImage(symbol)); }
Scale9Image* Globals::getS9(const QString& sheet, const QString& symbol) { return scaled(GetSwf(sheet)->buildS9(symbol)); }
Button* Globals::getButton(const QString& sheet, const QString& symbol) { return scaled(GetSwf(sheet)->buildButton(symbol)); }
MovieClip* Globals::getClip(const QString& sheet, const QString& symbol) { return scaled(GetSwf(sheet)->buildClip(symbol)); }
Image* Globals::getImage_noScale(const QString& sheet, const QString& symbol) { return GetSwf(sheet)->buildImage(symbol); }
Scale9Image* Globals::getS9_noScale(const QString& sheet, const QString& symbol) { return GetSwf(sheet)->buildS9(symbol); }

void Globals::resetForTests() {
    ScreenWidth = ScreenHeight = safeLeft = safeRight = 0;
    haveNotch = false;
    scale = 1;
    scaleFactor = 1;
    GlobalState::resetForTests();
    delete bleControl;
    bleControl = nullptr;
    delete PATH;
    PATH = nullptr;
    // Sheets point into the asset manager: they go with it.
    qDeleteAll(sheets());
    sheets().clear();
    // Clears the UI kit's pointer to the sheet that was just deleted.
    UiSkin::setSheet(nullptr);
    delete ASSET;
    ASSET = nullptr;
    initialized_ = false;
}
