#pragma once
// Named placeholders: "{name}" in a text takes the value given for that name.

#include <QString>
#include <QVariantMap>

class StringUtils {
public:
    // For each name of `context`, the first "{name}" in `s` is replaced by the name's value as
    // text. Names are taken in no particular order, so a value that itself holds "{other}" may
    // or may not be replaced in turn; a placeholder without a name in the context stays.
    static QString substitute(const QString& s, const QVariantMap& context);
};
