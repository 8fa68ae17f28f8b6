#include "Plist.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <pugixml.hpp>
#include <string_view>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace eng::plist {
namespace {

// Nesting beyond this is a hostile or broken file, not game data; it would only risk the stack.
constexpr int kMaxDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// All character data of an element, CDATA sections included.
std::string textOf(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// Decimal or 0x-prefixed hexadecimal, with an optional sign, as plist writers emit them.
bool parseInteger(std::string_view t, int64_t& out) {
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    if (t.empty())
        return false;
    uint64_t magnitude = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size())
        return false;
    constexpr uint64_t kMinMagnitude = uint64_t{1} << 63;
    if (negative) {
        if (magnitude > kMinMagnitude)
            return false;
        out = magnitude == kMinMagnitude ? INT64_MIN : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude >= kMinMagnitude)
            return false;
        out = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Locale-independent, so a host that sets LC_NUMERIC cannot change what a file means.
bool parseReal(std::string_view t, double& out) {
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    bool read(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxDepth)
            return fail("nesting deeper than " + std::to_string(kMaxDepth));
        std::string_view name = node.name();
        if (name == "dict")
            return readDict(node, out, depth);
        if (name == "array")
            return readArray(node, out, depth);
        if (name == "string") {
            out = Value(textOf(node));
        } else if (name == "integer") {
            int64_t v = 0;
            std::string text = textOf(node);
            if (!parseInteger(trim(text), v)) {
                ENG_LOG_WARN("%s: <integer>%s</integer> is not a 64-bit integer; read as 0",
                             source_.c_str(), text.c_str());
            }
            out = Value(v);
        } else if (name == "real") {
            double v = 0;
            std::string text = textOf(node);
            if (!parseReal(trim(text), v)) {
                ENG_LOG_WARN("%s: <real>%s</real> is not a number; read as 0", source_.c_str(),
                             text.c_str());
                v = 0;
            }
            out = Value(v);
        } else if (name == "true" || name == "false") {
            out = Value(name == "true");
        } else if (name == "date") {
            out = Value(std::string(trim(textOf(node))));
        } else if (name == "data") {
            std::string text = textOf(node);
            std::string packed;
            for (char c : text) {
                if (!isSpace(c))
                    packed += c;
            }
            out = Value(std::move(packed));
        } else {
            return fail("unknown element <" + std::string(name) + ">");
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool readDict(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap dict;
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element)
                n = n.next_sibling();
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::strcmp(child.name(), "key") != 0) {
                return fail("<" + std::string(child.name()) + "> in <dict> where a <key> belongs");
            }
            std::string key = textOf(child);
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode)
                return fail("key \"" + key + "\" has no value");
            Value value;
            if (!read(valueNode, value, depth + 1))
                return false;
            dict[key] = std::move(value);  // a repeated key keeps its last value
            child = valueNode;
        }
        out = Value(std::move(dict));
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector list;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            Value value;
            if (!read(child, value, depth + 1))
                return false;
            list.push_back(std::move(value));
        }
        out = Value(std::move(list));
        return true;
    }

    bool fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    const std::string& source_;
    std::string error_;
};

// The writer emits the document itself: pugixml would pass invalid UTF-8, control characters
// and a raw carriage return (read back as a line feed) into the file.
class Writer {
public:
    std::string out;

    void dict(const ValueMap& dict, int depth) {
        line(depth, "<dict>");
        for (const auto& [key, value] : dict) {  // std::map: keys already sorted
            if (value.isNull()) {
                ENG_LOG_WARN("plist: key \"%s\" holds no value and is not written", key.c_str());
                continue;
            }
            text(depth + 1, "key", key);
            this->value(value, depth + 1);
        }
        line(depth, "</dict>");
    }

private:
    void value(const Value& v, int depth) {
        switch (v.getType()) {
            case Value::Type::Null:
                ENG_LOG_WARN("plist: an empty value in a list is not written");
                break;
            case Value::Type::Integer:
                text(depth, "integer", v.asString());
                break;
            case Value::Type::Real:
                text(depth, "real", v.asString());
                break;
            case Value::Type::Bool:
                line(depth, v.asBool() ? "<true/>" : "<false/>");
                break;
            case Value::Type::String:
                text(depth, "string", v.asString());
                break;
            case Value::Type::Vector:
                line(depth, "<array>");
                for (const Value& item : v.asValueVector())
                    value(item, depth + 1);
                line(depth, "</array>");
                break;
            case Value::Type::Map:
                dict(v.asValueMap(), depth);
                break;
        }
    }

    void line(int depth, std::string_view s) {
        out.append(static_cast<size_t>(depth), '\t');
        out.append(s);
        out += '\n';
    }

    void text(int depth, const char* element, const std::string& s) {
        out.append(static_cast<size_t>(depth), '\t');
        out.append("<").append(element).append(">");
        escape(s);
        out.append("</").append(element).append(">\n");
    }

    // Character data as XML 1.0 can hold it.
    void escape(const std::string& s) {
        bool dropped = false;
        for (char32_t c : utf8::decodeReplacing(s)) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    continue;
                case '<':
                    out += "&lt;";
                    continue;
                case '>':
                    out += "&gt;";
                    continue;
                case '\r':
                    out += "&#13;";
                    continue;
                default:
                    break;
            }
            const bool allowed = c == '\t' || c == '\n' || (c >= 0x20 && c <= 0xD7FF) ||
                                 (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
            if (allowed)
                utf8::append(out, c);
            else
                dropped = true;
        }
        if (dropped)
            ENG_LOG_WARN("plist: characters XML cannot hold are left out of \"%s\"",
                         printable(s).c_str());
    }

    // The text for a log line, its control characters shown as '?'.
    static std::string printable(const std::string& s) {
        std::string shown = s;
        for (char& c : shown) {
            if (static_cast<unsigned char>(c) < 0x20)
                c = '?';
        }
        return shown;
    }
};

}  // namespace

bool parse(const char* data, size_t size, const std::string& source, Value& out,
           std::string& error) {
    out = Value();
    pugi::xml_document doc;
    // Whitespace-only text is kept so that <string> </string> reads back as it was written.
    pugi::xml_parse_result result =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata);
    if (!result) {
        error = "not well-formed XML at byte " + std::to_string(result.offset) + ": " +
                result.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") != 0) {
        error = "root element is <" + std::string(root.name()) + ">, not <plist>";
        return false;
    }
    pugi::xml_node top;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (top) {
            error = "<plist> holds more than one value";
            return false;
        }
        top = child;
    }
    if (!top) {
        error = "<plist> holds no value";
        return false;
    }
    Reader reader(source);
    Value value;
    if (!reader.read(top, value, 0)) {
        error = reader.error();
        return false;
    }
    out = std::move(value);
    return true;
}

std::string serialize(const ValueMap& dict) {
    Writer writer;
    writer.out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writer.dict(dict, 0);
    writer.out += "</plist>\n";
    return std::move(writer.out);
}

}  // namespace eng::plist
