// The art of the common chrome and the cards, laid out on pages to look at: the robots, the model
// and function cards at full scale, every button in each of its looks, the frames of the clips,
// and the bars and panels with their buttons put together as the screens will put them.
#include <QColor>
#include <QStringList>

#include "display/assets/AssetSheet.h"
#include "display/stage/Image.h"
#include "display/stage/MovieClip.h"
#include "display/stage/Quad.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/Globals.h"
#include "app/Root.h"
#include "display/TitleBar.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
// Builds display nodes from the UI sheet and saves pictures of them page by page. The lambda at
// the end starts the app, then opens one Gallery after another, each in its own block. Helpers
// such as menuCard and sidePanel build a node, Gallery::add places it with a caption, and the
// destructor saves the last page. A page owns what is put on it and deletes it when the page goes,
// so a node handed to a Gallery must not be used after that.
const QStringList kModels = {"Tarvik", "Wendal", "Pimlo", "Gosmer", "Quillet"};
// Holds the same five names as kModels in another order; only the menu cards are laid out by it.
const QStringList kMenuOrder = {"Tarvik", "Pimlo", "Wendal", "Gosmer", "Quillet"};

// The width is taken as given, already scaled, while the height and font size are scaled here.
// Wrapping is off so that a long label stays on the single line that Gallery::add reserves for it.
TextField* caption(const QString& text, qreal width) {
    TextFormat f;
    f.size = 11 * Globals::scale;
    f.color = QColor("#22335c");
    auto* t = new TextField(width, 16 * Globals::scale, text, f);
    t->setWordWrap(false);
    t->setTouchable(false);
    return t;
}

// Pictures of the sheet, as the screens get them: in design units times Globals::scale.
Image* picture(const QString& imageName) {
    auto* img = new Image(Globals::GetSwf("UI")->texture(imageName));
    img->setScaleXY(Globals::scale);
    return img;
}

// Lays items out left to right in rows on pages the size of the stage over the sky background,
// and saves each page when the next item no longer fits.
class Gallery final {
public:
    // Opens the first page at once, so add can rely on page_ being set. The context is kept by
    // reference and must outlive the gallery.
    Gallery(ShotContext& context, QString name) : c_(context), name_(std::move(name)) { newPage(); }
    // Saves the last, partly filled page. This is why each gallery below stands in its own block:
    // its page is saved and removed before the next one begins.
    ~Gallery() { finish(); }

    // Takes over the item. The size is measured first, then the row is broken if needed, then the
    // page, because a new row changes the y that the page test uses.
    void add(Node* item, const QString& label) {
        const qreal gap = kGap * Globals::scale;
        const QRectF b = item->bounds();
        // A narrow item still gets a cell 60 units wide, to leave room for its caption.
        const qreal w = std::max(b.width(), 60 * Globals::scale);
        const qreal h = b.height() + 16 * Globals::scale;
        if (x_ + w > Globals::ScreenWidth - gap) newRow();
        // The onPage_ test keeps an item taller than the stage from saving an empty page first: it
        // is placed on the fresh page even though it does not fit.
        if (y_ + h > Globals::ScreenHeight - gap / 2 && onPage_ > 0) {
            save();
            newPage();
        }
        ++onPage_;
        auto* cell = new Node;
        // Subtracting the bounds' edges cancels artwork that does not start at its own origin, and
        // the spare width is split in two. At scale 1, an item at x 0 with bounds from -5 and 40
        // wide gets a 60 wide cell and x = 0 + 5 + 10 = 15, so its art runs from 10 to 50.
        item->setXY(item->x() - b.left() + (w - b.width()) / 2, item->y() - b.top());
        cell->addChild(item);
        if (!label.isEmpty()) {
            TextField* t = caption(label, w);
            t->setY(b.height() + 1);
            cell->addChild(t);
        }
        cell->setXY(x_, y_);
        page_->addChild(cell);
        x_ += w + gap;
        rowHeight_ = std::max(rowHeight_, h);
    }

    void newRow() {
        // Does nothing while the row is still empty, so a second call in a row leaves no blank
        // gap, and an item wider than the stage stays on the row it was given.
        if (x_ <= kGap * Globals::scale) return;
        x_ = kGap * Globals::scale;
        // The tallest cell sets the step. At scale 1, a row at y 10 with a tallest cell of 116
        // puts the next at 10 + 116 + 10 = 136.
        y_ += rowHeight_ + kGap * Globals::scale;
        rowHeight_ = 0;
    }

    void finish() {
        // A cleared page_ makes a second call harmless, so the destructor may follow an explicit
        // finish.
        if (!page_) return;
        save();
        page_->removeFromParent(true);
        page_ = nullptr;
        AppDriver::flushDeletes();
    }

private:
    static constexpr qreal kGap = 10;

