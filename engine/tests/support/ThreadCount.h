// The process's thread count, for tests that check workers are joined. Header-only: the engine
// tests and the game tests both use it.
#pragma once
#include <chrono>
#include <filesystem>
#include <thread>

namespace eng::test {

// One just joined can stay listed for a moment while the kernel ends it, so given the count
// expected this waits up to a second for it.
inline int threadCount(int expected = -1) {
    auto count = [] {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
            (void)e;
            ++n;
        }
        return n;
    };
    int n = count();
    for (int i = 0; i < 100 && expected >= 0 && n != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        n = count();
    }
    return n;
}

}  // namespace eng::test
