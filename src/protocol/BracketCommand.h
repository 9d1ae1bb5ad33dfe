#pragma once
// The bracket command of the Pimlo: "{" name, one or more "[" value "]" fields, "}", plain ASCII
// with no spaces, separators or line end, such as {TURNS[1][255][2]}. Values are unsigned
// integers without leading zeros or numbers in the app's number text (0.25, NaN).

#include <QString>
#include <QStringList>

class BracketCommand {
public:
    explicit BracketCommand(QString name) : name_(std::move(name)) {}

    BracketCommand& field(unsigned value);
    BracketCommand& field(double value);
    // A value written as given (a number already in text, or "?" in queries).
    BracketCommand& field(const QString& text);

    QString text() const;

private:
    QString name_;
    QStringList fields_;
};
