#pragma once
// What an encoder table reads from the block it turns into a message: the block's op and its
// argument values in slot order (slots numbered from 0 in the order of the template's tokens).
// The block side hands over each value as the interpreter's `arg` gives it at the moment of
// encoding, so a reporter in a slot is evaluated then:
//  - a typed number or text slot: the text as typed, a QString ("200", "1.5", "abc", "");
//  - a menu slot: the untranslated item, a QString ("to the left", "90", "1/4");
//  - a reporter block in a slot: its value: a double for a number, a QString for a text (robot
//    replies other than true and false stay text), a bool for a Boolean, and an invalid
//    QVariant when it gave no value;
//  - an empty Boolean slot: false;
//  - a slot the block does not have: an invalid QVariant.
// The encoders convert these themselves (NumberText's rules), so the block passes raw values.

#include <QString>
#include <QVariant>

class EncoderArgs {
public:
    virtual ~EncoderArgs() = default;

    // The block's op, which selects the table row.
    virtual QString op() const = 0;
    // The value of slot `i`, as above.
    virtual QVariant arg(int i) const = 0;
};
