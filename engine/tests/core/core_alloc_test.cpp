// An idle scene must not allocate per frame. This file replaces the global operator new for
// the whole test binary; it counts only while a test switches counting on, on its own thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/TestEnv.h"

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool tCounting = false;
thread_local size_t tAllocations = 0;
}  // namespace

// Set a debugger breakpoint here to see who allocates while counting.
extern "C" __attribute__((noinline)) void toyphoneCountedAllocation(std::size_t size) {
    asm volatile("" ::"r"(size));
}

// Out of line, so every call goes through these symbols (a memory checker that replaces them
// then sees matching pairs).
__attribute__((noinline)) void* operator new(std::size_t size) {
    if (tCounting) {
        ++tAllocations;
        toyphoneCountedAllocation(size);
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) { return ::operator new(size); }
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too, so no allocation made anywhere in this binary is freed by a form that
// does not match how it was made.
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (tCounting) {
        ++tAllocations;
        toyphoneCountedAllocation(size);
    }
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return ::operator new(size, t);
}
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;

namespace {

// Valgrind puts its own operator new in place of ours: nothing can be counted there.
bool underValgrind() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "valgrind");
}

class CoreAllocTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (underValgrind()) GTEST_SKIP() << "allocation counting is off under valgrind";
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
    }
    void TearDown() override {
        tCounting = false;
        test::resetEngine();
    }
    static size_t countFrames(int n) {
        tAllocations = 0;
        tCounting = true;
        test::frames(n);
        tCounting = false;
        return tAllocations;
    }
};

TEST_F(CoreAllocTest, CounterSeesAllocationsWhenOn) {
    tAllocations = 0;
    tCounting = true;
    auto* v = new std::vector<int>(100);
    asm volatile("" ::"r"(v) : "memory");  // keep the pair from being optimised away
    tCounting = false;
    delete v;
    EXPECT_EQ(tAllocations, 2u);  // the vector and its buffer
}

TEST_F(CoreAllocTest, CounterSeesAllocationsInsideTheFrameLoop) {
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF("0", "DejaVuSans.ttf", 40);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    int n = 0;
    label->schedule([label, &n](float) { label->setString("changing text " + std::to_string(++n)); }, "text", 0.f);
    Director::getInstance()->replaceScene(scene);
    test::frames(5);
    EXPECT_GE(countFrames(10), 10u);
}

TEST_F(CoreAllocTest, IdleSceneWithSpritesALabelAndAForeverActionAllocatesNothingPerFrame) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::create(i % 2 ? "fx_white.png" : "ui_block.png");
        s->setPosition(80.f + 90.f * float(i), 300);
        layer->addChild(s, i % 3);
    }
    std::vector<unsigned char> px(64 * 64 * 4, 200);
    auto* tex = new Texture2D();
    ASSERT_TRUE(tex->initWithPremultipliedRgba(64, 64, px.data()));
    Sprite* spinner = Sprite::createWithTexture(tex);
    tex->release();
    spinner->setPosition(320, 568);
    layer->addChild(spinner);
    spinner->runAction(Repeat::create(RotateBy::create(1.f, 360), kRepeatForever));
    spinner->runAction(Repeat::create(
        Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.f), DelayTime::create(0.2f)}), kRepeatForever));
    Label* label = Label::createWithTTF("Idle scene 123", "DejaVuSans.ttf", 40);
    ASSERT_NE(label, nullptr);
    label->setPosition(320, 800);
    layer->addChild(label);
    Director::getInstance()->replaceScene(scene);
    test::frames(60);  // warm-up: scene entered, textures and buffers at their sizes

    Renderer::instance().resetStats();
    EXPECT_EQ(countFrames(120), 0u);
    EXPECT_GE(Renderer::instance().drawCalls(), 120u);  // it did draw every frame
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 2u);
}

}  // namespace
