#pragma once
// The device menu, the first scene and the home screen: a carousel of the robot models, the
// language panel and the help note. Opening a model's card stores its display name in
// Globals::currentDevive and asks for the function menu. On the very first run the help note
// shows by itself.

#include <QStringList>

#include "base/EventNames.h"
#include "display/Scene.h"

class Button;
class CardCarousel;
class List;
class TextField;

class Menu final : public Scene {
    Q_OBJECT
public:
    static inline const QString SHOW_MENU = EventNames::showMenu;
    static inline const QString SHOW_FUN = EventNames::showFun;
    static inline const QString START_ROCKER = EventNames::startRocker;
    static inline const QString START_DIY = EventNames::startDiy;
    static inline const QString SHOW_CODE = EventNames::showCode;

    // Width of the language panel without the left safe margin, in design units.
    static constexpr qreal kPanelWidth = 150;

    // The models offered, in the carousel's order. Dovrel has no card.
    static const QStringList& models();
    // The help note: the translated advice, then the maker's web address on a line of its own.
    static QString helpText();

    void init(qreal width, qreal height) override;

    CardCarousel* carousel() const { return carousel_; }
    Button* helpButton() const { return help_; }
    Button* languageButton() const { return language_; }
    List* languageList() const { return list_; }
    bool languagePanelOpen() const;

private:
    void buildTopButtons();
    void buildCarousel();
    void buildLanguagePanel();
    void buildFocus();
    void fillLanguages();
    void setPanelOpen(bool open);
    void chooseLanguage(int index);
    void onListTouch(Event& e);
    static void showHelp();

    CardCarousel* carousel_ = nullptr;
    Button* help_ = nullptr;
    Button* language_ = nullptr;
    Node* panel_ = nullptr;
    TextField* panelTitle_ = nullptr;
    List* list_ = nullptr;
    bool choseDuringTouch_ = false;
    QPointF listPress_;
};
