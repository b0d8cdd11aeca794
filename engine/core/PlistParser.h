// XML property lists (the format particle editors save) read into a small value tree.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool, Data, Date };
    Type type = Type::None;
    std::string text;  // strings, data (base64 as written), dates
    double number = 0;  // integers, reals, booleans (1 / 0)
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;

    bool isDict() const { return type == Type::Dict; }
    // Dictionary member or null.
    const PlistValue* find(const std::string& key) const;
    // Number of a member; strings holding numbers count too, as editors write both.
    double getNumber(const std::string& key, double fallback = 0) const;
    // The same, made safe to use: a value that is not finite gives `fallback`, one outside
    // [lo, hi] is clamped. Either way `problem` (when given) says what was done, else is cleared.
    double getNumberIn(const std::string& key, double lo, double hi, double fallback, std::string* problem) const;
    bool has(const std::string& key) const { return find(key) != nullptr; }
    std::string getString(const std::string& key, const std::string& fallback = "") const;
};

class PlistParser {
public:
    // Parses a whole document; on failure returns false and says why in `error`.
    static bool parse(const char* data, size_t size, PlistValue& out, std::string& error);
    // Reads an asset by name and parses it.
    static bool parseFile(const std::string& assetName, PlistValue& out, std::string& error);

private:
    static bool parseDocument(const char* data, size_t size, PlistValue& out, std::string& error);
};

}  // namespace eng
