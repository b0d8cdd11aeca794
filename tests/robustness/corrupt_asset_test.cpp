// Broken asset files: a truncated picture, an empty sound and a malformed particle file, each in
// a temporary copy of the asset folder. Each must be reported with an error line naming the
// file, and the scene using it must keep running.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/render/Renderer.h"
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
        // A folder per round: particle descriptions are remembered by where the file was found.
        dir = fs::temp_directory_path() /
              ("toyphone-corrupt-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" + std::to_string(round));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Every asset as a link, so the scenes find all they need except the broken three.
        for (const auto& e : fs::directory_iterator(TOYPHONE_ASSET_DIR))
            fs::create_symlink(e.path(), dir / e.path().filename());
        resetGameGlobals();
        eng::Director::getInstance()->reset();
        eng::TextureCache::instance().removeAllTextures();  // nothing decoded from the real files
        eng::FontAtlasCache::instance().purgeAll();          // no glyphs either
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

    // Asset `name` as shipped, with the numbers of the given plist keys replaced.
    std::string withKeys(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
        std::string text = head(name, 1 << 20);
        for (const auto& [key, value] : keys)
            text = std::regex_replace(text, std::regex("(<key>" + key + "</key>\\s*)<(real|integer)>[^<]*</(real|integer)>"),
                                      "$1<real>" + value + "</real>");
        return text;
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
    std::vector<std::string> find(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& l : harness->output())
            if (l.find(text) != std::string::npos) found.push_back(l);
        return found;
    }
    std::string lastScene() const {
        std::string name;
        for (const std::string& l : harness->output())
            if (size_t p = l.find(" scene "); p != std::string::npos) name = l.substr(p + 7);
        return name;
    }

    fs::path dir;
    int round = 0;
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

TEST_F(CorruptAssetTest, ParticleFileWhoseNumbersFillTheScreenThousandsOfTimesIsCutAndTheSceneRuns) {
    // Every number within its own range; count and size together are what the frame cannot afford.
    struct Case {
        const char* what;
        const char* particles;
        const char* cut;  // what the error line says was kept
    } cases[] = {
        {"10,000 particles of size 10,000", "10000", "10000 particles of size up to 10010 would fill 10000.0 screens; cut to 4"},
        {"50 particles of size 10,000", "50", "50 particles of size up to 10010 would fill 50.0 screens; cut to 4"},
    };
    // The letter buttons of the alphabet board's first row: each tap bursts "Btn_tap.plist".
    const float letters[3][2] = {{80, 560}, {270, 560}, {460, 560}};
    const double screen = 640.0 * 1136.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        corrupt("Btn_tap.plist", withKeys("Btn_tap.plist", {{"maxParticles", c.particles},
                                                            {"startParticleSize", "10000"},
                                                            {"finishParticleSize", "10000"},
                                                            {"emissionRate", "100000"},
                                                            {"particleLifespan", "5"},
                                                            {"duration", "-1"}}));
        launch();
        std::string err;
        ASSERT_TRUE(harness->runLine("game 2", 1, &err)) << err;
        harness->frames(90);
        ASSERT_EQ(lastScene(), "AlphabetViwe");
        // Three bursts at once: each system is cut, and together they stay within a frame's budget.
        auto began = std::chrono::steady_clock::now();
        double worst = 0;
        int frames = 0;
        for (const auto& at : letters) {
            harness->touchDown(at[0], at[1]);
            harness->frames(1);
            harness->touchUp(at[0], at[1]);
            for (int i = 0; i < 20 && std::chrono::steady_clock::now() - began < std::chrono::seconds(30); ++i, ++frames) {
                harness->frames(1);
                worst = std::max(worst, eng::Renderer::instance().drawnArea() / screen);
            }
        }
        EXPECT_EQ(frames, 60) << "60 frames took over 30 s";
        // The board itself draws about two screens; the effects add at most eight.
        EXPECT_LT(worst, 11);
        auto errors = errorsNaming("Btn_tap.plist");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.cut), std::string::npos) << errors.front();
        EXPECT_EQ(lastScene(), "AlphabetViwe");
        TearDown();
        ++round;
        SetUp();
    }
}

