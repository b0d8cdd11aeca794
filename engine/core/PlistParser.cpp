/*
 * Turns the text of an XML property list into a tree of PlistValue and reads typed members back
 * out of it. parseFile fetches the bytes for parse, which runs parseDocument under a guard for
 * exhausted memory; that finds the first element inside <plist>, and readValue descends from
 * there. Each failure returns false with a reason in `error` and may leave the tree partly filled,
 * so use it only after true. The getters answer absent or unusable members with the fallback.
 */
#include "engine/core/PlistParser.h"

#include <new>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/core/FileUtils.h"

namespace eng {

// The pointer leads into this value's own map, so it holds only while that entry and this value
// live.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type != Type::Dict) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

double PlistValue::getNumber(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    if (!v) return fallback;
    switch (v->type) {
        case Type::Integer:
        case Type::Real:
        case Type::Bool:
            return v->number;
        case Type::String: {
            char* end = nullptr;
            // strtod reads a leading number and ignores the rest, so "12px" gives 12 while "px"
            // gives the fallback. readValue is stricter with <integer> and <real>.
            double d = std::strtod(v->text.c_str(), &end);
            return end != v->text.c_str() ? d : fallback;
        }
        default:
            return fallback;
    }
}

double PlistValue::getNumberIn(const std::string& key, double lo, double hi, double fallback,
                               std::string* problem) const {
    if (problem) problem->clear();
    double v = getNumber(key, fallback);
    char buf[128];
    // Tested before the clamp, because NaN compares false with both bounds and would pass through
    // it unchanged.
    if (!std::isfinite(v)) {
        if (problem) {
            std::snprintf(buf, sizeof buf, "is not a finite number; %g used", fallback);
            *problem = buf;
        }
        return fallback;
    }
    // With the range 0..10, a 12 becomes 10 and the message reads "12 is outside 0..10; 10 used".
    // An absent member arrives here as the fallback, so that is clamped too.
    double c = v < lo ? lo : v > hi ? hi : v;
    if (c != v && problem) {
        std::snprintf(buf, sizeof buf, "%g is outside %g..%g; %g used", v, lo, hi, c);
        *problem = buf;
    }
    return c;
}

std::string PlistValue::getString(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v && v->type == Type::String ? v->text : fallback;
}

namespace {

bool readValue(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
    // Hostile files must not blow the stack.
    if (depth > 64) {
        // The top value has depth 0, so 65 nested levels are accepted and the next one is refused.
        error = "nesting too deep";
        return false;
    }
    const char* name = node.name();
    if (!std::strcmp(name, "dict")) {
        out.type = PlistValue::Type::Dict;
        for (pugi::xml_node k = node.first_child(); k; k = k.next_sibling()) {
            if (k.type() != pugi::node_element) continue;
            if (std::strcmp(k.name(), "key") != 0) {
                error = std::string("expected <key> in <dict>, found <") + k.name() + ">";
                return false;
            }
            pugi::xml_node v = k.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) {
                error = std::string("key \"") + k.child_value() + "\" has no value";
                return false;
            }
            PlistValue child;
            if (!readValue(v, child, error, depth + 1)) return false;
            // A repeated key overwrites the earlier entry, so the last value wins.
            out.dict[k.child_value()] = std::move(child);
            // Key and value are siblings. Going on from the value lets the loop's own step reach
            // the next pair; otherwise the value would be tested as a <key>.
            k = v;
        }
        return true;
    }
    if (!std::strcmp(name, "array")) {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node v = node.first_child(); v; v = v.next_sibling()) {
            if (v.type() != pugi::node_element) continue;
            PlistValue child;
            if (!readValue(v, child, error, depth + 1)) return false;
            out.array.push_back(std::move(child));
        }
        return true;
    }
    if (!std::strcmp(name, "string")) {
        out.type = PlistValue::Type::String;
        out.text = node.child_value();
        return true;
    }
    if (!std::strcmp(name, "integer") || !std::strcmp(name, "real")) {
        out.type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
        const char* s = node.child_value();
        char* end = nullptr;
        out.number = std::strtod(s, &end);
        while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
        // Refuses text with no number in it and text left over after trailing blanks: "12 "
        // passes, "12px" and an empty element fail.
        if (end == s || (end && *end)) {
            error = std::string("bad number \"") + s + "\"";
            return false;
        }
        return true;
    }
    if (!std::strcmp(name, "true") || !std::strcmp(name, "false")) {
        out.type = PlistValue::Type::Bool;
        out.number = name[0] == 't' ? 1 : 0;
        return true;
    }
    if (!std::strcmp(name, "data") || !std::strcmp(name, "date")) {
        // The two names differ only in their fourth letter, so name[3] decides.
        out.type = name[2] == 't' && name[3] == 'a' ? PlistValue::Type::Data : PlistValue::Type::Date;
        out.text = node.child_value();
        return true;
    }
    error = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

bool PlistParser::parse(const char* data, size_t size, PlistValue& out, std::string& error) {
    // A document too big for the memory left is one that cannot be read, not the game's end.
    try {
        return parseDocument(data, size, out, error);
    } catch (const std::bad_alloc&) {
        // Drops the half-built tree, which also gives memory back before the message is stored.
        out = PlistValue();
        error = "not enough memory to read it";
        return false;
    }
}

bool PlistParser::parseDocument(const char* data, size_t size, PlistValue& out, std::string& error) {
    // readValue adds to the dict and array it is given, so a reused `out` must be emptied first or
    // old entries would remain.
    out = PlistValue();
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(data, size);
    if (!res) {
        error = std::string("XML error at byte ") + std::to_string(res.offset) + ": " + res.description();
        return false;
    }
    pugi::xml_node root = doc.child("plist");
    if (!root) {
        error = "no <plist> element";
        return false;
    }
    pugi::xml_node top = root.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        error = "empty <plist>";
        return false;
    }
    return readValue(top, out, error, 0);
}

bool PlistParser::parseFile(const std::string& assetName, PlistValue& out, std::string& error) {
    std::string why;
    auto bytes = FileUtils::instance().readFile(assetName, &why);
    if (!bytes) {
        // "missing" stays a bare word, so `error` tells an absent asset from one that could not be
        // read.
        error = why == "missing" ? "missing" : "cannot read it: " + why;
        return false;
    }
    return parse(reinterpret_cast<const char*>(bytes->data()), bytes->size(), out, error);
}

}  // namespace eng
