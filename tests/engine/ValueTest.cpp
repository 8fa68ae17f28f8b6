/*
 * Checks how eng::Value converts between kinds, compares, copies and moves. A table of Conversion
 * rows feeds one parameterised test, which reads each value as int, 64-bit int, double, bool and
 * text. The plain tests after it take what the table does not cover, such as NaN, number text read
 * back, and containers changed through their accessors. The tests share only constants, so they
 * can run in any order.
 */
#include "engine/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

struct Conversion {
    // Names the row in printed output and, once cleaned up, in the test's name, so it must differ
    // from row to row.
    const char* what;
    Value value;
    int asInt;
    int64_t asInt64;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Keeps the case readable in test listings.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.what;
}

class ValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversion, ReadsAsEveryKind) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asInt64(), c.asInt64);
    // Allows a difference of a few units in the last place, while the other four reads are
    // compared exactly.
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// 2^40 is 1099511627776: too large for a 32-bit int, yet exact in a double. So asInt has to clamp
// while the 64-bit and double reads keep the number.
const int64_t kBig = int64_t{1} << 40;

// Fractions are cut towards zero (-2.9 gives -2) and numbers out of range stop at the nearest
// limit. The bool read does not go through the integer: 0.5 reads as 0 but is true, and the text
// "true" is true although its number is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(
        Conversion{"null", Value(), 0, 0, 0.0, false, ""},
        Conversion{"int", Value(12), 12, 12, 12.0, true, "12"},
        Conversion{"negative int", Value(-7), -7, -7, -7.0, true, "-7"},
        Conversion{"zero", Value(0), 0, 0, 0.0, false, "0"},
        Conversion{"int64 beyond int", Value(kBig), INT_MAX, kBig, 1099511627776.0, true,
                   "1099511627776"},
        Conversion{"int64 below int", Value(-kBig), INT_MIN, -kBig, -1099511627776.0, true,
                   "-1099511627776"},
        Conversion{"real truncates", Value(2.9), 2, 2, 2.9, true, "2.9"},
        Conversion{"negative real truncates", Value(-2.9), -2, -2, -2.9, true, "-2.9"},
        Conversion{"huge real saturates", Value(1e300), INT_MAX, INT64_MAX, 1e300, true, "1e+300"},
        Conversion{"float", Value(0.5f), 0, 0, 0.5, true, "0.5"},
        Conversion{"true", Value(true), 1, 1, 1.0, true, "true"},
        Conversion{"false", Value(false), 0, 0, 0.0, false, "false"},
        Conversion{"numeric string", Value("12"), 12, 12, 12.0, true, "12"},
        Conversion{"negative string", Value("-30"), -30, -30, -30.0, true, "-30"},
        Conversion{"string with tail", Value("42abc"), 42, 42, 42.0, true, "42abc"},
        Conversion{"real string", Value("2.5"), 2, 2, 2.5, true, "2.5"},
        Conversion{"text", Value("优马"), 0, 0, 0.0, false, "优马"},
        Conversion{"empty string", Value(""), 0, 0, 0.0, false, ""},
        Conversion{"string true", Value("true"), 0, 0, 0.0, true, "true"},
        Conversion{"string beyond int", Value("99999999999"), INT_MAX, 99999999999, 99999999999.0,
                   true, "99999999999"},
        Conversion{"list", Value(ValueVector{Value(1)}), 0, 0, 0.0, false, ""},
        Conversion{"dictionary", Value(ValueMap{{"a", Value(1)}}), 0, 0, 0.0, false, ""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "int64 beyond int"
        // becomes int64_beyond_int.
        std::string name;
        for (char ch : std::string(info.param.what))
            name += std::isalnum(ch) ? ch : '_';
        return name;
    });

TEST(Value, NotANumberReadsAsZero) {
    Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.asInt(), 0);
    EXPECT_EQ(nan.asInt64(), 0);
    // NaN is not equal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(nan.asDouble()));
}

