/*
 * Keeps objects as a vector of entries in insertion order and copies, compares and converts whole
 * value trees. Lookups and inserts on an object go through indexOf, which walks a short key list
 * and uses a hash of positions, built on demand, for a longer one. The hash is only a cache over
 * the vector, so whatever replaces or extends the entries has to drop it or keep it in step.
 * Copying, comparing and converting recurse through lists and objects, so their depth follows the
 * nesting of the data.
 */
#include "text/JsonValue.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
// Past this many keys a lookup goes through a hash instead of a walk over the keys.
constexpr size_t kIndexFrom = 16;
}  // namespace

// The special members are defined here, not in the class body, because Entry is still incomplete
// there and the vector needs the full type to handle its elements.
JsonObject::JsonObject() = default;
// The index is left out: the copy builds its own at its first lookup that needs one.
JsonObject::JsonObject(const JsonObject& other) : entries_(other.entries_) {}
JsonObject::JsonObject(JsonObject&& other) noexcept = default;
JsonObject& JsonObject::operator=(const JsonObject& other) {
    if (this != &other) {
        entries_ = other.entries_;
        // The old hash holds positions in the replaced entries; kept, it would send lookups to
        // wrong or missing elements.
        index_.reset();
    }
    return *this;
}
JsonObject& JsonObject::operator=(JsonObject&& other) noexcept = default;
JsonObject::~JsonObject() = default;

qsizetype JsonObject::indexOf(QStringView key) const {
    // With 15 entries the keys are walked; from 16 on the hash answers.
    if (entries_.size() < kIndexFrom) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key == key) return qsizetype(i);
        return -1;
    }
    // Building happens inside a const method, so even a lookup in a large object can write to it.
    if (!index_) {
        index_ = std::make_unique<QHash<QString, qsizetype>>();
        index_->reserve(qsizetype(entries_.size()));
        for (size_t i = 0; i < entries_.size(); ++i) index_->insert(entries_[i].key, qsizetype(i));
    }
    return index_->value(key.toString(), -1);
}

void JsonObject::insert(const QString& key, JsonValue value) {
    const qsizetype at = indexOf(key);
    if (at >= 0) {
        entries_[size_t(at)].value = std::move(value);
        return;
    }
    entries_.push_back(Entry{key, std::move(value)});
    // Without an index there is nothing to update, as a later build covers all entries. Replacing
    // a value above moves no entry, so recorded positions stay right.
    if (index_) index_->insert(key, qsizetype(entries_.size() - 1));
}

const JsonValue* JsonObject::find(QStringView key) const {
    const qsizetype at = indexOf(key);
    return at >= 0 ? &entries_[size_t(at)].value : nullptr;
}

// The caller may change the value in place, as the index depends on keys only. The pointer lasts
// until an insert makes the vector reallocate or the object is assigned or destroyed.
JsonValue* JsonObject::find(QStringView key) {
    const qsizetype at = indexOf(key);
    return at >= 0 ? &entries_[size_t(at)].value : nullptr;
}

const JsonValue& JsonObject::value(QStringView key) const {
    // Shared by all misses, so the returned reference stays valid; a missing key and a stored null
    // look the same here.
    static const JsonValue null;
    const JsonValue* v = find(key);
    return v ? *v : null;
}

bool operator==(const JsonObject& a, const JsonObject& b) { return a.entries_ == b.entries_; }

const JsonList& JsonValue::toList() const {
    static const JsonList empty;
    return t_ == Type::List ? l_ : empty;
}

const JsonObject& JsonValue::toObject() const {
    static const JsonObject empty;
    return t_ == Type::Object ? o_ : empty;
}

void JsonValue::copyFrom(const JsonValue& other) {
    switch (other.t_) {
    case Type::Null:
    case Type::Boolean: b_ = other.b_; break;
    case Type::Number: d_ = other.d_; break;
    // Texts, lists and objects are constructed in place, since the union holds no live object
    // there that could be assigned to.
    case Type::String: new (&s_) QString(other.s_); break;
    case Type::List: new (&l_) JsonList(other.l_); break;
    case Type::Object: new (&o_) JsonObject(other.o_); break;
    case Type::Writable: w_ = other.w_; break;
    }
    t_ = other.t_;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    // Kinds are never converted for a comparison: the number 1 differs from true.
    if (a.t_ != b.t_) return false;
    switch (a.t_) {
    case JsonValue::Type::Null: return true;
    case JsonValue::Type::Boolean: return a.b_ == b.b_;
    // NaN differs from itself, so a tree containing one is not equal to its own copy.
    case JsonValue::Type::Number: return a.d_ == b.d_;
    case JsonValue::Type::String: return a.s_ == b.s_;
    case JsonValue::Type::List: return a.l_ == b.l_;
    case JsonValue::Type::Object: return a.o_ == b.o_;
    case JsonValue::Type::Writable: return a.w_ == b.w_;
    }
    return false;
}

QVariant JsonValue::toVariant() const {
    switch (type()) {
    case Type::Null:
    // A borrowed writable has no plain content to hand over, so it becomes an invalid QVariant
    // just like null.
    case Type::Writable: return QVariant();
    case Type::Boolean: return QVariant(toBool());
    case Type::Number: return QVariant(toNumber());
    case Type::String: return QVariant(*string());
    case Type::List: {
        QVariantList out;
        out.reserve(qsizetype(list()->size()));
        for (const JsonValue& e : *list()) out.append(e.toVariant());
        return out;
    }
    case Type::Object: {
        QVariantMap out;
        for (const auto& e : object()->entries()) out.insert(e.key, e.value.toVariant());
        return out;
    }
    }
    return QVariant();
}

JsonValue JsonValue::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return JsonValue();
    switch (v.typeId()) {
    case QMetaType::Bool: return JsonValue(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    case QMetaType::ULong: return JsonValue(v.toDouble());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        JsonList out;
        for (const QVariant& e : v.toList()) out.push_back(fromVariant(e));
        return out;
    }
    case QMetaType::QVariantMap: {
        JsonObject out;
        const QVariantMap m = v.toMap();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) out.insert(it.key(), fromVariant(it.value()));
        return out;
    }
    case QMetaType::QVariantHash: {
        JsonObject out;
        const QVariantHash h = v.toHash();
        // A hash has no defined order, so neither has the key order of the resulting object.
        for (auto it = h.constBegin(); it != h.constEnd(); ++it) out.insert(it.key(), fromVariant(it.value()));
        return out;
    }
    default: return JsonValue(v.toString());
    }
}
