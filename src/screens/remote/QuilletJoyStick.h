#pragma once
// The Quillet's remote: four directions from the joystick, sent on its drag tick, the stop
// command 0.12 s after release; three mode buttons and a stop button; a light button and a
// threshold button that open their dialogs as pop-ups over a dark cover. A tap on the cover
// closes whichever dialog is open. The dialogs are made on first use and kept until the screen
// is left.

#include <QPointer>

#include "display/ui/Cover.h"
#include "screens/remote/QuilletLightDialog.h"
#include "screens/remote/QuilletThresholdDialog.h"
#include "screens/remote/RemoteScreen.h"

class Button;
class Quad;

class QuilletJoyStick final : public RemoteScreen {
    Q_OBJECT
public:
    static constexpr double kReleaseDelay = 0.12;

    QuilletJoyStick();
    ~QuilletJoyStick() override;

    void cheakAngleAndSend();
    void resetStickHandle();
    void btnHandle(Button* button);
    void showLightcolorDialog();
    void showThresholdValueDialog();
    void setThresholdValue(Event& event);
    void TouchBlack();

    int angle = 0;
    QString message;

    QuilletLightDialog* lightDialog() const { return _LightcolorDialog; }
    QuilletThresholdDialog* thresholdDialog() const { return _ThresholdValueDialog; }
    Quad* cover() const { return cover_; }
    QString thresholdText() const;

protected:
    void build() override;

private:
    void openDialog(Node* dialog);

    QPointer<QuilletLightDialog> _LightcolorDialog;
    QPointer<QuilletThresholdDialog> _ThresholdValueDialog;
    Cover* cover_ = nullptr;
    Button* thresholdBtn_ = nullptr;
};
