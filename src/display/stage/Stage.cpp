#include "display/stage/Stage.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <utility>

#include "display/stage/FontWarmUp.h"
#include "display/stage/KeyboardRoom.h"
#include "display/stage/TouchEventReader.h"
#include "display/stage/WaitingWork.h"

namespace {
Stage* g_current = nullptr;

class StageRoot : public Node {
public:
    StageRoot() { setStageRoot(); }
};
}  // namespace

Stage::Stage(QSizeF stageSize, qreal contentScale, QObject* parent)
    : QObject(parent), size_(stageSize), contentScale_(contentScale),
      viewPort_(0, 0, stageSize.width() * contentScale, stageSize.height() * contentScale) {
    scene_.setSceneRect(0, 0, size_.width(), size_.height());
    scene_.setItemIndexMethod(QGraphicsScene::NoIndex);
    root_ = new StageRoot;
    scene_.addItem(root_);
    app_ = new Node(root_);
    popUps_ = new Node(root_);
    overlay_ = new Node(root_);
    touches_ = std::make_unique<TouchRouter>(root_);
    touches_->setPressHook([this] { keys_.pointerUsed(); });
    g_current = this;
    // A few workers decode a screen's pictures side by side; each more would cost the GUI thread
    // its start while the first frame is being made.
    decoders_.setMaxThreadCount(std::min(decoders_.maxThreadCount(), 4));
}

Stage::~Stage() {
    if (g_current == this) g_current = nullptr;
    // A shown view still sends events to its viewport while it is destroyed: by then it is no
    // view any more, so the filter must not see them.
    QGraphicsView* view = std::exchange(view_, nullptr);
    if (view) view->viewport()->removeEventFilter(this);
    delete view;
}

Stage* Stage::current() { return g_current; }

void Stage::setViewPort(const QRectF& viewPort) {
    viewPort_ = viewPort;
    fitView();
}

void Stage::setSize(QSizeF stageSize) {
    size_ = stageSize;
    scene_.setSceneRect(0, 0, size_.width(), size_.height());
    fitView();
}

QGraphicsView* Stage::createView(QWidget* parent) {
    if (view_) return view_;
    view_ = new QGraphicsView(&scene_, parent);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // One rectangle around all changes: the raster engine copies pictures into a rectangular
    // clip directly, while a clip of several rectangles sends every picture through its
    // span filler and worker threads.
    view_->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    view_->setBackgroundBrush(Qt::black);
    // The view paints its black background over all it shows: the viewport's own fill of the
    // palette colour under it would be a second pass over every pixel of every frame.
    view_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    view_->viewport()->installEventFilter(this);
    touchReader_ = std::make_unique<TouchEventReader>(view_, *touches_);
    keyboardRoom_ = new KeyboardRoom(view_, [this](qreal lift) { setKeyboardLift(lift); }, view_);
    view_->installEventFilter(this);  // for its keys
    fitView();
    return view_;
}

void Stage::fitView() {
    if (!view_) return;
    view_->setTransform(QTransform::fromScale(contentScale_, contentScale_));
    view_->setSceneRect(0, keyboardLift_, size_.width(), size_.height());
    view_->setFixedSize(viewPort_.size().toSize());
}

void Stage::setKeyboardLift(qreal stageUnits) {
    keyboardLift_ = stageUnits;
    fitView();
}

bool Stage::eventFilter(QObject* watched, QEvent* event) {
    if (!view_) return false;
    const auto type = event->type();
    if (watched == view_ && (type == QEvent::KeyPress || type == QEvent::KeyRelease))
        return keys_.keyEvent(static_cast<QKeyEvent*>(event));
    if (watched == view_ && type == QEvent::FocusOut) keys_.focusLost();
    if (watched != view_->viewport()) return false;
    if (const auto touch = touchReader_->read(event); touch != TouchEventReader::Verdict::NotMine)
        return touch == TouchEventReader::Verdict::Taken;
    const bool press = type == QEvent::MouseButtonPress;
    if (!press && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPointF p = view_->mapToScene(me->position().toPoint());
    if (press && !touches_->isDown()) {
        // Text inputs are real widgets: let Qt give them their clicks, and the moves and the
        // release that end it, or the scene keeps the first field as its mouse grabber and
        // every later click goes there.
        widgetPress_ = false;
        for (QGraphicsItem* item : scene_.items(p))
            if (item->isWidget() && item->isVisible()) widgetPress_ = true;
        if (widgetPress_) return false;
    }
    if (widgetPress_) {
        if (type == QEvent::MouseButtonRelease) widgetPress_ = false;
        return false;
    }
    if (press) touches_->press(p);
    else if (type == QEvent::MouseMove) touches_->move(p);
    else touches_->release(p);
    return true;
}

QImage Stage::grab() {
    QImage img(viewPort_.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    scene_.render(&p, QRectF(0, 0, size_.width() * contentScale_, size_.height() * contentScale_),
                  QRectF(0, 0, size_.width(), size_.height()));
    return img;
}

namespace {
// Whether any of the item can be seen on the stage `area`.
bool seen(const QGraphicsItem* item, QRectF area) {
    if (!item->isVisible() || item->effectiveOpacity() <= 0) return false;
    for (const QGraphicsItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->flags() & QGraphicsItem::ItemClipsChildrenToShape) area &= up->mapRectToScene(up->boundingRect());
    return area.intersects(item->sceneBoundingRect());
}
}  // namespace

void Stage::prefetchShownPictures() {
    const QRectF area(QPointF(0, 0), size_);
    // In the order the frame paints them, so that the first picture it needs is decoded first.
    QList<Node*> shown;
    for (QGraphicsItem* item : scene_.items(Qt::AscendingOrder)) {
        auto* node = qobject_cast<Node*>(item->toGraphicsObject());
        if (node && seen(item, area)) shown << node;
    }
    for (Node* node : std::as_const(shown)) node->prefetchPictures(decoders_);
    // The texts are shaped while the pictures decode, instead of in the frame that waits for
    // both; if the font list is still being read, in the frame's first wait for a picture once
    // it is.
    if (FontWarmUp::ready()) {
        for (Node* node : std::as_const(shown)) node->prepareToPaint();
        return;
    }
    QList<QPointer<Node>> later(shown.begin(), shown.end());
    WaitingWork::set(&FontWarmUp::ready, [later] {
        for (const QPointer<Node>& node : later)
            if (node) node->prepareToPaint();
    });
}

void Stage::prefetchPicturesOf(Node* node) {
    if (node) node->prefetchPictures(decoders_);
}

void Stage::releaseHiddenPictures() {
    const QRectF area(QPointF(0, 0), size_);
    for (QGraphicsItem* item : scene_.items()) {
        auto* node = qobject_cast<Node*>(item->toGraphicsObject());
        if (node && node->holdsPictures() && !seen(item, area)) node->releasePictures();
    }
}
