// Every asset the game names must be in the built kit and load: pictures decode, sounds decode
// and are not silent, particle files parse with the keys the engine reads.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/core/PlistParser.h"

namespace {

// Checks the asset manifests from two sides: each file they name must load from the built kit, and
// each asset name written in the code must be in one of them. manifestFiles gathers the names from
// every manifest.txt under Classes/, with expand turning numbered patterns into single names, and
// both sides work from that list. The fixture opens the audio device once, before the sounds are
// decoded. The second side pulls string literals out of the sources and matches them against the
// list, and a test on made-up snippets proves that matcher first. Problems are gathered as text
// and reported together.
struct Range {
    int lo, hi;
};

// "Name_%d_%d.png 1..6 1..3" expands to every combination, first %d outermost.
void expand(const std::string& pattern, const std::vector<Range>& ranges, size_t k, std::string done,
            std::vector<std::string>& out) {
    size_t p = pattern.find("%d");
    // Stops at whichever runs out first. Spare ranges are ignored, and a %d without a range stays
    // in the name as written, which then has to exist as a file under that very name.
    if (p == std::string::npos || k >= ranges.size()) {
        out.push_back(done + pattern);
        return;
    }
    // Both ends are included, so 1..3 gives three names; a range whose low end is above its high
    // end gives none.
    for (int i = ranges[k].lo; i <= ranges[k].hi; ++i)
        expand(pattern.substr(p + 2), ranges, k + 1, done + pattern.substr(0, p) + std::to_string(i), out);
}

// Every file of Classes/ that passes `keep`, as paths relative to the source root, sorted.
template <class Keep>
std::vector<std::string> classesFiles(Keep keep) {
    namespace fs = std::filesystem;
    const fs::path root = TOYPHONE_SOURCE_DIR;
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code a missing Classes/ gives an empty list instead of an exception, so
    // callers must check that they got something.
    for (fs::recursive_directory_iterator it(root / "Classes", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && keep(fs::relative(it->path(), root))) found.push_back(fs::relative(it->path(), root).string());
    // Directory order is unspecified; sorting makes failures come out in the same order on each
    // run.
    std::sort(found.begin(), found.end());
    return found;
}

// Each unit folder of Classes/ (the kit, the shell, every game) lists its assets in manifest.txt.
std::vector<std::string> manifestFiles() {
    std::vector<std::string> files;
    const std::vector<std::string> lists =
        classesFiles([](const std::filesystem::path& p) { return p.filename() == "manifest.txt"; });
    for (const auto& rel : lists) {
        const std::string list = std::string(TOYPHONE_SOURCE_DIR) + "/" + rel;
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);) {
            // A '#' starts a comment anywhere on the line, so an asset name cannot contain one.
            size_t hash = line.find('#');
            if (hash != std::string::npos) line = line.substr(0, hash);
            // Names may hold spaces ("Chewy Bubble.ttf"); trailing "N..M" words are ranges.
            std::istringstream ss(line);
            std::vector<std::string> words;
            for (std::string w; ss >> w;) words.push_back(w);
            std::vector<Range> ranges;
            while (!words.empty()) {
                Range rg{};
                char tail = 0;
                // The extra %c catches trailing characters: "1..6" converts two fields and is a
                // range, "1..6x" converts three and stays part of the name.
                if (std::sscanf(words.back().c_str(), "%d..%d%c", &rg.lo, &rg.hi, &tail) != 2) break;
                // Words are taken from the back, so each range goes in front to restore the
                // written order: for "1..6 1..3", 1..3 is read first and ends up second, matching
                // the second %d.
                ranges.insert(ranges.begin(), rg);
                words.pop_back();
            }
            // Blank lines, comment lines and lines holding nothing but ranges name no file.
            if (words.empty()) continue;
            std::string name = words[0];
            // Words are rejoined with one space, so a run of spaces inside a name is not
            // preserved.
            for (size_t i = 1; i < words.size(); ++i) name += " " + words[i];
            expand(name, ranges, 0, "", files);
        }
    }
    return files;
}

// The extension in lower case without its dot: "FONT.TTF" gives "ttf", and a name without a dot
// gives an empty string.
std::string ext(const std::string& f) {
    size_t dot = f.rfind('.');
    std::string e = dot == std::string::npos ? "" : f.substr(dot + 1);
    for (char& c : e) c = char(std::tolower(c));
    return e;
}

