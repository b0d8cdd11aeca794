// Broken asset files: a truncated picture, an empty sound and a malformed particle file, each in
// a temporary copy of the asset folder. Each must be reported with an error line naming the
// file, and the scene using it must keep running.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "host/Harness.h"

namespace fs = std::filesystem;

namespace {

class CorruptAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("toyphone-corrupt-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Every asset as a link, so the scenes find all they need except the broken three.
        for (const auto& e : fs::directory_iterator(TOYPHONE_ASSET_DIR))
            fs::create_symlink(e.path(), dir / e.path().filename());
        resetGameGlobals();
        eng::Director::getInstance()->reset();
        eng::TextureCache::instance().removeAllTextures();  // nothing decoded from the real files
    }
    void TearDown() override {
        harness.reset();
        eng::Director::getInstance()->reset();
        eng::TextureCache::instance().removeAllTextures();
        fs::remove_all(dir);
    }

    // Replaces asset `name` with `bytes` (the link goes, a plain file takes its place).
    void corrupt(const std::string& name, const std::string& bytes) {
        fs::remove(dir / name);
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string head(const std::string& name, size_t n) {
        std::ifstream in(fs::path(TOYPHONE_ASSET_DIR) / name, std::ios::binary);
        std::string s(n, '\0');
        in.read(s.data(), std::streamsize(n));
        s.resize(size_t(in.gcount()));
        return s;
    }

    void launch() {
        host::HarnessOptions opt;
        opt.assetRoot = dir.string();
        harness = std::make_unique<host::Harness>(opt);
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
    }
    std::vector<std::string> errorsNaming(const std::string& file) const {
        std::vector<std::string> found;
        for (const std::string& l : harness->output())
            if (l.find(" error ") != std::string::npos && l.find(file) != std::string::npos) found.push_back(l);
        return found;
    }
    eng::Node* runningLayer() const {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionFade*>(s)) s = t->getInScene();
        return s && !s->getChildren().empty() ? s->getChildren().front() : nullptr;
    }
    std::string lastScene() const {
        std::string name;
        for (const std::string& l : harness->output())
            if (size_t p = l.find(" scene "); p != std::string::npos) name = l.substr(p + 7);
        return name;
    }

    fs::path dir;
    std::unique_ptr<host::Harness> harness;
};

TEST_F(CorruptAssetTest, TitleReportsTruncatedPictureAndEmptySoundAndKeepsRunning) {
    // The title screen's background and its opening sound.
    corrupt("Main_bg.png", head("Main_bg.png", 200));
    corrupt("Titel.mp3", "");
    launch();
    harness->frames(120);
    // The background is decoded ahead on a worker at start-up: still one line, the decoder's.
    auto background = errorsNaming("Main_bg.png");
    ASSERT_EQ(background.size(), 1u);
    EXPECT_NE(background[0].find("cannot decode picture \"Main_bg.png\": "), std::string::npos) << background[0];
    EXPECT_FALSE(errorsNaming("Titel.mp3").empty());
    // Still the title, still animating, and its play button still leads on.
    EXPECT_EQ(lastScene(), "MainScreen");
    std::string err;
    ASSERT_TRUE(harness->runLine("key back", 1, &err)) << err;  // the exit dialog: proof it handles input
    EXPECT_TRUE(harness->dialogOpen());
    ASSERT_TRUE(harness->runLine("dialog no", 2, &err)) << err;
    double before = harness->time();
    harness->frames(60);
    EXPECT_GT(harness->time(), before);
    EXPECT_FALSE(harness->exitRequested());
}

TEST_F(CorruptAssetTest, CelebrationReportsMalformedParticleFileAndGameGoesOn) {
    corrupt("FullScreen.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><real>12");
    launch();
    std::string err;
    ASSERT_TRUE(harness->runLine("game 7", 1, &err)) << err;
    harness->frames(30);
    auto* frame = dynamic_cast<GameFrame*>(runningLayer());
    ASSERT_NE(frame, nullptr) << "game 7 is not a framed game";
    frame->ViewDone();  // the win celebration, which bursts "FullScreen.plist"
    harness->frames(int(60 * (GameFrame::kViewDoneLock + 1)));
    auto errors = errorsNaming("FullScreen.plist");
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("FullScreen.plist"), std::string::npos);
    // The game is still the running scene, its frame still there, and it still takes a tap.
    EXPECT_EQ(lastScene(), "Card_Memory");
    EXPECT_EQ(runningLayer(), frame);
    ASSERT_TRUE(harness->runLine("tap 320 500", 2, &err)) << err;
    harness->frames(60);
    EXPECT_EQ(runningLayer(), frame);
}

}  // namespace
