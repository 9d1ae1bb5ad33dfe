#pragma once
// The main object: takes the app from process start to the first scene. It fixes the screen
// metrics, starts the display on the right view port, loads the asset sheet (with the splash
// and a progress bar when it takes more than one frame: a sheet ready in its first frame never
// reads or decodes the splash), then announces "startApp" and removes the splash. It also stops
// the display (and with it the frame clock) while the app is in the background, and puts the
// link controller's messages in the message box (LinkMessages).

#include <QObject>
#include <QPointer>
#include <QSize>
#include <memory>

#include "display/stage/Image.h"
#include "display/ProgressBar.h"

class FrameTicker;
class Root;
class SheetReader;
class Stage;

class BrivelBleTool : public QObject {
    Q_OBJECT
public:
    enum class State { NotInitialised, DisplayStarted, SheetLoading, Started };

    // `screenPixels`: the full screen in device pixels; `dpi` <= 0: the device's.
    // `ticker` drives the frame clock in the real app; tests pass none and step the clock.
    BrivelBleTool(QSize screenPixels, double dpi, FrameTicker* ticker = nullptr, QObject* parent = nullptr);
    ~BrivelBleTool() override;

    // Runs the start-up sequence up to the sheet loading; the rest follows on the frame clock.
    void begin();

    State state() const { return state_; }
    Stage* stage() const { return stage_; }
    Root* root() const { return root_; }
    Image* splash() const { return splash_; }
    ProgressBar* progressBar() const { return bar_; }

    // The runtime's background and foreground notifications.
    void deactivate();
    void activate();
    bool active() const { return active_; }

Q_SIGNALS:
    void started();

private:
    void startDisplay();
    void showSplash();
    QString sheetFolder() const;
    void loadSheet();
    void onSheetLoaded();

    QSize screenPixels_;
    double dpi_;
    FrameTicker* ticker_;
    State state_ = State::NotInitialised;
    Stage* stage_ = nullptr;
    Root* root_ = nullptr;
    QPointer<Image> splash_;
    QPointer<ProgressBar> bar_;
    bool active_ = true;
    bool splashAsked_ = false;
    // The sheet's description, parsed on a worker while the window comes up.
    std::shared_ptr<SheetReader> sheetReader_;
};
