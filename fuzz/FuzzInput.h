// Fuzz input as a file: for readers that take a file descriptor or a path.
#pragma once
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// An anonymous in-memory file holding the bytes, rewound; -1 on failure.
inline int memoryFile(const uint8_t* data, size_t size) {
    int fd = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += size_t(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string pathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace fuzz
