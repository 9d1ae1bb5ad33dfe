#include "screens/coding/CodingScreen.h"

#include "screens/coding/CodingKeys.h"
#include "base/EventNames.h"

#include <QGraphicsView>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <cmath>

#include "link/ble/BleCentral.h"
#include "link/ble/Controller.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "program/EditHistory.h"
#include "display/stage/Stage.h"
#include "display/blocks/BlockManual.h"
#include "display/blocks/BlockMenu.h"
#include "display/blocks/BlockType.h"
#include "display/blocks/BlockView.h"
#include "display/blocks/BlocksPanel.h"
#include "display/blocks/ScriptsPanel.h"
#include "display/blocks/TouchManage.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "display/stage/Image.h"
#include "display/stage/Quad.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/LongPress.h"
#include "display/ui/PopUpManager.h"
#include "display/ui/TextInput.h"
#include "link/store/DataManager.h"
#include "program/DemoProjects.h"
#include "text/JsonUtil.h"
#include "screens/coding/CtrlWheel.h"
#include "screens/coding/ProjectListPanel.h"
#include "link/ProjectRunner.h"
#include "screens/coding/VarNameDialog.h"
#include "protocol/PrimObjectFactor.h"
#include "display/ConnectPrompt.h"
#include "display/Globals.h"
#include "base/Logger.h"
#include "base/Preferences.h"
#include "display/Notify.h"
#include "display/TitleBar.h"
#include "text/Translator.h"
#include "screens/world/WorldOverlay.h"

namespace {

constexpr qreal kMargin = 8;     // design units between the screen's edge and a button
constexpr qreal kColumnW = 80;   // the category column
const QColor kCanvasColor("#282c42");
constexpr qreal kColumnCornerReach = 24;  // design units: more than the column's corner radius

const QString kNoBluetooth = Translator::noop(
    "Bluetooth is not available, please restart the app to ensure that the Bluetooth location service is licensed, "
    "or contact us for after-sales help.");
const QString kDemoReadOnly = Translator::noop("The demonstration project cannot be modified.");
const QString kNameIt = Translator::noop("Please name the project.");
const QString kNameTaken = Translator::noop("Project name already exists.");
const QString kUnsaved = Translator::noop("Your program has not been saved. Do you want to continue this operation?");
const QString kAskDelete = Translator::noop("Are you sure to delete this project?");
const QString kDeleteFailed = Translator::noop("Delete Failure!");
const QString kUnreadable = Translator::noop("This project cannot be opened: its text is damaged.");
const QString kTooDeep = Translator::noop(
    "This program is nested too deeply to be saved. Move some blocks out of the innermost ones and save again.");
const QString kSaveFailed = Translator::noop("fail to save!");
const QString kNewProjectPrompt = Translator::noop("New Project");
const QString kUndo = Translator::noop("Undo");
const QString kRedo = Translator::noop("Redo");
const QString kDuplicate = Translator::noop("Duplicate");
const QString kDeleteBlock = Translator::noop("Delete Block");
const QString kCleanUp = Translator::noop("Clean up");
const QString kZoomIn = Translator::noop("Zoom in");
const QString kZoomOut = Translator::noop("Zoom out");

qreal u(qreal v) { return v * Globals::scale; }

QString nameInText(const QString& json) {
    const JsonUtil::Parsed p = JsonUtil::parse(json);
    return p.ok() ? p.value.toObject().value(u"objName").toString() : QString();
}

bool bleSupported() {
    const Controller* link = Globals::bleControl;
    return !link || !link->central() || link->central()->isSupported();
}

// Shows a report of the project store; once it is read, what the store has after it.
void showStoreReport(const DataManager::Report& report) {
    Notify::getInstance().showNotify(report.message(), report.isWarning, [report] {
        if (report.read) report.read();
        if (report.next) showStoreReport(*report.next);
    });
}

// Runs one operation of the project store and shows, in the same moment, what it has for the user.
template <class F>
auto withStore(F&& operation) {
    DataManager& store = DataManager::getInstance();
    auto result = operation(store);
    const QList<DataManager::Report> reports = store.reports();
    for (const DataManager::Report& r : reports) showStoreReport(r);
    return result;
}

}  // namespace

// ' “ [ ] ` ~ ·

CodingScreen::CodingScreen() = default;

