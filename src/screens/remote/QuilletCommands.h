#pragma once
// The texts of the Quillet remote and its dialogs: command objects without the serial member.
//   drive {"N":102,"D1":d}: 2 right, 4 below (backward), 1 left, 3 above (forward)
//   release and stop {"N":100}   modes {"N":101,"D1":m}: 2 avoid, 1 tracking, 3 follow
//   light {"N":8,"D1":0,"D2":r,"D3":g,"D4":b}   light - {"N":105,"D1":2}   light + {"N":105,"D1":1}
//   threshold {"N":104,"D1":"150"} (the value as a JSON string)

#include <QColor>
#include <QString>

class QuilletCommands {
public:
    static int directionCode(int angle);

    static QString drive(int angle);
    static QString stop();
    static QString avoid();
    static QString tracking();
    static QString follow();
    static QString light(const QColor& colour);
    static QString lightMinus();
    static QString lightPlus();
    static QString threshold(const QString& value);
};
