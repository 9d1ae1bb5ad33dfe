/*
 * Runs the DIY screen: a grid of buttons showing one page of the store, whose taps send text to
 * the robot and whose long presses open an editor. Changes go to the store first; initBtns() then
 * loads the list again and refills the grid, so the buttons and dots follow what is stored. The
 * editor reports back through events on this scene. Button and scene touch handlers share
 * longPress, and page_, counted from 0, decides which records the grid shows.
 */
#include "screens/diy/DiyControl.h"

#include "link/ble/Controller.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyButtonStore.h"
#include "screens/diy/DiyColorBtn.h"
#include "base/PreferenceStore.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/LongPress.h"
#include "display/ui/PageIndicator.h"
#include "display/ConnectPrompt.h"
#include "base/AppSettings.h"
#include "display/Globals.h"
#include "base/StringUtil.h"
#include "display/focus/FocusScope.h"
#include "display/Notify.h"
#include "base/EventNames.h"
#include "display/TitleBar.h"
#include "text/Translator.h"

namespace {
const QString kTipStore = QStringLiteral("brivel");
// True while the tip is still to be shown at each visit, false once the user has ticked it away.
const QString kTipKey = QStringLiteral("tarvikDIYTip");
}  // namespace

// Defined here, where DiyButtonStore is a complete type, so that store_ can delete it.
DiyControl::DiyControl() = default;
DiyControl::~DiyControl() = default;

void DiyControl::init(qreal width, qreal height) {
    Scene::init(width, height);
    model_ = Globals::currentDevive;
    store_ = std::make_unique<DiyButtonStore>(DiyButtonStore::storeNameFor(model_));
    makeBackground();
    // The scene itself takes touches on blank space, so a swipe works anywhere.
    setHitArea(QRectF(0, 0, width, height));
    addEventListener(Touch::EVENT, [this](Event& e) {
        if (const Touch* t = Touch::of(e)) onSceneTouch(*t);
    });

    buildTopBar();
    showConnected(Globals::bleIsConnect);
    // The list has to be loaded before placePageControls() asks for the page count.
    getData();
    buildPageButtons();
    // The order matters: buildGrid() measures its free space up to addBtn_, and the page buttons
    // and dots can be placed only around the finished grid.
    placePageControls(buildGrid());

    cover_ = new Cover(width, height, Qt::black, 0.4, this);

    buildFocus();

    addEventListener(EventNames::blueTConnected, [this](Event&) { showConnected(true); });
    addEventListener(EventNames::bleDisconnect, [this](Event&) { showConnected(false); });
    addEventListener(BtnEditor::EDIT_DATA, [this](Event& e) { editorComplete(e.data); });
    addEventListener(BtnEditor::DELETE_DATA, [this](Event& e) { DeleteData(e.data.toInt()); });

    initBtns();
    if (model_ == Globals::tarvik) showTip();
}

void DiyControl::buildTopBar() {
    const qreal s = Globals::scale;
    title_ = new TitleBar(_width, model_, this);
    const qreal bar = title_->barHeight();
    if (TextField* t = title_->titleField(); t && Globals::isTablet()) {
        const QRectF b = t->boundingRect();
        // Moving the pivot to the centre would shift the text by half its size; the new position
        // makes up for that, so the title shrinks in place.
        t->setPivot(b.width() / 2, b.height() / 2);
        t->setXY(t->x() + b.width() / 2, t->y() + b.height() / 2);
        t->setScaleXY(0.8);
    }
    auto centreY = [bar](Node* n) { n->setY((bar - n->height()) / 2); };

    backBtn_ = Globals::getButton("UI", "BackButton");
    addChild(backBtn_);
    backBtn_->setX(Globals::safeLeft + 8 * s);
    centreY(backBtn_);
    backBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { dispatchEventWith(EventNames::showFun, true, "right"); });

    helpBtn_ = Globals::getButton("UI", "HelpButton");
    addChild(helpBtn_);
    helpBtn_->setX(_width - Globals::safeRight - 8 * s - helpBtn_->width());
    centreY(helpBtn_);
    helpBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { helpHandle(); });

    connectMc_ = Globals::getClip("UI", "ConnectClip");
    connectBtn_ = new Button(connectMc_, nullptr, nullptr, this);
    connectBtn_->setX(helpBtn_->x() - 12 * s - connectBtn_->width());
    centreY(connectBtn_);
    connectBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { connectHandle(); });
}

