#pragma once
// The one static holder of app-wide state: screen metrics fixed at start-up, the asset sheet,
// the BLE link controller, and (from GlobalState, which the layers below read) its connection
// flag, the chosen robot model, the version and the global event bus. There is no instance;
// everything lives for the whole run.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "base/GlobalState.h"

class AssetManager;
class AssetSheet;
class SheetReader;
class Button;
class Controller;
class Image;
class MovieClip;
class Node;
class Path;
class Scale9Image;
class QObject;

class Globals : public GlobalState {
public:
    // Screen metrics (stage units), written by start-up.
    static inline double ScreenWidth = 0;
    static inline double ScreenHeight = 0;
    static inline double safeLeft = 0;
    static inline double safeRight = 0;
    static inline bool haveNotch = false;
    static inline double scale = 1;
    static inline int scaleFactor = 1;

    static inline AssetManager* ASSET = nullptr;
    static inline Path* PATH = nullptr;

    // The one link controller, made by `makeController` during initialisation.
    static inline Controller* bleControl = nullptr;

    // Tablets (screens squarer than 3:2, such as 4:3) draw some controls smaller.
    static bool isTablet() { return ScreenHeight > 0 && ScreenWidth / ScreenHeight < 1.5; }

    // How global initialisation makes the link controller: the app sets it (with the backend
    // the command line chose) before start-up, tests set their own.
    static inline std::function<Controller*()> makeController;

    // Runs once per run, however often asked: calls `initHandle`,
    // creates `bleControl` with `makeController`. Every call is logged.
    static void initialize(QObject* stage, const std::function<void()>& initHandle = {});
    static bool initialized() { return initialized_; }

    // Loads the given folders through ASSET; when the fraction reaches exactly 1, builds one
    // sheet per entry (named by its last path segment, 30 frames per second), then `complete`.
    // A sheet whose description `ahead` has read already is built from that reading.
    static void load(std::function<void()> complete, std::function<void(double)> progress, const QStringList& entries,
                     std::shared_ptr<SheetReader> ahead = nullptr);

    // The sheet of that name; asking for one that was never loaded is a programming error.
    static AssetSheet* GetSwf(const QString& name);
    static void setSheet(const QString& name, AssetSheet* sheet);

    // Display objects from a sheet, scaled by `scale` (the _noScale ones are not).
    static Node* getSprite(const QString& sheet, const QString& symbol);
    static Image* getImage(const QString& sheet, const QString& symbol);
    static Scale9Image* getS9(const QString& sheet, const QString& symbol);
    static Button* getButton(const QString& sheet, const QString& symbol);
    static MovieClip* getClip(const QString& sheet, const QString& symbol);
    static Image* getImage_noScale(const QString& sheet, const QString& symbol);
    static Scale9Image* getS9_noScale(const QString& sheet, const QString& symbol);

    // Puts everything back as at process start: for tests.
    static void resetForTests();

private:
    static inline bool initialized_ = false;
};