CodingScreen::~CodingScreen() {
    FrameClock::shared().cancel(frameId_);
    if (CodingGlobal::getInstance().app == this) {
        CodingGlobal::getInstance().app = nullptr;
        TouchManage::getInstance().cancel();
        BlockArg::userChanged = nullptr;
        BlockMenu::variableNames = nullptr;
    }
    // The keys live on the shared view: they go with the screen.
    for (const QPointer<QObject>& k : std::as_const(shortcuts_)) delete k.data();
    if (manual_) delete manual_.data();
    if (varDialog_) PopUpManager::removePopUp(varDialog_, true);
    // Threads point into the blocks: they go before the blocks do. The canvas's figures own the
    // scripts and go with the screen; the stacks kept for undo go with the history.
    runner_.reset();
    history_.reset();
    releaseDiscarded();
}

ProgramObj* CodingScreen::programObj() const { return &runner_->program(); }
Interpreter* CodingScreen::interp() const { return &runner_->interpreter(); }
BlockRuntime* CodingScreen::runtime() const { return &runner_->runtime(); }

void CodingScreen::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    const QString model = Globals::currentDevive;
    runner_ = std::make_unique<ProjectRunner>(model, Globals::bleControl, ProjectRunner::ScriptOwner::Canvas);
    // Program time is frame time: it pauses in the background, and tests step it. It stands
    // still within a frame, so the 12 ms of work are counted in real milliseconds.
    runner_->setClock([] { return static_cast<qint32>(FrameClock::shared().now()); });
    runner_->interpreter().setRealTimeBudget();
    runner_->onRunningChanged = [this](bool running) { running ? threadStarted() : threadStoped(); };
    runner_->onMessage = [](const QString& text) { Notify::getInstance().showNotify(text, true); };
    BlockView::setFonts(10, 9, 0);
    CodingGlobal::getInstance().app = this;
    BlockArg::userChanged = [this] { setSaveNeeded(); };
    BlockMenu::variableNames = [this] { return runtime()->allVarNames(); };

    buildWorkArea();
    buildTitleBar();
    buildRunButtons();
    // The list ends above Play and Stop, which stay in reach while it is open.
    const Button* play = button(QStringLiteral("playBtn"));
    const qreal listBottom = play ? play->bounds().top() - u(kMargin) : height;
    list_ = new ProjectListPanel(listBottom - u(TitleBar::kHeight), this);
    list_->setXY(width, u(TitleBar::kHeight));
    list_->setVisible(false);
    list_->onAdd = [this] { onNewProject(); };
    list_->onClose = [this] { hideProjectList(); };
    list_->onOpen = [this](int i) { openEntry(i); };
    list_->onDelete = [this](int i) { deleteEntry(i); };
    dragLayer_ = new Node(this);
    dragLayer_->setScaleXY(Globals::scale);
    dragLayer_->setName(QStringLiteral("dragLayer"));
    scripts_->setDragSpace(dragLayer_);
    scripts_->onRelease = [this](Block* top) { releaseStack(top); };
    history_ = std::make_unique<EditHistory>(*scripts_, *programObj());
    buildEditButtons();
    buildShortcuts();
    keys_ = std::make_unique<CodingKeys>(this);

    InstallEmptyProject();
    modelId_ = DemoProjects::modelIdOf(model);
    demoList_ = DemoProjects::forModel(model);

    if (!bleSupported()) Notify::getInstance().showNotify(kNoBluetooth, true);
    else if (!Globals::bleIsConnect) askConnect();
}

