/*
 * Turns an asset name into a path and loads that file whole into memory. A name is checked first,
 * then tried under the asset root and under the search paths in their given order; the path found
 * is opened, held to a size limit chosen by extension, and read. Failures come back as a reason
 * string beside an empty or false result. Reading by path uses no member state, while lookup
 * depends on the root and search paths set beforehand, which no lock guards.
 */
#include "engine/core/FileUtils.h"

#include <cctype>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace eng {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// Checks whole segments between slashes, so "a/../b" is refused but "a..b/c" passes. After the
// last segment start becomes size + 1, which ends the loop.
bool isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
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
    // Trailing slashes go because lookup adds its own; a lone "/" stays, since stripping it would
    // leave an empty root.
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

size_t FileUtils::sizeLimitFor(const std::string& name) {
    constexpr size_t kMB = 1024 * 1024;
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // The cast matters: tolower is undefined for negative char values other than EOF. "A.PNG" thus
    // gets the png limit.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "png") return 64 * kMB;
    if (ext == "plist") return 8 * kMB;
    if (ext == "ttf" || ext == "otf") return 32 * kMB;
    return 16 * kMB;
}

bool FileUtils::readPath(const std::string& path, std::vector<unsigned char>& data, std::string& why) {
    data.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = false;
    const size_t limit = sizeLimitFor(path);
    // Asks the open descriptor, not the path, so the file measured is the one read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a plain file";
    } else if (size_t(st.st_size) > limit) {
        why = std::to_string(st.st_size) + " bytes, over the limit of " + std::to_string(limit) + " for its kind";
    } else {
        try {
            data.resize(size_t(st.st_size));
            size_t done = 0;
            ok = true;
            while (done < data.size()) {
                // A read may return fewer bytes than asked, so each one continues at done. Bytes
                // appended after the size was taken are not read.
                ssize_t n = ::read(fd, data.data() + done, data.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    why = std::strerror(errno);
                    ok = false;
                    break;
                }
                if (n == 0) break;  // it shrank meanwhile: what is there
                done += size_t(n);
            }
            data.resize(done);
        } catch (const std::bad_alloc&) {
            why = "not enough memory for its " + std::to_string(st.st_size) + " bytes";
            // Swapping with an empty vector gives up the storage too; clear() would keep the
            // capacity.
            std::vector<unsigned char>().swap(data);
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

std::optional<std::vector<unsigned char>> FileUtils::readFile(const std::string& name, std::string* why) const {
    std::string problem;
    std::string path = fullPathFor(name);
    std::vector<unsigned char> data;
    if (path.empty()) {
        // Something by that name that is not a plain file is not missing.
        struct stat st {};
        // A refused name is reported as missing without touching the disk. Only the asset root is
        // looked at here, so a folder found under a search path also counts as missing.
        problem = isSafeName(name) && ::stat((_assetRoot + "/" + name).c_str(), &st) == 0 ? "not a plain file" : "missing";
    } else if (readPath(path, data, problem)) {
        return data;
    }
    if (why) *why = problem;
    return std::nullopt;
}

}  // namespace eng
