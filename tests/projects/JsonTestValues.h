#pragma once
// Small builders for the values of the project text tests.

#include <QString>
#include <string>

#include "text/JsonUtil.h"
#include "text/JsonValue.h"

// A list of the given elements: L(40, 30, L("whenGreenFlag")).
template <class... E>
JsonValue L(const E&... elements) {
    return JsonList{JsonValue(elements)...};
}

// An object of key-value pairs in the given order: O({{"a", 1}, {"b", L()}}).
inline JsonValue O(std::initializer_list<std::pair<const char*, JsonValue>> entries) {
    JsonObject o;
    for (const auto& [key, value] : entries) o.insert(QString::fromUtf8(key), value);
    return o;
}

inline std::string text(const JsonValue& v, bool formatting = true) {
    return JsonUtil::stringify(v, formatting).toStdString();
}

// The value of a text the test expects to read, or the reader's message as a test failure.
inline JsonValue readOk(const QString& s) {
    const JsonUtil::Parsed p = JsonUtil::parse(s);
    EXPECT_TRUE(p.ok()) << p.error.left(200).toStdString();
    return p.value;
}
