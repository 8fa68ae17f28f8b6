// A dynamic value as property lists hold it: null, integer, real, bool, string, list, dictionary.
// Conversions never fail: a value that cannot be read as the asked kind yields 0, false, "" or an
// empty container (a non-dictionary reads as an empty dictionary).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Integer, Real, Bool, String, Vector, Map };

    Value();
    Value(int v);
    Value(int64_t v);
    Value(double v);
    Value(float v);
    Value(bool v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Numbers convert among themselves; strings are parsed ("12" -> 12, "x" -> 0);
    // bools read as 0/1.
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const;
    bool asBool() const;
    // Numbers print in decimal, bools as "true"/"false", containers and null as "".
    std::string asString() const;

    // Empty static containers when the value is not of that kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();  // converts this value to an empty list when it is none
    ValueMap& asValueMap();        // converts this value to an empty dictionary when it is none

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    void clear();

    Type type_ = Type::Null;
    union {
        int64_t i;
        double d;
        bool b;
    } num_{};
    std::string str_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace eng
