/*
 * Works on one copy, and each replacement changes the text that the next name is searched in,
 * values already put in included.
 */
#include "text/StringUtils.h"

QString StringUtils::substitute(const QString& s, const QVariantMap& context) {
    QString out = s;
    for (auto it = context.constBegin(); it != context.constEnd(); ++it) {
        const QString placeholder = QLatin1Char('{') + it.key() + QLatin1Char('}');
        const qsizetype at = out.indexOf(placeholder);
        if (at >= 0) out.replace(at, placeholder.size(), it.value().toString());
    }
    return out;
}