void CodingScreen::buildWorkArea() {
    const qreal top = u(TitleBar::kHeight);
    const qreal left = Globals::safeLeft;
    const qreal canvasX = left + u(kColumnW);
    // The canvas reaches in under the column, so that its rounded corners stand on the canvas
    // and not on the sky behind the screen.
    const qreal under = u(kColumnCornerReach);
    auto* canvasBg = new Quad(_width - canvasX + under, _height - top, kCanvasColor, this);
    canvasBg->setXY(canvasX - under, top);
    canvasBg->setTouchable(false);
    scripts_ = new ScriptsPanel(_width - canvasX, _height - top, this);
    scripts_->setName(QStringLiteral("scripts"));
    scripts_->setXY(canvasX, top);
    scripts_->setBaseScale(Globals::scale);
    scripts_->setZoom(Preferences::codingZoom(Globals::currentDevive));
    scripts_->onSaveNeeded = [this] { setSaveNeeded(); };
    // A tap on the canvas (not a scroll, not a drag) puts the palette away.
    auto downAt = std::make_shared<QPointF>();
    scripts_->addEventListener(Touch::EVENT, [this, downAt](Event& e) {
        const Touch* t = Touch::of(e);
        if (!t) return;
        if (t->phase == TouchPhase::Began) {
            *downAt = t->global;
            downOnBlock_ = TouchManage::blockUnder(t->target) != nullptr;
        }
        const QPointF d = t->global - *downAt;
        if (t->phase == TouchPhase::Ended && std::abs(d.x()) < ScrollView::kDragThreshold &&
            std::abs(d.y()) < ScrollView::kDragThreshold)
            hideBlocks();
    });

    // A long press on the canvas's own background offers to tidy it; one on a block is the drag
    // manager's.
    new LongPress(scripts_);
    scripts_->addEventListener(LongPress::LONG_PRESS, [this](Event& e) {
        e.stopPropagation();
        canvasLongPressed(e.data.toPointF());
    });

    column_ = new BlockType(BlockType::pictureFrameFor(Globals::currentDevive), this);
    column_->setXY(left, top);
    column_->addEventListener(BlockType::SHOW_BLOCKS, [this](Event& e) { showCategory(e.data.toInt()); });
    column_->select(-1);

    bin_ = Globals::getImage(QStringLiteral("UI"), QStringLiteral("CodingBin"));
    bin_->setName(QStringLiteral("bin"));
    addChild(bin_);
    bin_->setXY(left + (u(kColumnW) - bin_->width()) / 2, top + u(100));
    bin_->setTouchable(false);
    bin_->setVisible(false);

    palette_ = new BlocksPanel(this);
    palette_->setName(QStringLiteral("palette"));
    palette_->setXY(canvasX, top);
    palette_->setVisible(false);
    palette_->setProgram(programObj());
    palette_->onMakeVariable = [this] { ShowNameVar(); };
    palette_->onSaveNeeded = [this] { setSaveNeeded(); };
    palette_->onMessage = [](const QString& text, bool isWarning) { Notify::getInstance().showNotify(text, isWarning); };
}

void CodingScreen::buildTitleBar() {
    auto* bar = new TitleBar(_width, Globals::currentDevive, this);
    const qreal h = bar->barHeight();
    auto add = [&](const QString& symbol, const QString& name, qreal x, void (CodingScreen::*flow)()) {
        Button* b = Globals::getButton(QStringLiteral("UI"), symbol);
        b->setName(name);
        addChild(b);
        b->setXY(x < 0 ? -x - b->width() : x, (h - b->height()) / 2);
        b->addEventListener(Button::TRIGGERED, [this, flow](Event&) { (this->*flow)(); });
        buttons_ << b;
        return b;
    };
    Button* back = add(QStringLiteral("BackButton"), QStringLiteral("backBtn"), Globals::safeLeft + u(kMargin),
                       &CodingScreen::onBack);
    qreal right = _width - Globals::safeRight - u(kMargin);
    Button* help = add(QStringLiteral("HelpButton"), QStringLiteral("helpBtn"), -right, &CodingScreen::showHelp);
    right = help->x() - u(kMargin);
    Button* list = add(QStringLiteral("ProjectListButton"), QStringLiteral("listBtn"), -right, &CodingScreen::toggleProjectList);
    right = list->x() - u(kMargin);
    Button* save = add(QStringLiteral("SaveButton"), QStringLiteral("saveBtn"), -right, &CodingScreen::saveProject);
    unsavedMark_ = Globals::getImage(QStringLiteral("UI"), QStringLiteral("UnsavedMark"));
    unsavedMark_->setName(QStringLiteral("unsavedMark"));
    addChild(unsavedMark_);
    unsavedMark_->setXY(save->x() + save->width() - unsavedMark_->width() * 0.8, save->y() - u(1));
    unsavedMark_->setTouchable(false);
    unsavedMark_->setVisible(false);

    // As wide as the room left of the centred title allows, 150 at most.
    const qreal fieldX = back->x() + back->width() + u(kMargin);
    const qreal fieldW = std::min(u(150), _width / 2 - u(60) - fieldX);
    nameField_ = new TextInput(fieldW, u(34), this);
    nameField_->setName(QStringLiteral("nameField"));
    nameField_->setFontSize(u(16));
    nameField_->setEllipsisWhenIdle(true);
    nameField_->setPrompt(Translator::map(kNewProjectPrompt));
    nameField_->setRestrict(QStringLiteral("^") + REFUSED_NAME_CHARACTERS);
    nameField_->setXY(fieldX, (h - u(34)) / 2);
    nameField_->addEventListener(TextInput::FOCUS_OUT, [this](Event&) { nameFieldDone(); });
    // A finger anywhere else takes the keyboard away from the field, as on a phone.
    addEventListener(Touch::EVENT, [this](Event& e) {
        const Touch* t = Touch::of(e);
        if (!t || t->phase != TouchPhase::Began || !nameField_->hasFocus()) return;
        if (t->target && nameField_->containsNode(t->target)) return;
        // A widget inside the scene is not always told that it lost the focus: finish here.
        if (QLineEdit* edit = nameField_->lineEdit()) edit->clearFocus();
        nameFieldDone();
    });
}