void DiyControl::buildPageButtons() {
    const qreal k = Globals::scale * (Globals::isTablet() ? 0.8 : 1.0);
    addBtn_ = Globals::getButton("UI", "DiyAddPageButton");
    subBtn_ = Globals::getButton("UI", "DiyDelPageButton");
    for (Button* b : {addBtn_, subBtn_}) {
        // Scaled before it is placed, because the right alignment below uses the button's width.
        b->setScaleXY(k);
        addChild(b);
        b->setX(_width - Globals::safeRight - kMargin * Globals::scale - b->width());
    }
    addBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { addPage(); });
    subBtn_->addEventListener(Button::TRIGGERED, [this](Event&) { askDeletePage(); });
}

QRectF DiyControl::buildGrid() {
    const qreal s = Globals::scale;
    // Has to equal the scale DiyColorBtn gives itself, or the cells no longer fit the buttons. At
    // scale 1 a cell is 76 wide on a phone and 53.2 on a tablet.
    const qreal btnScale = s * (Globals::isTablet() ? 0.7 : 1.0);
    const qreal gap = 20 * s;
    const qreal bw = DiyColorBtn::kWidth * btnScale, bh = DiyColorBtn::kHeight * btnScale;
    const QSizeF size(kColumns * bw + (kColumns - 1) * gap, kRows * bh + (kRows - 1) * gap);

    // Centred in what the title bar, the page buttons' column and the dots below leave free.
    const qreal left = Globals::safeLeft + kMargin * s;
    const qreal right = addBtn_->x() - kMargin * s;
    const qreal top = title_->barHeight();
    const qreal bottom = _height - kDotsHeight * s;
    const QRectF grid(left + (right - left - size.width()) / 2, top + (bottom - top - size.height()) / 2, size.width(),
                      size.height());

    grid_ = new Node(this);
    grid_->setXY(grid.x(), grid.y());
    for (int i = 0; i < kColumns * kRows; ++i) {
        auto* btn = new DiyColorBtn(grid_);
        btn->setName(QStringLiteral("btn%1").arg(i));
        // Row by row: the remainder is the column and the quotient the row, so button kColumns
        // starts the second row. The same index is the slot given to recordAt().
        btn->setXY((i % kColumns) * (bw + gap), (i / kColumns) * (bh + gap));
        btn->addEventListener(LongPress::LONG_PRESS, [this, btn](Event&) { openEditor(btn); });
        defaultBtns << btn;
        tapListeners_ << 0;
    }
    return grid;
}

void DiyControl::placePageControls(const QRectF& grid) {
    const qreal s = Globals::scale;
    const qreal gap = 16 * s;
    // The two buttons sit above and below the grid's middle, each half a gap away from it.
    addBtn_->setY(grid.center().y() - gap / 2 - addBtn_->height());
    subBtn_->setY(grid.center().y() + gap / 2);

    indicator_ = new PageIndicator(this);
    indicator_->setScaleXY(s);
    // The width is in the indicator's own units, before its scale: at scale 2 a grid 1200 wide
    // needs 600 here.
    indicator_->setLayoutWidth(grid.width() / s);
    indicator_->setPageCount(pageCount());
    indicator_->setXY(grid.x(), grid.bottom() + (_height - grid.bottom() - indicator_->height()) / 2);
    indicator_->addEventListener(PageIndicator::CHANGE, [this](Event&) { selectPage(indicator_->selectedIndex()); });
}

// Without a store it still answers 1, so that clamping to pageCount() - 1 has a valid range.
int DiyControl::pageCount() const { return store_ ? store_->pageCount() : 1; }

void DiyControl::selectPage(int page) {
    // A step past either end lands on the current page, and the grid is not loaded again: from
    // page 0, -1 becomes 0.
    const int clamped = std::clamp(page, 0, pageCount() - 1);
    if (clamped == page_) return;
    page_ = clamped;
    initBtns();
}

void DiyControl::getData() {
    // load() writes the first empty page at once, so the next load finds a list and the help does
    // not come up again.
    if (store_->load() == DiyButtonStore::Loaded::FirstVisit) helpHandle();
}