TEST_F(CorruptAssetTest, FontCutShortIsReportedOnceAndAnotherFontDrawsTheClock) {
    // The status bar's clock font, cut to a quarter: it opens, then no glyph of it loads.
    const std::string font = "POETSENONE-REGULAR.TTF";
    corrupt(font, head(font, size_t(fs::file_size(fs::path(TOYPHONE_ASSET_DIR) / font) / 4)));
    launch();
    std::string err;
    ASSERT_TRUE(harness->runLine("game 7", 1, &err)) << err;
    harness->frames(60);
    // The clock at two times: if its digits are drawn, the pictures differ where it stands.
    auto clockPixels = [&](const char* time, int line) {
        const std::string shot = (dir / "clock.png").string();
        EXPECT_TRUE(harness->runLine(std::string("clock ") + time, line, &err)) << err;
        harness->frames(70);  // the clock shows the time it reads each second
        EXPECT_TRUE(harness->runLine("shot " + shot, line + 1, &err)) << err;
        std::ifstream in(shot, std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        eng::Image image;
        EXPECT_TRUE(image.initWithPngData(reinterpret_cast<const unsigned char*>(png.data()), png.size(), &err)) << err;
        return image;
    };
    eng::Image nine = clockPixels("09:30", 2), eleven = clockPixels("11:11", 4);
    ASSERT_EQ(nine.width(), 640);
    ASSERT_EQ(eleven.width(), 640);
    int differing = 0;
    for (int y = 1136 - 1064 - 24; y < 1136 - 1064 + 24; ++y)
        for (int x = 322 - 60; x < 322 + 60; ++x) {
            size_t at = (size_t(y) * 640 + size_t(x)) * 4;
            differing += nine.pixels()[at] != eleven.pixels()[at] || nine.pixels()[at + 1] != eleven.pixels()[at + 1];
        }
    EXPECT_GT(differing, 100) << "the clock draws nothing";
    // One line, naming the file and what stands in for it, however many labels use the font.
    auto errors = errorsNaming(font);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("font \"POETSENONE-REGULAR.TTF\" is damaged: its glyphs do not load; \"Chewy Bubble.ttf\" is used instead"),
              std::string::npos)
        << errors[0];
    ASSERT_TRUE(harness->runLine("game 8", 6, &err)) << err;  // another scene, other labels
    harness->frames(60);
    EXPECT_EQ(errorsNaming(font).size(), 1u);
}

TEST_F(CorruptAssetTest, AssetsOverTheirSizeLimitOrNotPlainFilesAreRefusedByNameAndTheSceneRuns) {
    // Sparse files: their size costs no disk, and no read should ever touch their bytes.
    auto sized = [this](const std::string& name, uintmax_t bytes) {
        fs::remove(dir / name);
        std::ofstream(dir / name, std::ios::binary).put('x');
        fs::resize_file(dir / name, bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* file;
        const char* says;
    } cases[] = {
        {"a 75 MB particle file", [&] { sized("Btn_tap.plist", 75u << 20); }, "Btn_tap.plist",
         "cannot load particle file \"Btn_tap.plist\": cannot read it: 78643200 bytes, over the limit of 8388608 for its kind"},
        {"a 65 MB picture", [&] { sized("Alphabet_Screen.png", (65u << 20)); }, "Alphabet_Screen.png",
         "cannot read picture \"Alphabet_Screen.png\": 68157440 bytes, over the limit of 67108864 for its kind"},
        {"a folder in a picture's place",
         [&] {
             fs::remove(dir / "Alphabet_Screen.png");
             fs::create_directory(dir / "Alphabet_Screen.png");
         },
         "Alphabet_Screen.png", "cannot read picture \"Alphabet_Screen.png\": not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        launch();
        std::string err;
        ASSERT_TRUE(harness->runLine("game 2", 1, &err)) << err;
        harness->frames(90);
        harness->touchDown(80, 560);  // a letter: its burst is "Btn_tap.plist"
        harness->frames(1);
        harness->touchUp(80, 560);
        harness->frames(60);
        auto errors = errorsNaming(c.file);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_EQ(lastScene(), "AlphabetViwe");
        EXPECT_FALSE(find("log BtnNo...1").empty());  // the board still answers
        TearDown();
        ++round;
        SetUp();
    }
}

}  // namespace