void CodingScreen::buildRunButtons() {
    Button* stop = Globals::getButton(QStringLiteral("UI"), QStringLiteral("StopButton"));
    Button* play = Globals::getButton(QStringLiteral("UI"), QStringLiteral("PlayButton"));
    stop->setName(QStringLiteral("stopBtn"));
    play->setName(QStringLiteral("playBtn"));
    for (Button* b : {play, stop}) {
        addChild(b);
        buttons_ << b;
    }
    // The corner stays free for the button that opens the window on the robot.
    stop->setXY(_width - Globals::safeRight - WorldOverlay::cornerButtonReach() - u(kMargin) - stop->width(),
                _height - u(kMargin) - stop->height());
    play->setXY(stop->x() - u(kMargin) - play->width(), stop->y());
    play->addEventListener(Button::TRIGGERED, [this](Event&) { onPlay(); });
    stop->addEventListener(Button::TRIGGERED, [this](Event&) { onStop(); });
}

void CodingScreen::buildEditButtons() {
    // The top right corner of the canvas: clear of the title bar, the palette on a phone, the
    // run buttons and the corner button below.
    const qreal top = u(TitleBar::kHeight) + u(kMargin);
    auto add = [&](const QString& symbol, const QString& name, const QString& hint, void (CodingScreen::*flow)()) {
        Button* b = Globals::getButton(QStringLiteral("UI"), symbol);
        b->setName(name);
        if (!hint.isEmpty()) b->setToolTip(Translator::map(hint));
        addChild(b);
        b->addEventListener(Button::TRIGGERED, [this, flow](Event&) { (this->*flow)(); });
        buttons_ << b;
        return b;
    };
    Button* redoBtn = add(QStringLiteral("RedoButton"), QStringLiteral("redoBtn"), kRedo, &CodingScreen::redo);
    Button* undoBtn = add(QStringLiteral("UndoButton"), QStringLiteral("undoBtn"), kUndo, &CodingScreen::undo);
    redoBtn->setXY(_width - Globals::safeRight - u(kMargin) - redoBtn->width(), top);
    undoBtn->setXY(redoBtn->x() - u(kMargin) - undoBtn->width(), top);
    // Zoom in, back to 100% and out, in a column below redo.
    Button* in = add(QStringLiteral("ZoomInButton"), QStringLiteral("zoomInBtn"), kZoomIn, &CodingScreen::zoomIn);
    Button* reset = add(QStringLiteral("ZoomResetButton"), QStringLiteral("zoomResetBtn"), QString(), &CodingScreen::zoomReset);
    Button* out = add(QStringLiteral("ZoomOutButton"), QStringLiteral("zoomOutBtn"), kZoomOut, &CodingScreen::zoomOut);
    qreal y = redoBtn->y() + redoBtn->height() + u(kMargin);
    for (Button* b : {in, reset, out}) {
        b->setXY(redoBtn->x(), y);
        y += b->height() + u(kMargin);
    }
    setZoom(scripts_->zoom());
}

void CodingScreen::zoomIn() { setZoom(scripts_->zoom() + ScriptsPanel::kZoomStep); }
void CodingScreen::zoomOut() { setZoom(scripts_->zoom() - ScriptsPanel::kZoomStep); }
void CodingScreen::zoomReset() { setZoom(100); }

