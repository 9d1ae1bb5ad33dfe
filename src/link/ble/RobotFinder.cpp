/*
 * Hands each text of a model's signal to the link, at once for time zero, otherwise through a
 * frame-clock call, so true means started, not that the robot got it.
 */
#include "link/ble/RobotFinder.h"

#include "base/FrameClock.h"
#include "base/GlobalState.h"
#include "link/ble/Controller.h"
#include "protocol/FindSignal.h"

bool RobotFinder::find(Controller* link, const QString& model) {
    const QList<FindSignal::Step> steps = FindSignal::of(model);
    if (!link || steps.isEmpty() || !GlobalState::bleIsConnect) return false;
    for (const FindSignal::Step& step : steps) {
        const QString text = step.text;
        if (step.atMs == 0) link->writeCharacteristic(text);
        else FrameClock::shared().callLater(step.atMs / 1000.0, [link, text] { link->writeCharacteristic(text); }, link);
    }
    return true;
}
