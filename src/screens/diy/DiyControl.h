#pragma once
// The DIY screen: pages of 18 buttons of the user's own, 6 by 3, each writing its message to the
// robot unchanged when tapped. A swipe turns the page, a long press opens the button editor, the
// buttons at the right add and delete pages. The pages live in a preference store (see
// DiyButtonStore); this scene only shows them and forwards what the user does.

#include <QPointer>
#include <memory>

#include "display/ui/Cover.h"
#include "screens/diy/BtnEditor.h"
#include "screens/diy/DiyButtonRecord.h"
#include "display/Scene.h"

class Button;
class DiyButtonStore;
class DiyColorBtn;
class MovieClip;
class PageIndicator;
class Quad;
class TitleBar;
struct Touch;

class DiyControl final : public Scene {
    Q_OBJECT
    Q_PROPERTY(bool haveConnect MEMBER haveConnect)
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 3;
    // Horizontal travel that separates a tap (less) from a swipe (more).
    static constexpr qreal kSwipeTravel = 50;
    // Layout, in design units: the space kept around the grid, the band of the page dots.
    static constexpr qreal kMargin = 10;
    static constexpr qreal kDotsHeight = 36;

    DiyControl();
    ~DiyControl() override;

    bool haveConnect = true;

    void init(qreal width, qreal height) override;

    // Loads the model's pages, making the first page (and showing the help) on a first visit.
    void getData();
    // Shows the selected page: each slot's record, taps only on configured buttons.
    void initBtns();
    void addPage();
    // Deletes the selected page, without asking.
    void subPage();
    void saveData(const DiyButtonRecord& record);
    void helpHandle();
    void showTip();

    int selectedPage() const { return page_; }
    int pageCount() const;
    void selectPage(int page);
    const QList<DiyColorBtn*>& buttons() const { return defaultBtns; }
    DiyButtonStore& store() const { return *store_; }
    Button* backButton() const { return backBtn_; }
    Button* helpButton() const { return helpBtn_; }
    Button* connectButton() const { return connectBtn_; }
    MovieClip* connectLook() const { return connectMc_; }
    Button* addPageButton() const { return addBtn_; }
    Button* deletePageButton() const { return subBtn_; }
    PageIndicator* pageIndicator() const { return indicator_; }
    Quad* cover() const { return cover_; }
    BtnEditor* editor() const { return editor_; }
    TitleBar* titleBar() const { return title_; }

private:
    void buildTopBar();
    void buildPageButtons();
    // Makes the 18 buttons; returns the grid's rectangle.
    QRectF buildGrid();
    void placePageControls(const QRectF& grid);
    void onButtonTouch(DiyColorBtn* btn, const Touch& touch);
    // What a tap on a configured button does: writes its message, or asks to connect.
    void sendMessage(const DiyColorBtn* btn);
    void buildFocus();
    void onSceneTouch(const Touch& touch);
    void openEditor(DiyColorBtn* btn);
    void closeEditor();
    void editorComplete(const QVariant& data);
    void DeleteData(int index);
    void askDeletePage();
    void connectHandle();
    void showConnected(bool connected);

    std::unique_ptr<DiyButtonStore> store_;
    QList<DiyColorBtn*> defaultBtns;
    QList<EventDispatcher::ListenerId> tapListeners_;
    bool longPress = false;
    bool swipeBlocked_ = false;    // the current touch began while the editor was open
    QPointF downPoint, upPoint;    // the current swipe
    QPointF beginPoint, endPoint;  // the current button tap
    int page_ = 0;
    QString model_;

    TitleBar* title_ = nullptr;
    Button* backBtn_ = nullptr;
    Button* helpBtn_ = nullptr;
    Button* connectBtn_ = nullptr;
    MovieClip* connectMc_ = nullptr;
    Button* addBtn_ = nullptr;
    Button* subBtn_ = nullptr;
    PageIndicator* indicator_ = nullptr;
    Node* grid_ = nullptr;
    Cover* cover_ = nullptr;
    QPointer<BtnEditor> editor_;
};