void CodingScreen::setZoom(int percent) {
    // A carried block keeps the size it was picked up at until it is down.
    if (TouchManage::getInstance().isDragging()) return;
    scripts_->setZoom(percent);
    if (scripts_->zoom() != Preferences::codingZoom(Globals::currentDevive))
        Preferences::setCodingZoom(Globals::currentDevive, scripts_->zoom());
    if (Button* b = button(QStringLiteral("zoomInBtn"))) b->setEnabled(scripts_->zoom() < ScriptsPanel::kZoomMax);
    if (Button* b = button(QStringLiteral("zoomOutBtn"))) b->setEnabled(scripts_->zoom() > ScriptsPanel::kZoomMin);
    if (Button* b = button(QStringLiteral("zoomResetBtn"))) b->setEnabled(scripts_->zoom() != 100);
}

void CodingScreen::buildShortcuts() {
    Stage* stage = Stage::current();
    QGraphicsView* view = stage ? stage->view() : nullptr;
    if (!view) return;
    auto add = [&](const char* keys, void (CodingScreen::*flow)()) {
        auto* k = new QShortcut(QKeySequence(QString::fromLatin1(keys)), view);
        QObject::connect(k, &QShortcut::activated, this, [this, flow] { (this->*flow)(); });
        shortcuts_ << k;
    };
    add("Ctrl+Z", &CodingScreen::undo);
    add("Ctrl+Shift+Z", &CodingScreen::redo);
    add("Ctrl+Y", &CodingScreen::redo);
    add("Ctrl++", &CodingScreen::zoomIn);
    add("Ctrl+=", &CodingScreen::zoomIn);
    add("Ctrl+-", &CodingScreen::zoomOut);
    add("Ctrl+0", &CodingScreen::zoomReset);
    shortcuts_ << new CtrlWheel(view->viewport(), [this](int notches) { setZoom(scripts_->zoom() + notches * ScriptsPanel::kZoomStep); });
}

BlockManual* CodingScreen::manual() const { return manual_.data(); }
VarNameDialog* CodingScreen::varNameDialog() const { return varDialog_.data(); }

Button* CodingScreen::button(const QString& name) const {
    for (Button* b : buttons_)
        if (b->name() == name) return b;
    return nullptr;
}

// --- the link and the run ---------------------------------------------------------------------

void CodingScreen::sendData(const QString& text) { runner_->sendData(text); }

void CodingScreen::threadStarted() {
    setPlayEnabled(false);
    // Frames are stepped only from Play until the run is over: a still screen lets the app sleep.
    if (!frameId_ && !leaving_) frameId_ = FrameClock::shared().onFrame([this] { step(); }, this);
}
void CodingScreen::threadStoped() { setPlayEnabled(true); }

void CodingScreen::setPlayEnabled(bool on) {
    if (Button* play = button(QStringLiteral("playBtn"))) play->setEnabled(on);
}

void CodingScreen::step() {
    if (leaving_) return;
    if (!runner_->running()) releaseDiscarded();
    runner_->step();
    if (!runner_->running() && discarded_.isEmpty()) {
        FrameClock::shared().cancel(frameId_);
        frameId_ = 0;
    }
}

void CodingScreen::askConnect() { ConnectPrompt::show(); }

void CodingScreen::onPlay() {
    if (!Globals::bleIsConnect) {
        askConnect();
        return;
    }
    scripts_->saveScripts(false);  // the program runs what lies on the canvas
    if (runner_->play()) setPlayEnabled(false);
}

void CodingScreen::onStop() {
    runner_->stop();
    setPlayEnabled(true);
}

void CodingScreen::onBack() {
    unlessUnsaved([this] {
        // A program left running would drive the robot on with nobody to stop it.
        if (runner_->running()) onStop();
        leaving_ = true;
        FrameClock::shared().cancel(frameId_);
        frameId_ = 0;
        dispatchEventWith(EventNames::showFun, true, QStringLiteral("right"));
    });
}

// --- the save mark, the bin, the palette ------------------------------------------------------

void CodingScreen::setSaveNeeded() {
    if (history_ && history_->applying()) return;
    // A drag reports its edit when the block is down; until then the program is half moved.
    if (history_ && !TouchManage::getInstance().isDragging() && history_->commit()) {
        followHistory();
        return;
    }
    saveNeeded_ = true;
    if (unsavedMark_) unsavedMark_->setVisible(true);
}

