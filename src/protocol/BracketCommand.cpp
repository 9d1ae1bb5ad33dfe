/*
 * Stores each field as text in call order and joins them in text(), so a command can be built as
 * one chain of calls.
 */
#include "protocol/BracketCommand.h"

#include "text/NumberText.h"

BracketCommand& BracketCommand::field(unsigned value) {
    fields_ << QString::number(value);
    return *this;
}

BracketCommand& BracketCommand::field(double value) {
    // The app's number text: 0.25 stays 0.25, 255.0 becomes 255, no number is "NaN".
    fields_ << NumberText::fromNumber(value);
    return *this;
}

BracketCommand& BracketCommand::field(const QString& text) {
    fields_ << text;
    return *this;
}

// Without fields the result is just the name in braces.
QString BracketCommand::text() const {
    QString out = QLatin1Char('{') + name_;
    for (const QString& f : fields_) out += QLatin1Char('[') + f + QLatin1Char(']');
    out += QLatin1Char('}');
    return out;
}