void DiyControl::initBtns() {
    for (int i = 0; i < defaultBtns.size(); ++i) {
        // Without this each refill would add one more listener, and a single tap would send its
        // message several times. An id of 0 means that the slot has none.
        if (tapListeners_[i]) defaultBtns[i]->removeEventListener(tapListeners_[i]);
        tapListeners_[i] = 0;
    }
    getData();
    // The list may have become shorter. page_ is settled before the indicator is set, so a CHANGE
    // coming from there finds the same page and selectPage() stops.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    if (indicator_) {
        indicator_->setPageCount(pageCount());
        indicator_->setSelectedIndex(page_);
    }
    for (int slot = 0; slot < defaultBtns.size(); ++slot) {
        DiyColorBtn* btn = defaultBtns[slot];
        btn->initBtn(store_->recordAt(page_, slot));
        if (!btn->dataObj.isConfigured()) continue;
        tapListeners_[slot] = btn->addEventListener(Touch::EVENT, [this, btn](Event& e) {
            if (const Touch* t = Touch::of(e)) onButtonTouch(btn, *t);
        });
    }
}

void DiyControl::onButtonTouch(DiyColorBtn* btn, const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        beginPoint = touch.global;
        return;
    }
    if (touch.phase != TouchPhase::Ended) return;
    endPoint = touch.global;
    // Only sideways travel counts. Below kSwipeTravel the touch is a tap, above it the scene turns
    // the page, and at exactly that distance neither happens.
    if (std::abs(endPoint.x() - beginPoint.x()) >= kSwipeTravel || longPress) return;
    sendMessage(btn);
}

void DiyControl::sendMessage(const DiyColorBtn* btn) {
    if (!Globals::bleIsConnect) {
        ConnectPrompt::show();
        return;
    }
    // The message goes out exactly as typed, whatever the editor's typing mode was.
    if (Globals::bleControl) Globals::bleControl->writeCharacteristic(btn->dataObj.message);
}

void DiyControl::onSceneTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        // Each new touch starts afresh; the flag left by the last long press would otherwise block
        // taps and swipes.
        longPress = false;
        // Noted at the start, since the editor may close before the finger's end is handled here;
        // editor_ alone would then let that touch turn the page.
        swipeBlocked_ = editor_ != nullptr;
        downPoint = touch.global;
        return;
    }
    if (touch.phase != TouchPhase::Ended) return;
    upPoint = touch.global;
    // A finger that opened the editor, or that moves on it, does not turn the page behind it.
    if (longPress || swipeBlocked_ || editor_) return;
    const qreal dx = upPoint.x() - downPoint.x();
    // A swipe to the right goes back a page and one to the left goes on; selectPage() holds both
    // at the ends.
    if (std::abs(dx) > kSwipeTravel) selectPage(dx > 0 ? page_ - 1 : page_ + 1);
}

void DiyControl::addPage() {
    if (!store_->addPage()) Notify::getInstance().showNotify("The maximum number of pages is reached");
    // Goes to the last page in either case: to the new one, or at the limit to the one already
    // there. With 3 pages that is page 2.
    page_ = pageCount() - 1;
    initBtns();
}

void DiyControl::askDeletePage() {
    getData();
    if (store_->records().size() <= DiyButtonStore::kPageSize) {
        Notify::getInstance().showNotify("The last page cannot be deleted", true);
        return;
    }
    // The question may outlive this scene; the pointer is then null and the answer does nothing.
    QPointer<DiyControl> self(this);
    Notify::getInstance().showNotify("Delete this page?", true, [self] {
        if (self) self->subPage();
    }, true);
}

void DiyControl::subPage() {
    // The store reads the list again before it deletes.
    const int p = page_;
    if (!store_->deletePage(p)) return;
    // Shows the page before the deleted one: 3 gives 2 and 1 gives 0. After deleting page 0 it
    // stays at 0, where the following page has moved up.
    page_ = p <= 1 ? 0 : p - 1;
    initBtns();
}

void DiyControl::saveData(const DiyButtonRecord& record) {
    store_->saveRecord(record);
    initBtns();
}

void DiyControl::DeleteData(int index) {
    closeEditor();
    store_->clearRecord(index);
    initBtns();
}

void DiyControl::helpHandle() {
    // Two numbered lines; each is looked up on its own, the numbers are not.
    const QString help = QStringLiteral("1.") + Translator::map("Long press the button for customization") +
                         QStringLiteral("\n2.") + Translator::map("Click the + button to add more pages");
    Notify::getInstance().showNotify(help);
}

