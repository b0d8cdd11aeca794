// A small settings file a grown-up can read and edit: "key = value" lines, "#" comments. Read with
// a size limit, written atomically (a temporary file in the same folder, flushed, then renamed
// over), so a cut write never leaves half a file.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

class SettingsFile {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;  // far above any real file; more is refused
    using Report = std::function<void(const std::string&)>;

    // Reads `path`. A missing file is no problem (nothing stored yet) and reads as empty. Anything
    // else wrong (unreadable, too large, binary, a line that is not "key = value") is reported
    // through `report`, one line each naming the file (and line); what could be read is kept.
    // Returns false when the file exists but could not be read at all.
    bool load(const std::string& path, const Report& report);

    std::optional<std::string> get(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    const std::map<std::string, std::string>& values() const { return _values; }

    // Writes every value, one a line under `header` comment lines. False with `why` on failure;
    // the file on disk is then as it was.
    bool save(const std::string& path, const std::string& header, std::string* why) const;

private:
    std::map<std::string, std::string> _values;
};

}  // namespace eng
