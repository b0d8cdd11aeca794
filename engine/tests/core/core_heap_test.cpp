// The heap policy set when the director starts: what a busy frame frees at the top of the heap
// stays for the next frame, and a scene change hands it back.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Allocates `count` blocks of `size` bytes, touches them, frees them newest first (as a
// frame's scratch is freed), and returns the heap's size while they were held.
size_t holdAndFree(size_t count, size_t size) {
    std::vector<void*> blocks;
    blocks.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        void* p = std::malloc(size);
        std::memset(p, int(i), size);
        blocks.push_back(p);
    }
    const size_t held = mallinfo2().arena;
    for (size_t i = count; i-- > 0;) std::free(blocks[i]);
    return held;
}

class CoreHeapTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::kGlibcHeap) GTEST_SKIP() << "another allocator owns the heap";
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
        Director::getInstance();
    }
    void TearDown() override { test::resetEngine(); }
};

TEST_F(CoreHeapTest, ABusyFramesScratchStaysInTheHeapForTheNextFrame) {
    malloc_trim(0);
    // 12 MiB in 60 KiB blocks, each under the mmap threshold: the size of the driver's scratch
    // for ten thousand small sprites. Freed, it must not be handed back to the system.
    const size_t held = holdAndFree(200, 60 * 1024);
    const size_t after = mallinfo2().arena;
    EXPECT_GE(after + 1024 * 1024, held) << "held " << held << " bytes, kept " << after;
    // Held again, nothing new is asked of the system.
    const size_t again = holdAndFree(200, 60 * 1024);
    EXPECT_LE(again, held + 1024 * 1024);
}

TEST_F(CoreHeapTest, ASceneChangeHandsTheFreedTopOfTheHeapBack) {
    malloc_trim(0);
    const size_t base = mallinfo2().arena;
    // Enough blocks to fill the free holes the heap already has and then grow it by 12 MiB.
    holdAndFree(mallinfo2().fordblks / (60 * 1024) + 200, 60 * 1024);
    ASSERT_GE(mallinfo2().arena, base + 8 * 1024 * 1024);
    Director::getInstance()->replaceScene(Scene::create());
    test::frames(2);
    EXPECT_LT(mallinfo2().arena, base + 4 * 1024 * 1024);
}

}  // namespace
