#pragma once
// The JSON command object that the Tarvik and the Quillet take: {"H":…,"N":…,"D1":…,…,"T":…}.
// It is the app's one writer of these texts: the remote screens and the block encoders build
// an object member by member and send toJson() unchanged.
//
// The text is compact (no spaces, no line ends), members in the order H, N, D1, D2, …, T.
// Integers are written without a decimal point, other numbers in the shortest form that reads
// back to the same double, a number that is not finite as null, text as a JSON string and a
// Boolean as true or false.

#include <QString>
#include <optional>
#include <variant>
#include <vector>

class CommandObject {
public:
    // A data or duration value: a whole number, a real, a text or a Boolean.
    using Value = std::variant<qint64, double, QString, bool>;

    explicit CommandObject(qint64 n) : N(n) {}

    // The serial member; absent unless set.
    CommandObject& serial(quint32 h);
    // Appends the next data member (D1, then D2, ...).
    CommandObject& data(qint64 value);
    CommandObject& data(int value) { return data(qint64(value)); }
    CommandObject& data(quint32 value) { return data(qint64(value)); }
    CommandObject& data(double value);
    CommandObject& data(const QString& value);
    CommandObject& data(const char* value) { return data(QString::fromUtf8(value)); }
    CommandObject& data(bool value);
    // The duration member; absent unless set.
    CommandObject& duration(const Value& t);

    std::optional<quint32> H;
    qint64 N;
    std::vector<Value> D;
    std::optional<Value> T;

    QString toJson() const;

    // The pieces of the writer, for other compact JSON texts of the robot protocol.
    static QString writeNumber(double value);
    static QString writeString(const QString& text);
    static QString writeValue(const Value& value);
};
