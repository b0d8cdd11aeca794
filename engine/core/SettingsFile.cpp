/*
 * Keeps settings as text pairs in a map and moves them to and from disk with POSIX file calls.
 * load empties the map first, so after a failed read get finds nothing and the caller is left with
 * its defaults. set changes memory only; save writes the whole map, sorted by key, to a ".part"
 * file and renames that over the old one. Header lines get a "# " in front, which makes load skip
 * them.
 */
#include "engine/core/SettingsFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace eng {

namespace {

std::string trim(const std::string& s) {
    // "\r" is in the set so that files with Windows line ends read the same; getline has already
    // taken the "\n".
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool writeAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        // write may take only part of the text or be interrupted by a signal, so the loop goes on
        // from `done` until all of it is out.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

bool SettingsFile::load(const std::string& path, const Report& report) {
    _values.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        report("settings: cannot read " + path + ": " + std::strerror(errno) + "; using the defaults");
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file tested is the one read. A folder
    // can be opened for reading and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        report("settings: " + path + " is not a file; using the defaults");
        return false;
    }
    if (st.st_size > off_t(kMaxBytes)) {
        ::close(fd);
        report("settings: " + path + " is " + std::to_string(st.st_size) + " bytes, more than the " +
               std::to_string(kMaxBytes) + " a settings file may hold; using the defaults");
        return false;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, so the cause is kept before it.
            const int e = errno;
            ::close(fd);
            report("settings: cannot read " + path + ": " + std::strerror(e) + "; using the defaults");
            return false;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        if (text.size() > kMaxBytes) break;  // grew while we read
    }
    ::close(fd);
    if (text.find('\0') != std::string::npos) {
        report("settings: " + path + " holds binary data, not settings; using the defaults");
        return false;
    }
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        const size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        // Both a line without "=" and one like "= 5" end up with an empty key here.
        if (key.empty()) {
            report("settings: " + path + ":" + std::to_string(lineNo) + ": not \"key = value\", ignored");
            continue;
        }
        // Only the first "=" splits: "a = b = c" stores "b = c" under "a", and "a =" stores an
        // empty text. A repeated key keeps its last value.
        _values[key] = trim(t.substr(eq + 1));
    }
    return true;
}

std::optional<std::string> SettingsFile::get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void SettingsFile::set(const std::string& key, const std::string& value) { _values[key] = value; }

bool SettingsFile::save(const std::string& path, const std::string& header, std::string* why) const {
    std::string text;
    std::istringstream lines(header);
    for (std::string l; std::getline(lines, l);) text += "# " + l + "\n";
    for (const auto& [k, v] : _values) text += k + " = " + v + "\n";
    const std::string part = path + ".part";
    auto fail = [&](const std::string& what) {
        // Takes the cause from errno, which is why the failure paths below save it before close or
        // unlink and put it back before calling this.
        if (why) *why = what + ": " + std::strerror(errno);
        return false;
    };
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write " + part);
    // The flush must succeed before the rename, or a crash could leave the new name on contents
    // that never reached the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    if (!written) {
        ::unlink(part.c_str());
        errno = e;
        return fail("cannot write " + part);
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        const int re = errno;
        ::unlink(part.c_str());
        errno = re;
        return fail("cannot replace " + path);
    }
#ifdef __EMSCRIPTEN__
    // A page's files live in memory: the page keeps this one in the browser's storage.
    EM_ASM({ if (Module.keepFile) Module.keepFile(UTF8ToString($0)); }, path.c_str());
#endif
    return true;
}

}  // namespace eng
