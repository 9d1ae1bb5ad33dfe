#pragma once
// One DIY button as it is stored: the label, the text written to the robot, how the editor lets
// the text be typed, its colour (0: not configured, 1 to 10: a colour) and its place in the list
// of all buttons of all pages, counted from 1.

#include <QMetaType>
#include <QString>
#include <QVariantMap>

struct DiyButtonRecord {
    static inline const QString CHARS = QStringLiteral("chars");
    static inline const QString HEXADECIMAL = QStringLiteral("Hexadecimal");
    static constexpr int kColours = 10;

    QString name;
    QString message;
    QString type = CHARS;
    int color = 0;
    int index = 0;

    // The unconfigured record at that place.
    static DiyButtonRecord empty(int index);

    // Only configured buttons answer taps.
    bool isConfigured() const { return color > 0; }
    // Nothing of the user's in it: unconfigured, without a name or a message.
    bool isBlank() const { return color == 0 && name.isEmpty() && message.isEmpty(); }

    // The stored form: a map with the fields "name", "message", "type", "color" and "index".
    QVariantMap toMap() const;

    bool operator==(const DiyButtonRecord&) const = default;
};
Q_DECLARE_METATYPE(DiyButtonRecord)
