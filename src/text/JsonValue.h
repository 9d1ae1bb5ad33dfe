#pragma once
// The value model of project texts: what JsonUtil reads and writes.
//
// A JsonValue is null, a boolean, a number (a double), a text (QString), a list (JsonList, a
// std::vector of values), a plain key-value object (JsonObject) or a borrowed pointer to an
// object that writes its own keys (JsonWritable, such as the program object and its
// variables): a tagged union of 40 bytes. Values are plain data: copying one copies the whole
// tree, moving is cheap.
//
// JsonObject keeps its keys in the order they were first inserted, so a project text read and
// written again keeps its key order; inserting a key that is there already replaces its value
// in place. It lives in this header because the two types are defined in terms of each other.
//
// A writable pointer is only borrowed: the object must outlive every use of the value, which in
// practice means the one `JsonUtil::stringify` call it was built for. The reader never makes one.
//
// toVariant/fromVariant bridge to QVariant for code that keeps values that way (a list becomes
// a QVariantList, an object a QVariantMap, which sorts its keys).

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class JsonValue;
class JsonWritable;

using JsonList = std::vector<JsonValue>;

class JsonObject {
public:
    struct Entry;

    JsonObject();
    JsonObject(const JsonObject& other);
    JsonObject(JsonObject&& other) noexcept;
    JsonObject& operator=(const JsonObject& other);
    JsonObject& operator=(JsonObject&& other) noexcept;
    ~JsonObject();

    // Adds the key at the end, or gives an existing key the new value where it stands.
    void insert(const QString& key, JsonValue value);
    // The value of the key, or nullptr when the object has no such key.
    const JsonValue* find(QStringView key) const;
    JsonValue* find(QStringView key);
    // The value of the key, or a null value when the object has no such key.
    const JsonValue& value(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The keys and values in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

    // Same keys in the same order with equal values.
    friend bool operator==(const JsonObject& a, const JsonObject& b);

private:
    qsizetype indexOf(QStringView key) const;

    std::vector<Entry> entries_;
    // Built once an object grows large, so reading one with many keys stays linear.
    mutable std::unique_ptr<QHash<QString, qsizetype>> index_;
};

class JsonValue {
public:
    enum class Type : quint8 { Null, Boolean, Number, String, List, Object, Writable };

    JsonValue() noexcept : b_(false) {}
    JsonValue(std::nullptr_t) noexcept : b_(false) {}
    // Exactly bool: a pointer or a number never turns into a boolean by accident.
    template <std::same_as<bool> B>
    JsonValue(B b) noexcept : t_(Type::Boolean), b_(b) {}
    template <class N>
        requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>)
    JsonValue(N n) noexcept : t_(Type::Number), d_(double(n)) {}
    JsonValue(const QString& s) : t_(Type::String), s_(s) {}
    JsonValue(QString&& s) noexcept : t_(Type::String), s_(std::move(s)) {}
    JsonValue(const char* utf8) : t_(Type::String), s_(QString::fromUtf8(utf8)) {}
    JsonValue(const JsonList& l) : t_(Type::List), l_(l) {}
    JsonValue(JsonList&& l) noexcept : t_(Type::List), l_(std::move(l)) {}
    JsonValue(const JsonObject& o) : t_(Type::Object), o_(o) {}
    JsonValue(JsonObject&& o) noexcept : t_(Type::Object), o_(std::move(o)) {}
    // A null pointer gives a null value.
    JsonValue(const JsonWritable* w) noexcept : t_(w ? Type::Writable : Type::Null), w_(w) {}

    JsonValue(const JsonValue& other);
    JsonValue(JsonValue&& other) noexcept;
    JsonValue& operator=(const JsonValue& other);
    JsonValue& operator=(JsonValue&& other) noexcept;
    ~JsonValue() { destroy(); }

    Type type() const { return t_; }
    bool isNull() const { return t_ == Type::Null; }
    bool isBool() const { return t_ == Type::Boolean; }
    bool isNumber() const { return t_ == Type::Number; }
    bool isString() const { return t_ == Type::String; }
    bool isList() const { return t_ == Type::List; }
    bool isObject() const { return t_ == Type::Object; }
    bool isWritable() const { return t_ == Type::Writable; }

    // Each gives its kind of content, or the empty one (false, 0, "", [], {}, nullptr) for a
    // value of another kind.
    bool toBool() const { return t_ == Type::Boolean && b_; }
    double toNumber() const { return t_ == Type::Number ? d_ : 0.0; }
    QString toString() const { return t_ == Type::String ? s_ : QString(); }
    const JsonList& toList() const;
    const JsonObject& toObject() const;
    const JsonWritable* toWritable() const { return t_ == Type::Writable ? w_ : nullptr; }

    // Access to the content without a copy, or nullptr for a value of another kind.
    const QString* string() const { return t_ == Type::String ? &s_ : nullptr; }
    const JsonList* list() const { return t_ == Type::List ? &l_ : nullptr; }
    JsonList* list() { return t_ == Type::List ? &l_ : nullptr; }
    const JsonObject* object() const { return t_ == Type::Object ? &o_ : nullptr; }
    JsonObject* object() { return t_ == Type::Object ? &o_ : nullptr; }

    QVariant toVariant() const;
    // Booleans, numbers, texts, lists and maps (QVariantMap, QVariantHash) keep their kind; an
    // invalid or null QVariant gives null; anything else becomes its text.
    static JsonValue fromVariant(const QVariant& v);

    // Same kind and equal content; numbers compare as doubles, writables by address.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    void destroy() noexcept;
    // Both construct into a value whose content is already destroyed.
    void copyFrom(const JsonValue& other);
    void moveFrom(JsonValue& other) noexcept;

    Type t_ = Type::Null;
    union {
        bool b_;
        double d_;
        QString s_;
        JsonList l_;
        JsonObject o_;
        const JsonWritable* w_;
    };
};

struct JsonObject::Entry {
    QString key;
    JsonValue value;
    friend bool operator==(const Entry& a, const Entry& b) = default;
};

inline qsizetype JsonObject::size() const { return qsizetype(entries_.size()); }

inline JsonValue::JsonValue(const JsonValue& other) { copyFrom(other); }
inline JsonValue::JsonValue(JsonValue&& other) noexcept { moveFrom(other); }

// Through a temporary, so that assigning a value its own child is safe.
inline JsonValue& JsonValue::operator=(const JsonValue& other) {
    if (this != &other) {
        JsonValue copy(other);
        destroy();
        moveFrom(copy);
    }
    return *this;
}

inline JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
    if (this != &other) {
        JsonValue taken(std::move(other));
        destroy();
        moveFrom(taken);
    }
    return *this;
}

inline void JsonValue::destroy() noexcept {
    switch (t_) {
    case Type::String: s_.~QString(); break;
    case Type::List: l_.~JsonList(); break;
    case Type::Object: o_.~JsonObject(); break;
    default: break;
    }
    t_ = Type::Null;
}

inline void JsonValue::moveFrom(JsonValue& other) noexcept {
    t_ = other.t_;
    switch (t_) {
    case Type::Null:
    case Type::Boolean: b_ = other.b_; break;
    case Type::Number: d_ = other.d_; break;
    case Type::String: new (&s_) QString(std::move(other.s_)); break;
    case Type::List: new (&l_) JsonList(std::move(other.l_)); break;
    case Type::Object: new (&o_) JsonObject(std::move(other.o_)); break;
    case Type::Writable: w_ = other.w_; break;
    }
    other.destroy();
}
