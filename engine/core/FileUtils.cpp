/*
 * Turns asset names into paths and reads whole files. A lookup first checks the name's form, then
 * tries the asset root, then the search paths in their given order, and the first regular file
 * wins. Reading goes through the same lookup, so a refused name and an absent file both give no
 * data.
 */
#include "engine/core/FileUtils.h"

#include <cstdio>
#include <sys/stat.h>

namespace eng {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
bool isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Whole segments are compared: "a/../b" is refused, while "..a" passes because its segment
        // has three characters.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

FileUtils::FileUtils() : _assetRoot("assets") {}

FileUtils& FileUtils::instance() {
    static FileUtils fu;
    return fu;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    _assetRoot = dir;
    while (_assetRoot.size() > 1 && _assetRoot.back() == '/') _assetRoot.pop_back();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const std::string& p : paths)
        if (!p.empty()) _searchPaths.push_back(p);
}

std::string FileUtils::fullPathFor(const std::string& name) const {
    if (!isSafeName(name)) return "";
    // The asset folder comes first so nothing in a search path can stand in for a packaged asset.
    std::string p = _assetRoot + "/" + name;
    if (isRegularFile(p)) return p;
    for (const auto& dir : _searchPaths) {
        std::string q = dir;
        if (!q.empty() && q.back() != '/') q += '/';
        q += name;
        if (isRegularFile(q)) return q;
    }
    return "";
}

std::optional<std::vector<unsigned char>> FileUtils::readFile(const std::string& name) const {
    std::string path = fullPathFor(name);
    if (path.empty()) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error; this check keeps a partly read file from
    // passing as complete. An empty file still gives an empty vector, not nullopt.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace eng
