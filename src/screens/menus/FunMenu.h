#pragma once
// The function menu of the chosen model: its name in the title bar, a connect button that shows
// and changes the link state, and a carousel of the model's functions (remote control, block
// programming for the programmable models, DIY buttons). For the Tarvik it shows a tip about
// updating the main board's program until the user ticks "Don't remind again".
//
// While a robot is connected the title names it too ("Quillet · HC-08 7A05", or its nickname),
// a long press on the title gives it a nickname, and "Find my robot" makes it beep or flash.

#include <QList>
#include <QPointer>

#include "display/Scene.h"

class Button;
class CardCarousel;
class LongPress;
class NicknameDialog;
class MovieClip;
class PillButton;
class TextField;
class TitleBar;

class FunMenu final : public Scene {
    Q_OBJECT
    Q_PROPERTY(bool haveConnect MEMBER haveConnect)
public:
    // Its presence makes Root pass "blueTConnected" and "BleDisconnect" on to this scene.
    bool haveConnect = true;

    enum class Function { Remote, Program, Diy };
    // The functions offered for a model, in the carousel's order.
    static QList<Function> functionsOf(const QString& model);
    // The scene event that opens a function.
    static QString eventOf(Function function);

    // The Tarvik tip, translated, with the maker's web address.
    static QString tarvikTipText();

    void init(qreal width, qreal height) override;

    CardCarousel* carousel() const { return carousel_; }
    const QList<Function>& functions() const { return functions_; }
    Button* backButton() const { return back_; }
    MovieClip* connectButton() const { return connect_; }
    // The title: the model, and the connected robot's name.
    static QString titleText();
    TextField* titleField() const;
    PillButton* findButton() const { return find_; }
    // The nickname dialog a long press on the title opened, while it is open.
    NicknameDialog* nicknameDialog() const;

private:
    void buildTopButtons();
    void buildCarousel();
    void buildFocus();
    void onConnectTap();
    void buildFindButton();
    // The title and the find button follow the link.
    void refreshLink();
    static void showTarvikTip();

    QList<Function> functions_;
    CardCarousel* carousel_ = nullptr;
    Button* back_ = nullptr;
    MovieClip* connect_ = nullptr;
    TitleBar* titleBar_ = nullptr;
    LongPress* rename_ = nullptr;
    PillButton* find_ = nullptr;
    QPointer<NicknameDialog> nickname_;
};