class AssetManifest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        eng::FileUtils::instance().setAssetRoot(TOYPHONE_ASSET_DIR);
        // Must come before the audio subsystem starts, because SDL picks its driver then; the
        // dummy driver needs no sound hardware.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        // The sample format chosen here is the one loaded sounds are converted to, and
        // EveryFileLoads reads them as signed 16-bit samples. Change both together.
        audioReady = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static inline bool audioReady = false;
};

TEST_F(AssetManifest, ListsFiles) {
    std::vector<std::string> files = manifestFiles();
    // Shell, games, audio, fonts and particles together name a few hundred files.
    EXPECT_GT(files.size(), 200u);
    // This name holds a space, so it also proves that manifest words are rejoined.
    EXPECT_NE(std::find(files.begin(), files.end(), "Chewy Bubble.ttf"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Title1_9.png"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Dialing_Num_0.mp3"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "FullScreen.plist"), files.end());
}

TEST_F(AssetManifest, EveryFileLoads) {
    ASSERT_TRUE(audioReady) << Mix_GetError();
    // Collected rather than asserted one by one, so a single run shows every bad file.
    std::vector<std::string> problems;
    for (const std::string& f : manifestFiles()) {
        auto data = eng::FileUtils::instance().readFile(f);
        if (!data) {
            problems.push_back(f + ": missing");
            continue;
        }
        // A file with an extension not handled below passes once it can be read.
        std::string e = ext(f);
        if (e == "png") {
            eng::Image img;
            std::string why;
            if (!img.initWithPngData(data->data(), data->size(), &why)) problems.push_back(f + ": " + why);
        } else if (e == "mp3" || e == "wav" || e == "ogg") {
            // SDL reads straight from data without copying, so data must outlive the decoding. The
            // 1 passed to Mix_LoadWAV_RW makes it close rw, even when decoding fails.
            SDL_RWops* rw = SDL_RWFromConstMem(data->data(), int(data->size()));
            Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            if (!c || c->alen == 0) {
                problems.push_back(f + ": does not decode");
            } else {
                // alen counts bytes, hence half as many samples, with both channels interleaved.
                // Full scale is 32768 and -40 dB is a factor of 0.01, so the limit of 327.68
                // rounds up to 328.
                const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
                int peak = 0;
                for (Uint32 i = 0; i < c->alen / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
                // -40 dBFS: anything quieter is silence to a child.
                if (peak < 328) problems.push_back(f + ": silent");
            }
            // A chunk that decoded to zero length was reported above but still has to be freed.
            if (c) Mix_FreeChunk(c);
        } else if (e == "plist") {
            eng::PlistValue v;
            std::string why;
            if (!eng::PlistParser::parse(reinterpret_cast<const char*>(data->data()), data->size(), v, why)) {
                problems.push_back(f + ": " + why);
            } else {
                for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan",
                                        "startParticleSize", "textureFileName"})
                    if (!v.has(key)) problems.push_back(f + ": no key " + key);
                std::string tex = v.getString("textureFileName");
                // An empty texture name is accepted; any other must resolve under the asset root.
                if (!tex.empty() && eng::FileUtils::instance().fullPathFor(tex).empty())
                    problems.push_back(f + ": texture " + tex + " missing");
            }
        } else if (e == "ttf") {
            // The size test comes first so that the header bytes exist before they are read. A
            // TrueType file starts with the bytes 0 and 1; an OpenType font starting with "OTTO"
            // is refused.
            if (data->size() < 12 || !((*data)[0] == 0 && (*data)[1] == 1) )
                problems.push_back(f + ": not a TrueType file");
        }
    }
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// Asset names the code spells as string literals ("X.png", "X.mp3", "X.plist", "X.ttf", any
// case), each with the file and line it stands on; printf-style patterns are kept as written.
struct AssetLiteral {
    std::string where;  // "Classes/games/Chatting/Chatting.cpp:108"
    std::string name;
};

std::vector<AssetLiteral> assetLiterals(const std::string& text, const std::string& file) {
    static const std::regex charLiteral(R"('(?:[^'\\\n]|\\.)+')");
    // The raw string needs its own delimiter because the pattern itself contains a parenthesis
    // followed by a quote. Group 1 is the text between the quotes, with escapes left as written.
    static const std::regex stringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex assetName(R"(.*\.(png|mp3|plist|ttf))", std::regex::icase);
    std::vector<AssetLiteral> found;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        line = std::regex_replace(line, charLiteral, "' '");  // a '"' must not open a string
        // Comments are scanned like code, so a quoted asset name in a comment must be listed too.
        for (std::sregex_iterator it(line.begin(), line.end(), stringLiteral), end; it != end; ++it) {
            std::string name = (*it)[1];
            if (std::regex_match(name, assetName)) found.push_back({file + ":" + std::to_string(lineNo), name});
        }
    }
    return found;
}

