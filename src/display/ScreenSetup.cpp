/*
 * Derives the screen metrics in one pass: density gives the scale, the scale gives the stage size,
 * and that gives the layout scale and the viewport. The order matters, since later steps read what
 * earlier ones stored.
 */
#include "display/ScreenSetup.h"

#include <algorithm>
#include <cmath>

#include "base/Platform.h"
#include "display/stage/DisplayPlatform.h"

ScreenSetup::ScreenSetup(unsigned fullScreenWidth, unsigned fullScreenHeight, std::vector<double> assetScales,
                         double screenDPI, QString osDescription) {
    if (screenDPI <= 0) screenDPI = DisplayPlatform::screenDpi();
    if (assetScales.empty()) assetScales = {1};
    if (osDescription.isEmpty()) osDescription = Platform::osDescription();

    const double baseDensity = osDescription.contains(QLatin1String("iPad")) ? 130 : 160;
    const double ratio = screenDPI / baseDensity;
    // 400 dpi over 160 is 2.5 and gives 3; 264 over 130 is about 2.03 and gives 2.
    if (ratio < 1.25) scale_ = 1;
    else if (ratio < 1.75) scale_ = 1.5;
    else scale_ = std::floor(ratio + 0.5);  // halves round up

    stageWidth_ = std::trunc(fullScreenWidth / scale_);
    stageHeight_ = std::trunc(fullScreenHeight / scale_);

    // The ratio must exceed 2: 2436 x 1125 gets the margins, 2000 x 1000 does not.
    if (fullScreenHeight > 0 && double(fullScreenWidth) / double(fullScreenHeight) > 2) {
        safeLeft_ = 44;
        safeRight_ = 34;
        haveNotch_ = true;
    }

    // The smallest offered scale not below `scale`, else the largest one.
    std::sort(assetScales.begin(), assetScales.end(), std::greater<>());
    assetScale_ = assetScales.front();
    // The last match wins: for 3, 2, 1 and a scale of 1.5 it takes 3, then 2.
    for (double s : assetScales)
        if (s >= scale_) assetScale_ = s;

    globalsScale_ = stageHeight_ / 375.0;
    viewPort_ = QRectF(0, 0, stageWidth_ * scale_, stageHeight_ * scale_);
}