void CodingScreen::clearSaveNeed() {
    if (history_) history_->markSaved();
    saveNeeded_ = false;
    if (unsavedMark_) unsavedMark_->setVisible(false);
}

void CodingScreen::followHistory() {
    saveNeeded_ = history_ && !history_->atSaved();
    if (unsavedMark_) unsavedMark_->setVisible(saveNeeded_);
    if (Button* b = button(QStringLiteral("undoBtn"))) b->setEnabled(history_ && history_->canUndo());
    if (Button* b = button(QStringLiteral("redoBtn"))) b->setEnabled(history_ && history_->canRedo());
}

bool CodingScreen::editingBlocked() const {
    // Keys reach the screen under a dialog or the manual too; what is behind those stays put.
    return TouchManage::getInstance().isDragging() || manual_ || varDialog_ ||
           (Notify::canShow() && Notify::getInstance().isShown());
}

void CodingScreen::undo() { stepHistory(&EditHistory::undo); }

void CodingScreen::redo() { stepHistory(&EditHistory::redo); }

void CodingScreen::stepHistory(bool (EditHistory::*move)()) {
    if (!history_ || editingBlocked()) return;
    const qsizetype vars = programObj()->variables().size();
    if (!((*history_).*move)()) return;
    // A step that made or took back a variable changes the palette's variable page.
    if (vars != qsizetype(programObj()->variables().size()) && category_ == Specs::dataCategory) {
        palette_->clearBlocks();
        palette_->showBlocksForCategory(Specs::dataCategory);
    }
    followHistory();
}

Node* CodingScreen::deleArea() { return bin_; }

void CodingScreen::showDeleteArea() {
    bin_->setVisible(true);
    addChild(bin_);
    addChild(dragLayer_);
}

void CodingScreen::hideDeleteArea() { bin_->setVisible(false); }

void CodingScreen::hideBlocks() {
    palette_->setVisible(false);
    // No category is shown, so none stays marked; the palette keeps its page for the next tap.
    if (column_) column_->select(-1);
}

void CodingScreen::discardBlock(BlockView* stack) {
    stack->removeFromParent();
    // Off the canvas but kept: an undo brings it back with its numbers.
    if (history_) history_->keepOff(stack->block());
    else releaseStack(stack->block());
}

void CodingScreen::openActionMenu(const QList<BlockActionMenu::Item>& items, QPointF global) {
    if (actionMenu_) actionMenu_->close();
    actionMenu_ = new BlockActionMenu(items, globalToLocal(global), QSizeF(_width, _height), Globals::scale, this);
    addChild(dragLayer_);
}

void CodingScreen::blockLongPressed(BlockView* block, QPointF global) {
    QPointer<BlockView> v = block;
    QList<BlockActionMenu::Item> items;
    items << BlockActionMenu::Item{QStringLiteral("duplicateRow"), Translator::map(kDuplicate), {}, [this, v](QPointF at) {
                                       if (v) duplicateStack(v->block(), at);
                                   }};
    if (block->block()->op != QLatin1String("whenGreenFlag"))
        items << BlockActionMenu::Item{QStringLiteral("deleteRow"), Translator::map(kDeleteBlock), [this, v] {
                                           if (v) deleteBlockAlone(v->block());
                                       }, {}};
    openActionMenu(items, global);
}

void CodingScreen::canvasLongPressed(QPointF global) {
    if (downOnBlock_ || TouchManage::getInstance().isDragging() || TouchManage::getInstance().heldLong()) return;
    openActionMenu({BlockActionMenu::Item{QStringLiteral("cleanUpRow"), Translator::map(kCleanUp), [this] { cleanUp(); }, {}}},
                   global);
}

void CodingScreen::duplicateStack(Block* b, QPointF global) {
    if (!b || TouchManage::getInstance().isDragging()) return;
    Block* copy = b->duplicate();
    // The copies get numbers of their own; the top takes its number when it is dropped.
    copy->allBlocksDo([this, copy](Block* c) {
        if (c != copy) c->ID = scripts_->nextID++;
    });
    BlockView* v = BlockView::make(copy);
    v->relayout();
    // The finger holds the copy by its left end, as it holds a block it drags.
    const QPointF finger = dragLayer_->globalToLocal(global);
    TouchManage::getInstance().carry(v, finger - QPointF(8, 8), global);
}

