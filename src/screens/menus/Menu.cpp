#include "screens/menus/Menu.h"

#include "screens/menus/CardCarousel.h"
#include "display/stage/Scale9Image.h"
#include "display/stage/TextField.h"
#include "display/stage/Touch.h"
#include "display/ui/Button.h"
#include "display/ui/List.h"
#include "base/AppSettings.h"
#include "base/FirstRunMarker.h"
#include "display/Globals.h"
#include "display/focus/FocusScope.h"
#include "display/Notify.h"
#include "display/SidePanel.h"
#include "display/TitleBar.h"
#include "text/Translator.h"

namespace {
constexpr qreal kMargin = 8;         // design units between the screen's edge and a top button
constexpr qreal kListTravel = 10;    // a touch on the list that moves further is a scroll

const QString kHelpNote = Translator::noop("If you find that the description of your manual does not match this App,please download the latest manual from our official website.");
}  // namespace

const QStringList& Menu::models() {
    static const QStringList m{Globals::tarvik, Globals::pimlo, Globals::balanceCar, Globals::Gosmer, Globals::Quillet};
    return m;
}

QString Menu::helpText() { return Translator::map(kHelpNote) + " \n " + AppSettings::makerWebsite(); }

void Menu::init(qreal width, qreal height) {
    Scene::init(width, height);
    makeBackground();
    buildCarousel();
    addChild(new TitleBar(width));
    buildTopButtons();
    buildLanguagePanel();
    fillLanguages();
    buildFocus();
    if (!FirstRunMarker::exists()) {
        showHelp();
        FirstRunMarker::create(Globals::version);
    }
}

void Menu::buildTopButtons() {
    const qreal s = Globals::scale;
    const qreal bar = TitleBar::kHeight * s;

    language_ = Globals::getButton("UI", "LanguageButton");
    language_->setToggle(true);
    language_->setEnabled(false);  // until the list is filled
    language_->setXY(Globals::safeLeft + kMargin * s, (bar - language_->height()) / 2);
    addChild(language_);
    language_->addEventListener(Button::TRIGGERED, [this](Event&) { setPanelOpen(!languagePanelOpen()); });

    help_ = Globals::getButton("UI", "HelpButton");
    help_->setXY(_width - Globals::safeRight - kMargin * s - help_->width(), (bar - help_->height()) / 2);
    addChild(help_);
    help_->addEventListener(Button::TRIGGERED, [](Event&) { showHelp(); });
}

void Menu::buildCarousel() {
    const qreal top = TitleBar::kHeight * Globals::scale;
    carousel_ = new CardCarousel(_width, _height - top, this);
    carousel_->setY(top);
    for (const QString& model : models()) {
        Node* card = Globals::getSprite("UI", "MenuCard" + model);
        card->setName(model);
        if (auto* label = qobject_cast<TextField*>(card->getChildByName("label"))) label->setText(model);
        carousel_->addCard(card);
    }
    carousel_->start();
    carousel_->addEventListener(CardCarousel::OPEN_CARD, [this](Event& e) {
        Globals::currentDevive = models().value(e.data.toInt());
        dispatchEventWith(SHOW_FUN, true, QStringLiteral("left"));
    });
}

// Keys: the two top buttons, then the cards; in the open panel its rows, Escape closing it.
void Menu::buildFocus() {
    auto* scope = new FocusScope(this);
    scope->add(FocusTarget::button(language_, Translator::noop("Language")));
    scope->add(FocusTarget::button(help_, Translator::noop("Help")));
    for (const FocusTarget& card : carousel_->focusTargets([](int i) { return models().value(i); }, 0))
        scope->add(card);
    scope->setInitial([this] { return carousel_->cardAt(carousel_->currentPage()); });

    auto* panelScope = new FocusScope(panel_);
    panelScope->setProvider([this] {
        QList<FocusTarget> rows = FocusTarget::rows(list_, 0);
        // Enter on the language in use closes the panel as a tap on it does.
        for (int i = 0; i < rows.size(); ++i) {
            auto tap = rows[i].press;
            rows[i].press = [this, tap] {
                tap();
                if (languagePanelOpen()) setPanelOpen(false);
            };
        }
        return rows;
    });
    panelScope->setInitial([this] { return list_->itemNode(std::max(0, list_->selectedIndex())); });
    panelScope->setBack([this] { setPanelOpen(false); });
}

void Menu::buildLanguagePanel() {
    const qreal top = TitleBar::kHeight * Globals::scale;
    auto* panel = new SidePanel(kPanelWidth, _height - top, this);
    panel->setY(top);
    panel_ = panel;
    panelTitle_ = panel->title();
    list_ = panel->list();
    list_->setPeek(true);
    panel_->setVisible(false);  // hidden only now: sizes are not measured in a hidden node
}

void Menu::fillLanguages() {
    int selected = -1;
    for (const auto& [code, name] : Translator::languages) {
        if (code == Translator::currentLang) selected = list_->count();
        list_->addItem(name, code);
    }
    list_->setSelectedIndex(selected);
    // Listeners go on after the first selection, which is no choice of the user's.
    list_->addEventListener(List::CHANGE, [this](Event&) { chooseLanguage(list_->selectedIndex()); });
    list_->addEventListener(Touch::EVENT, [this](Event& e) { onListTouch(e); });
    language_->setEnabled(list_->count() > 0);
}

bool Menu::languagePanelOpen() const { return panel_ && panel_->isVisible(); }

void Menu::setPanelOpen(bool open) {
    if (open) panelTitle_->setText(Translator::map("Language"));
    panel_->setVisible(open);
    language_->setSelected(open);
}

void Menu::chooseLanguage(int index) {
    choseDuringTouch_ = true;
    if (index >= 0) Translator::setLanguage(Translator::mapLang(list_->itemText(index)));
    setPanelOpen(false);
}

// The list sends no change for a tap on the row already selected; that choice still closes
// the panel, so taps are watched here too. The list's own listener has run by now.
void Menu::onListTouch(Event& e) {
    const Touch* t = Touch::of(e);
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        choseDuringTouch_ = false;
        listPress_ = t->global;
        return;
    }
    if (t->phase != TouchPhase::Ended || choseDuringTouch_) return;
    const qreal travel = (t->global - listPress_).manhattanLength() / Globals::scale;
    Node* row = list_->itemNode(list_->selectedIndex());
    if (travel < kListTravel && row && t->target && row->containsNode(t->target)) setPanelOpen(false);
}

void Menu::showHelp() { Notify::getInstance().showNotify(helpText()); }