    // Throws the current page away without saving it, so add calls save first. The old nodes are
    // flushed before the new page is built.
    void newPage() {
        if (page_) page_->removeFromParent(true);
        AppDriver::flushDeletes();
        page_ = new Node;
        Image* bg = Globals::getImage_noScale("UI", "Background");
        const QSizeF s = bg->boundingRect().size();
        // The larger of the two ratios makes the background cover the stage and overflow on one
        // side. For a 1000 by 600 stage and a 500 by 400 image the ratios are 2 and 1.5, and 2
        // gives 1000 by 800.
        bg->setScaleXY(std::max(Globals::ScreenWidth / s.width(), Globals::ScreenHeight / s.height()));
        page_->addChild(bg);
        page_->setTouchable(false);
        c_.app().root()->addChild(page_);
        x_ = y_ = kGap * Globals::scale;
        rowHeight_ = 0;
        onPage_ = 0;
    }

    // The counter is raised before use, so the first page of "robots" is saved as chrome-robots-1.
    void save() { c_.save(QStringLiteral("chrome-%1-%2").arg(name_).arg(++pages_)); }

    ShotContext& c_;
    QString name_;
    Node* page_ = nullptr;
    qreal x_ = 0, y_ = 0, rowHeight_ = 0;
    int pages_ = 0;
    int onPage_ = 0;
};

Node* menuCard(const QString& model) {
    Node* card = Globals::getSprite("UI", "MenuCard" + model);
    // qobject_cast gives null when the child is absent or of another type, and the card then keeps
    // the label it came with.
    if (auto* label = qobject_cast<TextField*>(card->getChildByName("label"))) label->setText(model);
    return card;
}

Node* funCard(const QString& kind, const QString& text, const QString& model) {
    Node* card = Globals::getSprite("UI", "FunCard" + kind);
    // Translated here, when the card is built; callers pass the untranslated text.
    if (auto* label = qobject_cast<TextField*>(card->getChildByName("label"))) label->setText(Translator::map(text));
    if (auto* mc = qobject_cast<MovieClip*>(card->getChildByName("mc"))) mc->gotoAndStop(model);
    return card;
}

// A title bar as the function menu builds it: back at the left, the model's name in the middle,
// the connect clip and help at the right.
Node* functionBar(const QString& model, int connectFrame, qreal width) {
    // The width is in stage pixels, already scaled, so only the offsets are multiplied by k.
    // sidePanel differs: it takes design units.
    auto* bar = new TitleBar(width, model);
    const qreal k = Globals::scale;
    Button* back = Globals::getButton("UI", "BackButton");
    back->setXY(8 * k, 1 * k);
    bar->addChild(back);
    Image* icon = Globals::getImage("UI", "RobotIcon" + model);
    icon->setScaleXY(k * 0.66);
    icon->setXY(width / 2 - 86 * k, 3 * k);
    bar->addChild(icon);
    MovieClip* connect = Globals::getClip("UI", "ConnectClip");
    connect->gotoAndStop(connectFrame);
    connect->setXY(width - 108 * k, 1 * k);
    bar->addChild(connect);
    Button* help = Globals::getButton("UI", "HelpButton");
    help->setXY(width - 54 * k, 1 * k);
    bar->addChild(help);
    return bar;
}

// A side panel: the white panel, its blue title bar with buttons at both ends, a few rows.
Node* sidePanel(qreal width, qreal height, const QString& title, bool refresh, const QStringList& rows) {
    const qreal k = Globals::scale;
    auto* panel = new Node;
    Scale9Image* bg = Globals::getS9_noScale("UI", "PanelBackground");
    // Sized in design units and then scaled as a whole. Passing width * k here would apply the
    // scale twice.
    bg->setSize(width, height);
    bg->setScaleXY(k);
    panel->addChild(bg);
    Scale9Image* bar = Globals::getS9_noScale("UI", "PanelTitleBar");
    bar->setSize(width, 44);
    bar->setScaleXY(k);
    panel->addChild(bar);
    TextFormat f;
    f.size = 18 * k;
    f.bold = true;
    f.color = QColor("#ffffff");
    // The title is 100 units narrower than the panel and starts at 50, which leaves equal room for
    // a button at each end. The parent goes in through the constructor, so no addChild follows.
    auto* t = new TextField((width - 100) * k, 40 * k, title, f, panel);
    t->setXY(50 * k, 0);
    if (refresh) {
        Button* r = Globals::getButton("UI", "RefreshButton");
        r->setXY(6 * k, 1 * k);
        panel->addChild(r);
    }
    Button* close = Globals::getButton("UI", "CloseListButton");
    close->setXY((width - 40) * k, 4 * k);
    panel->addChild(close);
    TextFormat rf;
    rf.size = 16 * k;
    rf.color = QColor("#22335c");
    rf.align = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0) {
            // Added before the row's text so that the highlight lies behind it. Only the first row
            // is shown as chosen.
            auto* sel = new Quad((width - 16) * k, 34 * k, QColor("#dcefff"), panel);
            sel->setCornerRadius(10 * k);
            sel->setXY(8 * k, (52 + i * 38) * k);
        }
        auto* row = new TextField((width - 36) * k, 34 * k, rows[i], rf, panel);
        // Rows are 38 units apart and 34 high, starting 8 below the 44 unit title bar: 52, 90,
        // 128, 166. A fourth row ends at 200, inside the 220 high panels used below.
        row->setXY(20 * k, (52 + i * 38) * k);
    }
    return panel;
}