void CodingScreen::deleteBlockAlone(Block* b) {
    if (!b || b->op == QLatin1String("whenGreenFlag") || TouchManage::getInstance().isDragging()) return;
    BlockView* v = BlockView::of(b);
    if (!v) return;
    Block* parent = b->parentBlock();
    Block* below = b->isReporter ? nullptr : b->nextBlock();
    if (below) b->removeBlock(below);
    if (parent) {
        // The blocks below close up into the place the block leaves.
        const bool asNext = parent->nextBlock() == b;
        const bool inSub1 = parent->subStack1() == b;
        const bool inSub2 = parent->subStack2() == b;
        parent->removeBlock(b);
        if (below) {
            if (asNext) parent->insertBlock(below);
            else if (inSub1) parent->insertBlockSub1(below);
            else if (inSub2) parent->insertBlockSub2(below);
        }
    } else {
        const int at = scripts_->content()->getChildIndex(v);
        scripts_->content()->removeChild(v);
        if (below) {
            scripts_->placeTop(below, b->x, b->y);
            scripts_->content()->addChildAt(BlockView::of(below), at);
        }
    }
    discardBlock(v);
    scripts_->saveScripts();
}

void CodingScreen::cleanUp() {
    if (TouchManage::getInstance().isDragging()) return;
    scripts_->cleanUp();
}

void CodingScreen::releaseStack(Block* top) {
    if (runner_ && runner_->running()) {
        discarded_ << top;
        if (!frameId_ && !leaving_) frameId_ = FrameClock::shared().onFrame([this] { step(); }, this);
    } else {
        delete top;
    }
}

void CodingScreen::releaseDiscarded() {
    const QList<Block*> gone = discarded_;
    discarded_.clear();
    for (Block* b : gone) delete b;
}

void CodingScreen::showCategory(int id) {
    addChild(palette_);
    addChild(dragLayer_);
    palette_->setVisible(true);
    if (id == category_) return;
    palette_->clearBlocks();
    palette_->showBlocksForCategory(id);
    category_ = id;
}

void CodingScreen::showHelp() {
    if (manual_) return;
    manual_ = new BlockManual(_width, _height, this);
}

void CodingScreen::ShowNameVar() {
    if (varDialog_) return;
    varDialog_ = new VarNameDialog;
    varDialog_->onName = [this](const QString& name) { palette_->createVar(name); };
    PopUpManager::addPopUp(varDialog_, true, true);
    varDialog_->input()->setFocus();
}

// --- programs and projects --------------------------------------------------------------------

void CodingScreen::installProgram() {
    runtime()->installProject([this](ProgramObj* p) { showProgram(p); });
}

void CodingScreen::showProgram(ProgramObj* p) {
    scripts_->viewScriptsFor(p);
    if (history_) history_->reset();
    clearSaveNeed();
    followHistory();
    // The Variate listing names the variables of the program shown: fill it afresh next time.
    if (category_ == Specs::dataCategory) category_ = 100;
}

void CodingScreen::InstallEmptyProject() {
    nameField_->setText(QString());
    programObj()->clearScripts();
    if (const BlockSpec* row = Specs::specForOp(Specs::currentCommands(), QStringLiteral("whenGreenFlag"))) {
        auto* hat = new Block(*row);
        hat->x = 40;
        hat->y = 30;
        programObj()->scripts << hat;
    }
    installProgram();
    projectId_ = kNewProject;
}

bool CodingScreen::LoadProject(const QString& json, const QString& shownName) {
    QString error;
    if (!runner_->load(json, &error)) {
        logger(this, "project not readable: {0}", error.left(200));
        Notify::getInstance().showNotify(kUnreadable, true);
        return false;
    }
    nameField_->setText(shownName.isEmpty() ? programObj()->objName : shownName);
    if (QLineEdit* edit = nameField_->lineEdit()) edit->setCursorPosition(0);  // show the name from its start
    showProgram(programObj());
    return true;
}

void CodingScreen::nameFieldDone() { programObj()->objName = nameField_->text(); }