// True when `name` is listed; a pattern ("Dial_Effect_%d.png") is listed when one of the
// manifest's expanded names fits it.
bool isListed(const std::string& name, const std::vector<std::string>& listed) {
    // Plain names must match exactly, including case: "btn_tap.mp3" is not "Btn_tap.mp3".
    if (name.find('%') == std::string::npos) return std::find(listed.begin(), listed.end(), name) != listed.end();
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex number(R"(%0?\d*[diu])");
    // Escaping must come before the conversions are replaced, or the inserted [0-9]+ would be
    // escaped as well. "Dial_Effect_%d.png" becomes "Dial_Effect_%d\.png" and then
    // "Dial_Effect_[0-9]+\.png".
    std::string pattern = std::regex_replace(name, special, "\\$&");
    pattern = std::regex_replace(pattern, number, "[0-9]+");
    pattern = std::regex_replace(pattern, std::regex("%s"), ".+");
    const std::regex fits(pattern);
    // The whole name must fit, and one fitting file is enough; this does not show that every
    // number the code may format has a file.
    return std::any_of(listed.begin(), listed.end(), [&](const std::string& f) { return std::regex_match(f, fits); });
}

std::vector<std::string> unlisted(const std::vector<AssetLiteral>& literals, const std::vector<std::string>& listed) {
    std::vector<std::string> r;
    for (const AssetLiteral& l : literals)
        if (!isListed(l.name, listed)) r.push_back(l.where + ": \"" + l.name + "\" is in no manifest");
    return r;
}

TEST(AssetNamesInCode, CheckerFindsWhatIsNotListed) {
    const std::vector<std::string> listed = {"Dial_Effect_1.png", "Dial_Effect_2.png", "Btn_tap.mp3",
                                             "Chewy Bubble.ttf", "Title1_4.png"};
    struct Case {
        const char* code;
        std::vector<std::string> expected;
    };
    // The cases cover exact names, patterns with one and two numbers, line counting, a quote
    // inside a character literal, and names that differ only in case.
    const Case cases[] = {
        {"play(\"Btn_tap.mp3\");", {}},
        {"font = \"Chewy Bubble.ttf\";", {}},
        {"numbered(\"Dial_Effect_%d.png\", n);", {}},
        {"snprintf(b, n, \"Title%d_%d.png\", w, k);", {}},
        {"// no asset here: \"Dial pad\"\nadd(\"Missing.png\");", {"G.cpp:2: \"Missing.png\" is in no manifest"}},
        {"numbered(\"Dial_Wave_%d.png\", n);", {"G.cpp:1: \"Dial_Wave_%d.png\" is in no manifest"}},
        {"load(\"FONT.TTF\"); c = '\"'; s = \"x\";", {"G.cpp:1: \"FONT.TTF\" is in no manifest"}},
        {"a(\"Btn_tap.mp3\"); b(\"btn_tap.mp3\");", {"G.cpp:1: \"btn_tap.mp3\" is in no manifest"}},
    };
    for (const Case& c : cases) EXPECT_EQ(unlisted(assetLiterals(c.code, "G.cpp"), listed), c.expected) << c.code;
}

TEST(AssetNamesInCode, EveryNameTheGameUsesIsListed) {
    const std::string root = TOYPHONE_SOURCE_DIR;
    // The game's code: every .cpp and .h of Classes/ outside the folders' tests.
    const std::vector<std::string> sources = classesFiles([](const std::filesystem::path& p) {
        // Compares each path component, so a tests folder is left out at any depth.
        for (const auto& part : p)
            if (part == "tests") return false;
        return ext(p.filename().string()) == "cpp" || ext(p.filename().string()) == "h";
    });
    ASSERT_FALSE(sources.empty()) << "no sources in " << root << "/Classes";
    const std::vector<std::string> listed = manifestFiles();
    std::vector<AssetLiteral> literals;
    for (const std::string& n : sources) {
        std::ifstream in(root + "/" + n);
        std::stringstream text;
        text << in.rdbuf();
        for (const AssetLiteral& l : assetLiterals(text.str(), n)) literals.push_back(l);
    }
    // The scan must see the game's names, or the check below passes on nothing.
    ASSERT_TRUE(std::any_of(literals.begin(), literals.end(), [](const AssetLiteral& l) { return l.name == "Btn_tap.mp3"; }));
    for (const std::string& problem : unlisted(literals, listed)) ADD_FAILURE() << problem;
}

}  // namespace