RegisterShots chrome("chrome", [](ShotContext& c) {
    if (!c.start()) return;
    const qreal k = Globals::scale;
    {
        Gallery g(c, "robots");
        for (const QString& m : kModels) g.add(Globals::getImage("UI", "Robot" + m), "Robot" + m);
        g.newRow();
        for (const QString& m : kModels) g.add(Globals::getImage("UI", "RobotIcon" + m), "RobotIcon" + m);
    }
    {
        Gallery g(c, "menucards");
        for (const QString& m : kMenuOrder) g.add(menuCard(m), "MenuCard" + m);
    }
    const QList<QPair<QString, QString>> functions = {
        {"Remote", Translator::noop("Rocker Control")}, {"Program", Translator::noop("Program")},
        {"Diy", Translator::noop("DIY Control")}};
    for (const auto& [kind, text] : functions) {
        Gallery g(c, "funcard" + kind.toLower());
        for (const QString& m : kModels) g.add(funCard(kind, text, m), "FunCard" + kind + " mc " + m);
    }
    {
        Gallery g(c, "buttons");
        for (const QString& b : QStringList{"BackButton", "HelpButton", "CloseButton", "ListButton", "RefreshButton",
                                 "CloseListButton", "LanguageButton"}) {
            g.add(Globals::getButton("UI", b), b);
            // Every name in this list needs a second picture in the sheet, the same name with
            // "Down" added.
            g.add(picture(QString(b) + "Down"), "down");
        }
        g.add(picture("LanguageButtonSelected"), "selected");
        g.newRow();
        MovieClip* connect = Globals::getClip("UI", "ConnectClip");
        for (int f = 0; f < connect->totalFrames(); ++f) {
            // A new clip for each frame, since each one stays on the page stopped at its own
            // frame.
            MovieClip* clip = Globals::getClip("UI", "ConnectClip");
            clip->gotoAndStop(f);
            g.add(clip, QStringLiteral("ConnectClip %1").arg(f));
        }
        // This clip only supplied the frame count and was never added to a page, so no page will
        // delete it.
        connect->dispose();
    }
    {
        Gallery g(c, "scan");
        MovieClip* probe = Globals::getClip("UI", "ScanAnimation");
        const int frames = probe->totalFrames();
        probe->dispose();
        // Every other frame is enough to judge the motion; nine frames would give 0, 2, 4, 6 and
        // 8.
        for (int f = 0; f < frames; f += 2) {
            MovieClip* clip = Globals::getClip("UI", "ScanAnimation");
            clip->gotoAndStop(f);
            g.add(clip, QStringLiteral("ScanAnimation %1/%2").arg(f).arg(frames));
        }
    }
    {
        Gallery g(c, "bars");
        // Leaves the gallery's gap of 10 units on both sides, so a bar just fills a row.
        const qreal w = Globals::ScreenWidth - 20 * k;
        g.add(functionBar("Tarvik", 0, w), "function menu bar, not connected");
        g.newRow();
        g.add(functionBar("Quillet", 1, w), "function menu bar, connected");
        g.newRow();
        auto* menuBar = new TitleBar(w);
        Button* lang = Globals::getButton("UI", "LanguageButton");
        lang->setSelected(true);
        lang->setXY(8 * k, 1 * k);
        menuBar->addChild(lang);
        Button* help = Globals::getButton("UI", "HelpButton");
        help->setXY(w - 54 * k, 1 * k);
        menuBar->addChild(help);
        g.add(menuBar, "device menu bar, language panel open");
        g.newRow();
        g.add(sidePanel(150, 220, "Language", false, {"English", "Deutsch", "Español", "Français"}), "language panel");
        g.add(sidePanel(250, 220, "Bluetooth", true, {"HC-08 Tarvik", "QX27 Quillet", "HC-02"}), "device list panel");
        // The loose controls are gathered under one node so that add measures and places them as a
        // single item, keeping their spacing.
        auto* overlayTop = new Node;
        Button* list = Globals::getButton("UI", "ListButton");
        list->setXY(0, 0);
        overlayTop->addChild(list);
        Button* help2 = Globals::getButton("UI", "HelpButton");
        help2->setXY(54 * k, 0);
        overlayTop->addChild(help2);
        MovieClip* scan = Globals::getClip("UI", "ScanAnimation");
        scan->setXY(0, 56 * k);
        overlayTop->addChild(scan);
        Button* close = Globals::getButton("UI", "CloseButton");
        close->setXY(154 * k, 0);
        overlayTop->addChild(close);
        g.add(overlayTop, "overlay buttons and scan");
    }
}, true);
}  // namespace