void DiyControl::showTip() {
    PreferenceStore& brivel = PreferenceStore::open(kTipStore);
    // The first visit stores true, so the check below lets the tip through.
    if (!brivel.contains(kTipKey)) brivel.write(kTipKey, true);
    if (!brivel.value(kTipKey).toBool()) return;
    const QString text = Translator::map("If DIY function doesn't work please download the latest program from ") + AppSettings::makerWebsite();
    // The callback captures nothing and opens the store by name, so it does not depend on the
    // scene still being there. A tick stores false.
    Notify::getInstance().showNotify(text, false, {}, false, {}, true,
                                     [](bool ticked) { PreferenceStore::open(kTipStore).write(kTipKey, !ticked); });
}

void DiyControl::connectHandle() {
    if (!Globals::bleControl) return;
    // Bluetooth itself comes first, since no connection can be made while it is off. The icon is
    // not touched here; it follows the connected and disconnected events.
    if (Globals::bleControl->getPhoneBleState() == QLatin1String("off")) {
        Notify::getInstance().showNotify("Please turn on Bluetooth");
    } else if (!Globals::bleIsConnect) {
        Globals::dispatcher.dispatchEventWith(EventNames::showConnecting);
    } else {
        Globals::bleControl->disable();
    }
}

void DiyControl::showConnected(bool connected) {
    if (connectMc_) connectMc_->gotoAndStop(connected ? 1 : 0);
}

// Keys: the top bar, the grid (arrows move in it; Enter sends, the menu key or Shift+Enter opens
// the editor), the page buttons and the page dots (Left and Right turn the page); Escape is back.
void DiyControl::buildFocus() {
    auto* scope = new FocusScope(this);
    scope->setProvider([this] {
        QList<FocusTarget> out{FocusTarget::button(backBtn_, Translator::noop("Back")),
                               FocusTarget::button(connectBtn_, Globals::bleIsConnect ? Translator::noop("Disconnect")
                                                                                      : Translator::noop("Connect")),
                               FocusTarget::button(helpBtn_, Translator::noop("Help"))};
        for (DiyColorBtn* btn : std::as_const(defaultBtns)) {
            FocusTarget t;
            t.node = btn;
            // Guards the lambdas below, which may be called after the button is gone.
            QPointer<DiyColorBtn> weak(btn);
            t.name = [weak] {
                if (!weak) return QString();
                return weak->dataObj.name.isEmpty() ? Translator::map("Empty button") : weak->dataObj.name;
            };
            t.press = [this, weak] {
                // As a tap: an unconfigured button sends nothing.
                if (weak && weak->dataObj.color > 0) sendMessage(weak);
            };
            t.menu = [this, weak] {
                if (weak) openEditor(weak);
            };
            t.group = 0;
            out << t;
        }
        out << FocusTarget::button(addBtn_, Translator::noop("Add page"))
            << FocusTarget::button(subBtn_, Translator::noop("Delete page"));
        FocusTarget dots;
        dots.node = indicator_;
        dots.role = FocusRole::Slider;
        dots.name = [this] {
            return StringUtil::substitute(Translator::map("Page {0} of {1}"), QString::number(page_ + 1),
                                          QString::number(pageCount()));
        };
        dots.adjust = [this](int by) {
            // The step is added as it comes, and selectPage() clamps it; the key counts as handled
            // even when the page stays the same.
            selectPage(page_ + by);
            return true;
        };
        out << dots;
        return out;
    });
    scope->setBack([this] { backBtn_->trigger(); });
}

void DiyControl::openEditor(DiyColorBtn* btn) {
    // Set before the early return, so that lifting the finger that pressed long neither sends the
    // message nor turns the page.
    longPress = true;
    if (editor_) return;
    cover_->show();
    // The copied record carries its place in the whole list, which later tells the store what to
    // replace: slot 3 of page 1 is 18 + 3 = 21, so index 22.
    editor_ = new BtnEditor(btn->dataObj);
    editor_->setXY((_width - BtnEditor::kWidth * Globals::scale) / 2, (_height - BtnEditor::kHeight * Globals::scale) / 2);
    addChild(editor_);
}

void DiyControl::closeEditor() {
    // Only forgets the pointer. The editor's finish() is still running while this handler is
    // called, and it removes and disposes of the editor itself.
    editor_ = nullptr;
    cover_->hide();
}

void DiyControl::editorComplete(const QVariant& data) {
    closeEditor();
    // Cancel sends an empty variant, whose type does not match, so nothing is saved.
    if (data.metaType() == QMetaType::fromType<DiyButtonRecord>()) saveData(data.value<DiyButtonRecord>());
}