void CodingScreen::saveProject() {
    if (projectId_ == DemoProjects::kDemoId) {
        Notify::getInstance().showNotify(kDemoReadOnly, true);
        return;
    }
    if (nameField_->hasFocus() || !nameField_->text().isEmpty()) nameFieldDone();
    const QString name = nameField_->text();
    if (programObj()->objName == ProgramObj::UNNAMED || name.isEmpty()) {
        Notify::getInstance().showNotify(kNameIt, true);
        return;
    }
    if (withStore([&](DataManager& store) { return store.haveProjectName(name, modelId_, projectId_); })) {
        Notify::getInstance().showNotify(kNameTaken, true);
        return;
    }
    scripts_->saveScripts(false);
    ProjectRow row;
    row.modelId = modelId_;
    row.json = runner_->projectText();
    // What is stored must open again: a program nested deeper than the reader reads stays unsaved.
    const JsonUtil::Parsed back = JsonUtil::parse(row.json);
    if (!back.ok()) {
        logger(this, "the project text does not read back: {0}", back.error.left(200));
        Notify::getInstance().showNotify(back.tooDeep ? kTooDeep : kSaveFailed, true);
        return;
    }
    bool saved = false;
    if (withStore([&](DataManager& store) { return store.haveProject(projectId_); })) {
        saved = withStore([&](DataManager& store) { return store.updateProject(row, projectId_); });
    } else {
        const int id = withStore([&](DataManager& store) { return store.addProject(row, programObj()->objName); });
        // A failed first save keeps the project as it was, new or stored before.
        saved = id > 0;
        if (saved) projectId_ = id;
    }
    // The mark goes only with a success: a Back after a failed save still asks first.
    if (saved) clearSaveNeed();
}

void CodingScreen::unlessUnsaved(const std::function<void()>& then) {
    if (!saveNeeded_) {
        then();
        return;
    }
    Notify::getInstance().showNotify(kUnsaved, true, then, true);
}

void CodingScreen::onNewProject() {
    if (listShown_) hideProjectList();
    unlessUnsaved([this] { InstallEmptyProject(); });
}

void CodingScreen::toggleProjectList() {
    if (listShown_) {
        hideProjectList();
        return;
    }
    QList<ProjectListPanel::Entry> entries;
    // A demonstration is shown under the translation of its name; its text keeps the English one.
    for (const ProjectRow& demo : std::as_const(demoList_))
        entries << ProjectListPanel::Entry{Translator::map(nameInText(demo.json)), demo.projectId, true};
    const QList<ProjectRow> rows = withStore([&](DataManager& store) { return store.getProjectByModelId(modelId_); });
    for (const ProjectRow& row : rows) entries << ProjectListPanel::Entry{nameInText(row.json), row.projectId, false};
    list_->fill(entries);
    listShown_ = true;
    addChild(list_);
    addChild(dragLayer_);
    list_->setVisible(true);
    list_->setX(_width);
    list_->tweenTo(Node::Property::X, _width - Globals::safeRight - list_->panelWidth(), ProjectListPanel::kSlideSeconds,
                   QEasingCurve::OutQuint);
}

void CodingScreen::hideProjectList() {
    listShown_ = false;
    list_->killTweens();
    list_->setVisible(false);
    list_->setX(_width);
    list_->clearEntries();
}

void CodingScreen::openEntry(int index) {
    if (index < 0 || index >= list_->count()) return;
    const ProjectListPanel::Entry entry = list_->entry(index);
    unlessUnsaved([this, entry] {
        std::optional<ProjectRow> row;
        if (entry.demo) {
            for (const ProjectRow& demo : std::as_const(demoList_))
                if (demo.projectId == entry.projectId) row = demo;
        } else {
            row = withStore([&](DataManager& store) { return store.getProjectByProjectId(entry.projectId); });
        }
        if (row && LoadProject(row->json, entry.demo ? entry.name : QString())) projectId_ = entry.demo ? DemoProjects::kDemoId : row->projectId;
        hideProjectList();
    });
}

void CodingScreen::deleteEntry(int index) {
    if (index < 0 || index >= list_->count() || list_->entry(index).demo) return;
    const int id = list_->entry(index).projectId;
    // A question, not a warning: the normal look, with Cancel.
    Notify::getInstance().showNotify(kAskDelete, false, [this, id] {
        if (!withStore([id](DataManager& store) { return store.deleteProject(id); })) {
            Notify::getInstance().showNotify(kDeleteFailed, true);
            return;
        }
        for (int i = 0; i < list_->count(); ++i)
            if (!list_->entry(i).demo && list_->entry(i).projectId == id) list_->removeEntry(i);
    }, true);
}