TEST(Value, RealTextReadsBackToTheSameNumber) {
    // The values include 1/3, which has no short decimal form, and the smallest and largest
    // positive doubles. Equality is exact, so the text must carry enough digits to find the same
    // double again.
    for (double d : {0.1, 1.0 / 3.0, -123456.789, 5e-324, 1.7976931348623157e308}) {
        EXPECT_EQ(Value(Value(d).asString()).asDouble(), d) << Value(d).asString();
    }
}

TEST(Value, NonContainerReadsAsEmptyContainer) {
    // The const matters: it selects the read-only accessors, which give an empty container for
    // another kind and leave the value alone. The non-const ones convert it.
    const Value number(5);
    EXPECT_TRUE(number.asValueMap().empty());
    EXPECT_TRUE(number.asValueVector().empty());
    const Value list(ValueVector{Value(1)});
    EXPECT_TRUE(list.asValueMap().empty());
    // The list still has its element, so asking for a map did not change it.
    EXPECT_EQ(list.asValueVector().size(), 1u);
}

TEST(Value, MutableContainerAccessConvertsTheValue) {
    Value v("text");
    // Non-const access turns the text into an empty map and returns a reference into v, so the
    // insertion lands in v itself.
    v.asValueMap()["k"] = Value(3);
    EXPECT_EQ(v.getType(), Value::Type::Map);
    EXPECT_EQ(v.asValueMap().at("k").asInt(), 3);

    // The same happens the other way: the map and its "k" give way to an empty list, which then
    // holds just the new element.
    v.asValueVector().push_back(Value(1));
    EXPECT_EQ(v.getType(), Value::Type::Vector);
    EXPECT_EQ(v.asValueVector().size(), 1u);
}

TEST(Value, CopiesAreDeep) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value(ValueMap{})})}});
    Value copy = original;
    // Changes the copy three levels down, in a map within a list within a map. A container shared
    // at one of those levels would show the change in the original.
    copy.asValueMap()["list"].asValueVector()[1].asValueMap()["added"] = Value(true);
    copy.asValueMap()["list"].asValueVector().push_back(Value(2));

    const ValueVector& list = original.asValueMap().at("list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[1].asValueMap().empty());
    EXPECT_NE(copy, original);

    Value assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    assigned = assigned;  // self-assignment keeps the value
    EXPECT_EQ(assigned, original);
}

TEST(Value, MoveLeavesTheSourceNull) {
    Value source(ValueMap{{"a", Value("x")}});
    Value target(std::move(source));
    // The standard promises no particular state for most moved-from objects, but Value has to end
    // up null.
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(target.asValueMap().at("a").asString(), "x");

    Value other(7);
    // Moving onto a value that already holds 7 must replace it and empty the source as well.
    other = std::move(target);
    EXPECT_TRUE(target.isNull());
    EXPECT_EQ(other.asValueMap().at("a").asString(), "x");
}

TEST(Value, EqualityNeedsTheSameKind) {
    EXPECT_EQ(Value(1), Value(1));
    // 1, 1.0, "1" and true each read as the integer 1, yet they are unequal because their kinds
    // differ.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value(), Value());
    EXPECT_EQ(Value(ValueVector{Value("a"), Value(ValueMap{{"b", Value(2)}})}),
              Value(ValueVector{Value("a"), Value(ValueMap{{"b", Value(2)}})}));
    EXPECT_NE(Value(ValueVector{Value(1)}), Value(ValueVector{Value(1), Value(1)}));
}

TEST(Value, NullCharPointerIsAnEmptyString) {
    // The cast picks the constructor for C strings. The result is an empty string and not a null
    // value, so it stays distinct from Value().
    Value v(static_cast<const char*>(nullptr));
    EXPECT_EQ(v.getType(), Value::Type::String);
    EXPECT_EQ(v.asString(), "");
}

}  // namespace
