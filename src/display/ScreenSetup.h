#pragma once
// The screen metrics, computed once at start-up from the full-screen size in device pixels,
// the asset scales on offer and the screen density.

#include <QRectF>
#include <QString>
#include <vector>

class ScreenSetup {
public:
    // `screenDPI` <= 0 means: ask the device. Empty `assetScales` means [1]. `osDescription`
    // empty means: ask the device (it matters only for "iPad").
    ScreenSetup(unsigned fullScreenWidth, unsigned fullScreenHeight, std::vector<double> assetScales = {},
                double screenDPI = 0, QString osDescription = {});

    double scale() const { return scale_; }
    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    QRectF viewPort() const { return viewPort_; }
    double assetScale() const { return assetScale_; }
    double GlobalsScale() const { return globalsScale_; }
    double safeLeft() const { return safeLeft_; }
    double safeRight() const { return safeRight_; }
    bool haveNotch() const { return haveNotch_; }

private:
    double scale_ = 1, stageWidth_ = 0, stageHeight_ = 0, assetScale_ = 1, globalsScale_ = 1;
    double safeLeft_ = 0, safeRight_ = 0;
    bool haveNotch_ = false;
    QRectF viewPort_;
};
