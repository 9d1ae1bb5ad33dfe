#pragma once
// The GPU display stand-in: one QGraphicsScene in stage units, shown by one QGraphicsView whose
// transform maps stage units to device pixels. Its node tree has three layers, bottom to top:
// the app (where `Root` lives), the pop-up layer (dialogs) and the native overlay (the splash).

#include <QGraphicsScene>
#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <memory>

#include "display/stage/KeyRouter.h"
#include "display/stage/Node.h"
#include "display/stage/TouchRouter.h"

class QGraphicsView;
class KeyboardRoom;
class TouchEventReader;

class Stage : public QObject {
    Q_OBJECT
public:
    Stage(QSizeF stageSize, qreal contentScale, QObject* parent = nullptr);
    ~Stage() override;

    // The stage of the running app (the last one made), or nullptr.
    static Stage* current();

    QSizeF size() const { return size_; }
    qreal stageWidth() const { return size_.width(); }
    qreal stageHeight() const { return size_.height(); }
    qreal contentScale() const { return contentScale_; }
    QRectF viewPort() const { return viewPort_; }
    void setViewPort(const QRectF& viewPort);
    void setSize(QSizeF stageSize);

    QGraphicsScene& scene() { return scene_; }
    Node* root() const { return root_; }
    Node* appLayer() const { return app_; }
    Node* popUpLayer() const { return popUps_; }
    Node* overlayLayer() const { return overlay_; }
    TouchRouter& touches() { return *touches_; }
    // The keys of the view's window, and word of every touch, for keyboard use.
    KeyRouter& keys() { return keys_; }

    // A window onto the stage that feeds pointer input (touches and the mouse) to the touch router.
    QGraphicsView* createView(QWidget* parent = nullptr);
    QGraphicsView* view() const { return view_; }

    // Shows the stage that many stage units higher, so that the text field typed in stays
    // above an on-screen keyboard (0: as laid out).
    void setKeyboardLift(qreal stageUnits);
    qreal keyboardLift() const { return keyboardLift_; }

    // The stage as the screen shows it, in device pixels.
    QImage grab();

    // Every node that cannot be seen now (hidden, transparent, off the stage or clipped away)
    // lets go of its decoded pictures; a picture no shown node holds is freed.
    void releaseHiddenPictures();
    // Every node that can be seen now starts decoding the pictures it does not hold yet, on
    // worker threads side by side, so that the next frame finds them decoded or on their way;
    // meanwhile the shown texts are shaped.
    void prefetchShownPictures();
    // The same for one node about to be shown, before the rest of its scene is built.
    void prefetchPicturesOf(Node* node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitView();

    QSizeF size_;
    qreal contentScale_;
    QRectF viewPort_;
    QGraphicsScene scene_;
    Node* root_;
    Node* app_;
    Node* popUps_;
    Node* overlay_;
    std::unique_ptr<TouchRouter> touches_;
    KeyRouter keys_;
    QGraphicsView* view_ = nullptr;
    std::unique_ptr<TouchEventReader> touchReader_;
    KeyboardRoom* keyboardRoom_ = nullptr;
    qreal keyboardLift_ = 0;
    // The button went down on a widget: Qt has the press, so it gets the rest of it.
    bool widgetPress_ = false;
    // The workers of prefetchShownPictures(); the stage waits for them when it goes.
    QThreadPool decoders_;
};
