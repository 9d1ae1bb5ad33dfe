// A page of the UI kit's controls on the home screen's backdrop: a carousel, a list with a
// selection, radios, a slider, text inputs and a page indicator.
#include <QCoreApplication>

#include "display/stage/Quad.h"
#include "display/stage/Stage.h"
#include "display/stage/TextField.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "display/ui/PageIndicator.h"
#include "display/ui/ScrollContainer.h"
#include "display/ui/Slider.h"
#include "display/ui/TextInput.h"
#include "display/ui/ToggleGroup.h"
#include "display/ui/UiSkin.h"
#include "display/Globals.h"
#include "text/Translator.h"
#include "tools/shots/ShotRunner.h"

namespace {
TextField* label(Node* parent, qreal x, qreal y, qreal w, const QString& text, qreal size = 16,
                 QColor color = QColor("#22335c"), bool bold = false) {
    TextFormat f;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.align = Qt::AlignLeft | Qt::AlignVCenter;
    // The box is 1.6 times the text size high, so size 20 gives 32 units, and the text is centred
    // vertically in it.
    auto* t = new TextField(w, size * 1.6, text, f, parent);
    t->setWordWrap(false);
    t->setXY(x, y);
    // Captions lie over cards and panels, so they leave touches to what is under them.
    t->setTouchable(false);
    return t;
}

// The shadow is added first and 6 units lower, so the face covers all but a strip at its bottom
// edge. Both are children of the parent, not of each other: moving the returned face leaves the
// shadow behind.
Node* panel(Node* parent, qreal x, qreal y, qreal w, qreal h) {
    auto* shadow = new Quad(w, h, QColor(13, 58, 115, 56), parent);
    shadow->setCornerRadius(22);
    shadow->setXY(x, y + 6);
    auto* face = new Quad(w, h, QColor("#ffffff"), parent);
    face->setCornerRadius(22);
    face->setXY(x, y);
    return face;
}

// The whole page, in design units for a phone's 667 × 375, scaled to fit the stage.
Node* buildPage(qreal stageWidth, qreal stageHeight) {
    // Made without a parent; the caller has to add it to the stage.
    auto* page = new Node;
    const qreal w = 667, h = 375;
    // The smaller ratio keeps the whole page visible, and the rest is split evenly. On a stage of
    // 800 × 480 the ratios are about 1.20 and 1.28, so the width is filled and about 15 units stay
    // free above and below.
    const qreal k = std::min(stageWidth / w, stageHeight / h);
    page->setScaleXY(k);
    page->setXY((stageWidth - w * k) / 2, (stageHeight - h * k) / 2);

    // A device list on a panel at the left.
    panel(page, 16, 62, 210, 262);
    label(page, 34, 68, 170, QStringLiteral("BLE"), 18, QColor("#1f7fe8"), true);
    // Leaves 12 units of the panel free at each side: 28 to 214 inside 16 to 226.
    auto* list = new List(186, 214, page);
    list->setXY(28, 100);
    for (const char* name : {"HC-08 Tarvik", "QX27-Quillet", "HC-02 Pimlo", "Gosmer HC", "Wendal HC-08", "JDY-31",
                             "MLT-BT05", "HC-42"})
        list->addItem(QString::fromLatin1(name));
    list->setSelectedIndex(1);

    // A carousel of model cards, the current one centred, neighbours peeking in.
    const qreal carouselX = 240, carouselW = w - carouselX - 16;
    auto* carousel = new ScrollContainer(carouselW, 104, page);
    carousel->setXY(carouselX, 58);
    // A page is 170 wide and a card 140, which leaves 30 units between cards at full size.
    carousel->setPageWidth(170);
    const QList<QPair<QString, QColor>> cards = {{Globals::tarvik, QColor("#3aa5ff")},
                                                 {Globals::pimlo, QColor("#8e6cf0")},
                                                 {Globals::balanceCar, QColor("#38c98a")},
                                                 {Globals::Gosmer, QColor("#ff6b5b")},
                                                 {Globals::Quillet, QColor("#ffd24a")}};
    QList<Node*> cardNodes;
    for (int i = 0; i < cards.size(); ++i) {
        auto* card = new Node(carousel->content());
        cardNodes << card;
        auto* lip = new Quad(140, 88, cards[i].second.darker(125), card);
        lip->setCornerRadius(20);
        lip->setY(4);
        auto* face = new Quad(140, 88, cards[i].second, card);
        face->setCornerRadius(20);
        label(card, 14, 52, 110, cards[i].first, 20, Qt::white, true);
        // The middle of lip and face together: 140 wide, and 92 high because the lip sits 4 lower.
        // The card therefore shrinks evenly about its centre.
        card->setPivot(70, 46);
        // The middle of page i, so card 1 is at 255.
        card->setXY(i * 170 + 85, 50);
        // Card 1 starts at full size because the carousel is put on page 1 below; the two indexes
        // must change together.
        card->setScaleXY(i == 1 ? 1.0 : 0.86);
    }
    // As the menus do: only the resting card is shown at full size.
    carousel->addEventListener(ScrollContainer::SCROLL_START, [cardNodes](Event&) {
        // All cards shrink, the current one too, since the page to rest on is known only when the
        // scroll completes.
        for (Node* card : cardNodes) card->tweenTo(Node::Property::Scale, 0.86, 0.3, QEasingCurve::OutQuint);
    });
    // The list of cards is captured by value because the listener is called after this function
    // has returned.
    carousel->addEventListener(ScrollContainer::SCROLL_COMPLETE, [carousel, cardNodes](Event&) {
        cardNodes[carousel->horizontalPageIndex()]->tweenTo(Node::Property::Scale, 1.0, 0.3, QEasingCurve::OutQuint);
    });
    carousel->scrollToPageIndex(1, 0);

    // Editor-like controls on a second panel.
    panel(page, carouselX, 170, carouselW, 154);
    const qreal px = carouselX + 18;
    label(page, px, 176, 120, Translator::map("Button Name"));
    auto* name = new TextInput(150, 36, page);
    name->setXY(px, 202);
    name->setText(Globals::tarvik);
    label(page, px + 170, 176, 120, Translator::map("Message"));
    auto* message = new TextInput(150, 36, page);
    // The script finds the field by this name among the page's children.
    message->setName(QStringLiteral("message"));
    message->setXY(px + 170, 202);
    message->setRestrict(QStringLiteral("0-9A-Fa-f"));
    message->setPrompt(QStringLiteral("0-9 A-F"));

    auto* group = new ToggleGroup(page);
    const QStringList kinds = {Translator::map("Character"), Translator::map("Hexadecimal")};
    for (int i = 0; i < kinds.size(); ++i) {
        Button* radio = UiSkin::button(QStringLiteral("KitRadio"));
        radio->setXY(px + i * 150, 248);
        page->addChild(radio);
        group->addItem(radio);
        label(page, px + i * 150 + 34, 248, 110, kinds[i]);
    }
    group->setSelectedIndex(1);

    auto* slider = new Slider(200, page);
    slider->setXY(px, 284);
    slider->setRange(1, 20);
    slider->setValue(12);
    // Shows 600 for the value 12. It is worked out once here and does not follow the slider.
    label(page, px + 212, 282, 80, QString::number(slider->value() * 50), 18, QColor("#1f7fe8"), true);

    auto* dots = new PageIndicator(page);
    // Nothing links the dots to the carousel; they stay on index 2 while it scrolls.
    dots->setPageCount(5);
    dots->setSelectedIndex(2);
    dots->setLayoutWidth(w);
    dots->setY(342);
    return page;
}

RegisterShots uiKit("uikit", [](ShotContext& c) {
    if (!c.start()) return;
    AppDriver::stepSeconds(0.5);
    Stage* stage = c.app().stage();
    Node* page = buildPage(stage->stageWidth(), stage->stageHeight());
    // The page must be on the stage before localToGlobal() can give the points for the touches
    // below.
    stage->appLayer()->addChild(page);
    c.save("uikit");
    // Half way through a drag of the carousel, then settled on the next card.
    c.app().press(page->localToGlobal(QPointF(460, 110)));
    // Seven moves of 20 units bring the finger from 460 to 330 in all, the first one being 10.
    // That is 130 of a page's 170 units, well past half, and the step before each move lets the
    // carousel follow.
    for (int x = 450; x >= 330; x -= 20) {
        AppDriver::step();
        c.app().move(page->localToGlobal(QPointF(x, 110)));
    }
    c.save("uikit-dragging");
    c.app().release(page->localToGlobal(QPointF(330, 110)));
    // Leaves time for the snap to the page and for the 0.3 second growth of the card that starts
    // after it.
    AppDriver::stepSeconds(1);
    c.save("uikit-settled");
    // A row under the finger, and the message field focused with typing in it.
    QEvent activate(QEvent::WindowActivate);
    // A Qt scene gives its items keyboard focus only while it is active, and no real window
    // activates it in a headless run.
    QCoreApplication::sendEvent(&stage->scene(), &activate);
    auto* message = qobject_cast<TextInput*>(page->getChildByName("message"));
    message->setFocus();
    // Mixes hexadecimal digits with a hyphen and two z, which are not in the field's restriction;
    // the characters it permits here are ff0a3C.
    message->typeText(QStringLiteral("ff0a-zz3C"));
    // Lands on a row of the list and is held until the picture is saved, so that the row is shown
    // pressed.
    c.app().press(page->localToGlobal(QPointF(120, 210)));
    c.save("uikit-pressed");
    c.app().release(page->localToGlobal(QPointF(120, 210)));
}, true);
}  // namespace
