#pragma once
// How a robot makes itself known when a child looks for it among many: a short sequence of
// texts from the model's own command set that neither drives a wheel nor starts a mode.
//   Tarvik   it has neither buzzer nor lights: its servo nods, {"N":6,"D1":60}, {"N":6,"D1":120},
//            then {"N":6,"D1":90} (the servo's middle), 0.4 s apart
//   Wendal   two light pulses: light + "8", light - "7", "8", "7", 0.4 s apart
//   Pimlo    the horn's short beep {BEEPS[661][0.25]} and all lights white for one second,
//            {RGB[255][255][255][0][1][0]}, which the robot turns off by itself
//   Gosmer   it sings: "1"
//   Quillet  two white flashes: {"N":8,"D1":0,"D2":255,"D3":255,"D4":255} and the lights off,
//            {"N":8,"D1":0,"D2":0,"D3":0,"D4":0}, 0.4 s apart
// Any other model has no signal.

#include <QList>
#include <QString>

class FindSignal {
public:
    struct Step {
        qint64 atMs;  // after the start
        QString text;
        bool operator==(const Step&) const = default;
    };

    static constexpr qint64 kSpacingMs = 400;

    static QList<Step> of(const QString& model);
};
