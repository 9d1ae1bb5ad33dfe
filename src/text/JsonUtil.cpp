#include "text/JsonUtil.h"

#include <algorithm>
#include <cmath>

#include "text/JsonReader.h"
#include "text/NumberText.h"

namespace {

// A list is broken over lines past this many elements, counted through all its nested lists.
constexpr size_t kOneLineElements = 13;

// Whether a list must be broken over lines: the element counts of it and of every list nested
// in it add up to more than 13, or an object stands anywhere in it.
bool needsLineBreaks(const JsonList& list) {
    // Every list pushed is an element counted while the total is at most 13, so at most 14
    // are ever waiting.
    const JsonList* waiting[kOneLineElements + 2];
    int top = 0;
    waiting[top++] = &list;
    size_t total = 0;
    while (top > 0) {
        const JsonList* l = waiting[--top];
        total += l->size();
        if (total > kOneLineElements) return true;
        for (const JsonValue& e : *l) {
            if (const JsonList* inner = e.list()) {
                waiting[top++] = inner;
            } else if (e.isObject() || e.isWritable()) {
                return true;
            }
        }
    }
    return false;
}

// A code the project store would not keep as it is: a surrogate without its partner, which
// SQLite joins with the character after it, and U+FFFE and U+FFFF, which it reads back as U+FFFD.
// Escaped, the text is plain ASCII there and reads back to the same code.
bool needsEscape(char16_t c) { return QChar::isSurrogate(c) || c >= 0xFFFE; }

}  // namespace

QString JsonUtil::stringify(const JsonValue& obj, bool doFormatting) {
    JsonUtil writer(doFormatting);
    writer.writeValue(obj);
    return std::move(writer.out);
}

JsonUtil::Parsed JsonUtil::parse(const QString& s) {
    JsonReader reader(s);
    Parsed result;
    if (!reader.read(result.value)) {
        result.value = JsonValue();
        result.error = reader.error();
        result.tooDeep = reader.tooDeep();
    }
    return result;
}

void JsonUtil::writeKeyValue(const QString& key, const JsonValue& value) {
    if (commaNeeded) out += formatting ? QLatin1String(",\n") : QLatin1String(", ");
    if (formatting) appendIndent();
    out += QLatin1Char('"');
    out += key;
    out += QLatin1String("\": ");
    writeValue(value);
    commaNeeded = true;
}

void JsonUtil::writeValue(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::Type::Null: out += QLatin1String("null"); break;
    case JsonValue::Type::Boolean: out += v.toBool() ? QLatin1String("true") : QLatin1String("false"); break;
    case JsonValue::Type::Number: writeNumber(v.toNumber()); break;
    case JsonValue::Type::String: writeString(*v.string()); break;
    case JsonValue::Type::List: writeList(*v.list()); break;
    case JsonValue::Type::Object: writeObject(v.object(), nullptr); break;
    case JsonValue::Type::Writable: writeObject(nullptr, v.toWritable()); break;
    }
}

void JsonUtil::appendIndent() {
    for (int t = 0; t < indent; ++t) out += QLatin1Char('\t');
}

void JsonUtil::writeList(const JsonList& list) {
    out += QLatin1Char('[');
    ++indent;
    const bool broken = formatting && needsLineBreaks(list);
    for (size_t e = 0; e < list.size(); ++e) {
        if (e > 0) {
            if (broken) {
                out += QLatin1String(",\n");
                appendIndent();
            } else {
                out += QLatin1String(", ");
            }
        }
        writeValue(list[e]);
    }
    indent = std::max(0, indent - 1);
    out += QLatin1Char(']');
}

void JsonUtil::writeObject(const JsonObject* plain, const JsonWritable* self) {
    const bool saved = commaNeeded;
    commaNeeded = false;
    out += QLatin1Char('{');
    if (formatting) out += QLatin1Char('\n');
    ++indent;
    if (plain) {
        for (const JsonObject::Entry& e : plain->entries()) writeKeyValue(e.key, e.value);
    } else {
        self->writeJSON(*this);
    }
    if (commaNeeded && formatting) out += QLatin1Char('\n');
    indent = std::max(0, indent - 1);
    if (formatting) appendIndent();
    out += QLatin1Char('}');
    commaNeeded = saved;
}

void JsonUtil::writeNumber(double d) {
    if (!std::isfinite(d)) {
        out += QLatin1Char('0');
        return;
    }
    out += NumberText::fromNumber(d);
}

void JsonUtil::writeString(const QString& s) {
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    const QChar* d = s.constData();
    const qsizetype n = s.size();
    qsizetype runStart = 0;  // characters written unchanged are appended a run at a time
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = d[k].unicode();
        if (c < 0xD800) {
            if (c >= 32 && c != u'\\' && c != u'"' && c != u'/') continue;
        } else if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(d[k + 1].unicode())) {
            ++k;  // a whole pair is one character and goes as it is
            continue;
        } else if (!needsEscape(c)) {
            continue;
        }
        out.append(QStringView(d + runStart, k - runStart));
        runStart = k + 1;
        switch (c) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'/': out += QLatin1String("\\/"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        default: {
            const char u[] = {'\\', 'u', hex[c >> 12], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]};
            out += QLatin1String(u, 6);
        }
        }
    }
    out.append(QStringView(d + runStart, n - runStart));
    out += QLatin1Char('"');
}
