// Random texts through the project reader: it may refuse a text but never crash or recurse
// without bound; a refusal names one of its messages and ends with the whole of a short text or
// a short excerpt of a long one; a text it takes writes out, formatted or not, as a text that
// reads back and writes the same again.
// The block-template splitter gets the same texts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/JsonUtil.h"
#include "text/ReadStream.h"

namespace {

const char* const kMessages[] = {
    "Expected 'true'", "Expected 'false'", "Expected 'null'", "Expected 'Infinity'", "Expected 'NaN'",
    "Incomplete JsonUtil data", "Bad character: ", "Incomplete array", "Incomplete object", "Bad array syntax",
    "Bad object syntax", "At least one digit expected", "Incomplete string", "Nested deeper than 512",
};

// Keys are written as they are, so only keys without quotes and backslashes come back intact.
bool keysWriteBack(const JsonValue& v) {
    if (const JsonList* l = v.list()) {
        for (const JsonValue& e : *l)
            if (!keysWriteBack(e)) return false;
    } else if (const JsonObject* o = v.object()) {
        for (const JsonObject::Entry& e : o->entries())
            if (e.key.contains(QLatin1Char('"')) || e.key.contains(QLatin1Char('\\')) || !keysWriteBack(e.value))
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how the rest becomes text: UTF-8, or raw UTF-16 code units so that
    // lone surrogates and every control code are reached as well.
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    QString input;
    if (data[0] & 1) {
        input.resize(qsizetype((size - 1) / 2));
        memcpy(input.data(), bytes, size_t(input.size()) * 2);
    } else {
        input = QString::fromUtf8(bytes, qsizetype(size - 1));
    }

    const JsonUtil::Parsed parsed = JsonUtil::parse(input);
    if (!parsed.ok()) {
        bool known = false;
        for (const char* m : kMessages) known = known || parsed.error.startsWith(QLatin1String(m));
        const qsizetype context = JsonUtil::kErrorContext;
        const bool quoted = input.size() <= 2 * context ? parsed.error.endsWith(QLatin1String("] in ") + input)
                                                        : parsed.error.contains(QLatin1String("] in ")) &&
                                                              parsed.error.size() < 100 + 2 * context + 7;
        if (!known || !quoted || !parsed.value.isNull()) __builtin_trap();
    } else if (keysWriteBack(parsed.value)) {
        const QString written = JsonUtil::stringify(parsed.value);
        const JsonUtil::Parsed again = JsonUtil::parse(written);
        if (!again.ok() || JsonUtil::stringify(again.value) != written) __builtin_trap();
        const JsonUtil::Parsed flat = JsonUtil::parse(JsonUtil::stringify(parsed.value, false));
        if (!flat.ok() || JsonUtil::stringify(flat.value) != written) __builtin_trap();
    }

    for (const QString& token : ReadStream::tokenize(input))
        if (token.isEmpty()) __builtin_trap();
    return 0;
}
