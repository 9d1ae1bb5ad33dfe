#pragma once
// The Quillet's threshold dialog: a label with the threshold and a slider of 1…20 steps of 50.
// Every change of the slider stores "QuilletThreshold" in "brivel", sends the threshold command
// (its value a JSON string; no connection test) and dispatches "setThresholdValue" on the
// dialog with the new value as text.

#include <QPointer>

#include "display/stage/Node.h"
#include "display/ui/Slider.h"

class TextField;

class QuilletThresholdDialog final : public Node {
    Q_OBJECT
public:
    static inline const QString SET_THRESHOLD_VALUE = QStringLiteral("setThresholdValue");
    static constexpr unsigned kStep = 50;

    QuilletThresholdDialog();

    // The stored "QuilletThreshold", 500 when there is none.
    static unsigned storedThreshold();

    Slider* slider() const { return slider_; }
    TextField* label() const { return label_; }

private:
    void sliderChange();

    TextField* label_ = nullptr;
    QPointer<Slider> slider_;
};
