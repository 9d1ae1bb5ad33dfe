#pragma once
// Numbers to text and text to numbers, the one way for the whole app, so a number typed into a
// block, sent to a robot and written to a project file reads the same everywhere. Both
// directions follow ECMAScript 5.1 (Number::toString and ToNumber):
//  - fromNumber: the shortest digits that read back to the same double; plain notation from
//    1e-6 up to below 1e21 (0.000001, 123, 1.5), exponent notation outside (1e-7, 1.5e+21);
//    "-0" is written "0"; "NaN", "Infinity" and "-Infinity" for the values that are no number.
//  - toNumber: surrounding white space is ignored; empty or blank text is 0; decimal numbers
//    with an optional sign, point and exponent ("-1.5e3", ".5", "5."), "Infinity" with an
//    optional sign, and "0x" hexadecimal without a sign. Anything else is NaN: "1a", "0x",
//    "infinity", "-0x10". A leading zero does not make a number octal ("010" is 10), and the
//    binary and octal prefixes "0b" and "0o" of later editions are not read.
//
// Values as blocks hand them round (a QVariant) convert by the same rules: a Boolean is 1 or 0
// and reads as "true" or "false", no value (an invalid QVariant) is NaN and reads as "".

#include <QString>
#include <QVariant>

class NumberText final {
public:
    // The text of a number, as above.
    static QString fromNumber(double value);
    // The number a text stands for, or NaN.
    static double toNumber(QStringView text);
    static double toNumber(const QString& text) { return toNumber(QStringView(text)); }

    // The number of a value: a text by toNumber, a Boolean 1 or 0, no value NaN.
    static double toNumber(const QVariant& value);
    // The text of a value: a number by fromNumber, a Boolean "true" or "false", no value "".
    static QString toText(const QVariant& value);

    // Whether a value is held as a number (not a text, Boolean or nothing).
    static bool isNumber(const QVariant& value);

    // ECMAScript ToUint32 and ToInt32: NaN and infinities give 0, the fraction is cut toward
    // zero and the rest taken modulo 2^32 (-1 gives 4294967295 and -1).
    static quint32 toUint32(double value);
    static qint32 toInt32(double value);
};
