#pragma once
// An object that writes itself into a project text, key by key in its own fixed order, instead
// of being copied into a plain JsonObject first (the program object, its variables).
//
// JsonUtil calls writeJSON between the object's braces; the object calls
// JsonUtil::writeKeyValue once per key. Put one into a value with JsonValue(&object).

class JsonUtil;

class JsonWritable {
public:
    virtual ~JsonWritable() = default;
    virtual void writeJSON(JsonUtil& json) const = 0;
};
