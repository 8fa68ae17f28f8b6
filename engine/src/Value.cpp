/*
 * Implements a variant that holds null, a number, a bool, a string, a vector or a map and converts
 * between them on request. type_ tells which storage counts: num_ for numbers and bools, str_ for
 * text, and the heap-held vec_ or map_ for containers. Scalar getters fall back to zero, false or
 * empty text instead of failing. A Vector type goes with a non-null vec_ and a Map type with a
 * non-null map_, which the container getters and the comparison rely on.
 */
#include "engine/Value.h"

#include "engine/Saturate.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Doubles beyond the target range would be undefined behaviour in a plain cast.
int64_t doubleToInt64(double d) {
    if (std::isnan(d))
        return 0;
    // The literal rounds up to 2^63 as a double, one past INT64_MAX, so equality must be caught
    // here too.
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Reads a leading decimal number and ignores what follows: "12abc" gives 12, "1.9" gives 1 and
// "abc" gives 0.
int64_t stringToInt64(const std::string& s) {
    long long v = std::strtoll(s.c_str(), nullptr, 10);  // clamps to the limits on overflow
    return static_cast<int64_t>(v);
}

}  // namespace

Value::Value() = default;
Value::Value(int v) : type_(Type::Integer) {
    num_.i = v;
}
Value::Value(int64_t v) : type_(Type::Integer) {
    num_.i = v;
}
Value::Value(double v) : type_(Type::Real) {
    num_.d = v;
}
Value::Value(float v) : type_(Type::Real) {
    num_.d = v;
}
Value::Value(bool v) : type_(Type::Bool) {
    num_.b = v;
}
Value::Value(const char* v) : type_(Type::String), str_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), str_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

// Containers are copied in depth, so changing the copy leaves the source alone.
Value::Value(const Value& o) : type_(o.type_), num_(o.num_), str_(o.str_) {
    if (o.vec_)
        vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_)
        map_ = std::make_unique<ValueMap>(*o.map_);
}

Value::Value(Value&& o) noexcept
    : type_(o.type_),
      num_(o.num_),
      str_(std::move(o.str_)),
      vec_(std::move(o.vec_)),
      map_(std::move(o.map_)) {
    // The source must become Null: its type would otherwise still say Vector or Map while its
    // pointer is already empty.
    o.clear();
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy is made before the old contents go, so assigning an element of this
        // value's own vector to it works, and a failed allocation leaves it unchanged.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        type_ = o.type_;
        num_ = o.num_;
        str_ = std::move(o.str_);
        vec_ = std::move(o.vec_);
        map_ = std::move(o.map_);
        o.clear();
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    type_ = Type::Null;
    num_.i = 0;
    str_.clear();
    vec_.reset();
    map_.reset();
}

// Clamps to the int range rather than wrapping.
int Value::asInt() const {
    return saturateInt(asInt64());
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Integer:
            return num_.i;
        case Type::Real:
            return doubleToInt64(num_.d);
        case Type::Bool:
            return num_.b ? 1 : 0;
        case Type::String:
            return stringToInt64(str_);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(num_.i);
        case Type::Real:
            return num_.d;
        case Type::Bool:
            return num_.b ? 1.0 : 0.0;
        case Type::String:
            return std::strtod(str_.c_str(), nullptr);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    double d = asDouble();
    // Out-of-range narrowing is undefined; saturate to infinity as IEEE rounding would.
    if (d > FLT_MAX)
        return HUGE_VALF;
    if (d < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(d);
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Integer:
            return num_.i != 0;
        case Type::Real:
            return num_.d != 0.0;
        case Type::Bool:
            return num_.b;
        case Type::String:
            // Only the exact word "true" or text that starts with a nonzero number counts: "0.5"
            // is true, while "false", "yes" and "0" are false.
            return str_ == "true" || std::strtod(str_.c_str(), nullptr) != 0.0;
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Integer:
            return std::to_string(num_.i);
        case Type::Real: {
            // Shortest text that reads back to the same double.
            char buf[64];
            auto res = std::to_chars(buf, buf + sizeof buf, num_.d);
            // to_chars writes no terminator, so the end comes from res.ptr. A whole number has no
            // decimal point: 1.0 gives "1".
            return std::string(buf, res.ptr);
        }
        case Type::Bool:
            return num_.b ? "true" : "false";
        case Type::String:
            return str_;
        default:
            return "";
    }
}

// Reading a value of another type yields a shared empty vector and leaves the value as it is,
// unlike the non-const overload.
const ValueVector& Value::asValueVector() const {
    return type_ == Type::Vector ? *vec_ : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::Map ? *map_ : kEmptyMap;
}

// Asking for write access converts: a value holding 5 loses it and becomes an empty vector. The
// const overload is the one to use for a mere look.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector)
        *this = Value(ValueVector{});
    return *vec_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map)
        *this = Value(ValueMap{});
    return *map_;
}

// Types must match before contents are compared, so Integer 1 and Real 1.0 differ. A Real NaN is
// unequal even to itself.
bool Value::operator==(const Value& o) const {
    if (type_ != o.type_)
        return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Integer:
            return num_.i == o.num_.i;
        case Type::Real:
            return num_.d == o.num_.d;
        case Type::Bool:
            return num_.b == o.num_.b;
        case Type::String:
            return str_ == o.str_;
        case Type::Vector:
            return *vec_ == *o.vec_;
        case Type::Map:
            return *map_ == *o.map_;
    }
    return false;
}

}  // namespace eng
