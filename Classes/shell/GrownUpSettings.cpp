/*
 * Holds the grown-up settings in memory, carries them to and from a text file, and passes them on
 * to the audio engine and PlayTime. load() reads the file, puts the default in place of each bad
 * value and applies the result. change() is the way in for new values: it stores them, applies
 * them, and writes the file when they differ from what was last read or saved. One Store is shared
 * by the methods that touch the current values. load() comes first, since until then the path is
 * empty and change() writes nothing.
 */
#include "Classes/shell/GrownUpSettings.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/kit/PlayTime.h"
#include "Classes/shell/GameTable.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/SettingsFile.h"
#include "engine/core/Trace.h"

namespace {

// values is what is in force now; saved is what the file was last known to say, and the two are
// compared before a write. writeFailed stops further attempts until the next load().
struct Store {
    std::string path;
    GrownUpValues values;
    GrownUpValues saved;
    bool writeFailed = false;
};

Store& store() {
    static Store s;
    return s;
}

void say(const std::string& line) { eng::reportError("%s", line.c_str()); }

// A whole number within [lo, hi], or nothing.
bool parseInt(const std::string& text, int lo, int hi, int& out) {
    // Nine characters keep the number under 1,000,000,000, so it fits an int. strtol stops at the
    // first character it cannot use, so "50%" leaves end at the percent sign and is refused; out
    // is then left as it was.
    if (text.empty() || text.size() > 9) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = int(v);
    return true;
}

bool parseBool(const std::string& text, bool& out) {
    if (text == "yes" || text == "on" || text == "true" || text == "1") return out = true, true;
    if (text == "no" || text == "off" || text == "false" || text == "0") return out = false, true;
    return false;
}

const char* yesNo(bool b) { return b ? "yes" : "no"; }

constexpr int kDaySeconds = 24 * 60 * 60;

// "2027-01-04" to 20270104, or 0 when it is not a date.
int parseDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // sscanf alone would take signs and blanks inside a field, so the dashes and digits are
    // checked too. "2027--1-04" still gets past this test, with m = -1, and falls at the range
    // check below.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || text[4] != '-' ||
        text[7] != '-' || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit((unsigned char)c) || c == '-'; }))
        return 0;
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
    return y * 10000 + m * 100 + d;
}

std::string dateText(int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day / 10000 % 10000, day / 100 % 100, day % 100);
    return buf;
}

// n must be a game number the table knows, since the entry is read straight away. The scene class
// is part of the key, so renaming a class turns its old line in the file into an unknown key.
std::string gameKey(int n) { return std::string("show_") + GameTable::find(n)->sceneClass; }

GrownUpValues read(const eng::SettingsFile& f, const std::string& path) {
    GrownUpValues v;
    auto bad = [&](const std::string& key, const std::string& value, const std::string& want, const std::string& def) {
        say("settings: " + path + ": " + key + " = \"" + value + "\" is not " + want + "; using " + def);
    };
    auto percent = [&](const char* key, int& out) {
        if (auto s = f.get(key)) {
            int p = 0;
            if (parseInt(*s, 0, 100, p)) out = p;
            else bad(key, *s, "a whole number from 0 to 100", std::to_string(out));
        }
    };
    auto flag = [&](const std::string& key, bool& out) {
        if (auto s = f.get(key)) {
            bool b = false;
            if (parseBool(*s, b)) out = b;
            else bad(key, *s, "yes or no", yesNo(out));
        }
    };
    percent("music_volume", v.musicVolume);
    percent("effects_volume", v.effectsVolume);
    percent("voice_volume", v.voiceVolume);
    flag("mute", v.muted);
    flag("locked_full_screen", v.lockedFullScreen);
    if (auto s = f.get("play_limit_minutes")) {
        int m = -1;
        const bool ok = parseInt(*s, 0, 60, m) &&
                        std::find(std::begin(GrownUpSettings::kPlayLimits), std::end(GrownUpSettings::kPlayLimits), m) !=
                            std::end(GrownUpSettings::kPlayLimits);
        if (ok) v.playLimitMinutes = m;
        else bad("play_limit_minutes", *s, "0 (off), 10, 20, 30, 45 or 60", "0 (off)");
    }
    if (auto s = f.get("play_time_seconds")) {
        if (!parseInt(*s, 0, kDaySeconds, v.playedSeconds))
            bad("play_time_seconds", *s, "a whole number of seconds from 0 to 86400", "0");
    }
    if (auto s = f.get("play_time_date")) {
        v.playedDay = parseDate(*s);
        if (!v.playedDay) bad("play_time_date", *s, "a date (year-month-day)", "none: today's play time starts from 0");
    }
    if (!v.playedDay) v.playedSeconds = 0;  // seconds of no known day are not today's
    for (int n = 1; n <= GameTable::kGameCount; ++n) flag(gameKey(n), v.gameShown[size_t(n)]);
    // Slot 0 belongs to no game and is true from the constructor, so the search starts at slot 1;
    // with slot 0 counted, this test could not succeed.
    if (std::none_of(v.gameShown.begin() + 1, v.gameShown.end(), [](bool b) { return b; })) {
        say("settings: " + path + ": every game is hidden; showing them all");
        v.gameShown.fill(true);
    }
    for (const auto& [key, value] : f.values()) {
        // A new setting needs its key here as well as in the reading above and in fileOf(), or its
        // line in the file would be reported as unknown.
        bool known = key == "music_volume" || key == "effects_volume" || key == "voice_volume" || key == "mute" ||
                     key == "locked_full_screen" || key == "play_limit_minutes" || key == "play_time_seconds" ||
                     key == "play_time_date";
        for (int n = 1; n <= GameTable::kGameCount && !known; ++n) known = key == gameKey(n);
        if (!known) say("settings: " + path + ": unknown key \"" + key + "\", ignored");
    }
    return v;
}

eng::SettingsFile fileOf(const GrownUpValues& v) {
    eng::SettingsFile f;
    f.set("music_volume", std::to_string(v.musicVolume));
    f.set("effects_volume", std::to_string(v.effectsVolume));
    f.set("voice_volume", std::to_string(v.voiceVolume));
    f.set("mute", yesNo(v.muted));
    f.set("play_limit_minutes", std::to_string(v.playLimitMinutes));
    f.set("locked_full_screen", yesNo(v.lockedFullScreen));
    if (v.playedDay) {
        f.set("play_time_seconds", std::to_string(v.playedSeconds));
        f.set("play_time_date", dateText(v.playedDay));
    }
    for (int n = 1; n <= GameTable::kGameCount; ++n) f.set(gameKey(n), yesNo(v.gameShown[size_t(n)]));
    return f;
}

// Makes the settings file's folder (and its parent, ~/.config) when missing.
void makeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return;
    const std::string dir = path.substr(0, slash);
    const size_t up = dir.rfind('/');
    // Two levels are made, parent first: for $HOME/.config/toyphone/settings.ini that is .config,
    // then toyphone. The results go unread because mkdir also fails on a folder that exists
    // already; a real failure shows when save() fails.
    if (up != std::string::npos && up > 0) ::mkdir(dir.substr(0, up).c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
}

}  // namespace

void GrownUpSettings::load(const std::string& path) {
    Store& s = store();
    s.path = path;
    s.writeFailed = false;
    s.values = GrownUpValues();
    if (!path.empty()) {
        eng::SettingsFile f;
        f.load(path, say);
        s.values = read(f, path);
    }
    // Counts the defaults put in for bad entries as saved, so a faulty line stays in the file
    // until some value changes.
    s.saved = s.values;
    PlayTime::restore(s.values.playedSeconds, s.values.playedDay);
    apply();
}

const GrownUpValues& GrownUpSettings::values() { return store().values; }

const std::string& GrownUpSettings::path() { return store().path; }

void GrownUpSettings::change(const GrownUpValues& v) {
    Store& s = store();
    s.values = v;
    // PlayTime's count replaces whatever v carried, clamped to the 0 to 86400 that read() accepts.
    s.values.playedSeconds = std::clamp(int(PlayTime::used()), 0, kDaySeconds);
    s.values.playedDay = s.values.playedSeconds > 0 ? PlayTime::day() : 0;  // no play: nothing to keep
    apply();
    if (s.path.empty() || s.values == s.saved || s.writeFailed) return;
    makeFolderOf(s.path);
    std::string why;
    if (fileOf(s.values).save(s.path, "Toy Phone's grown-up settings: edit with care, or in the game's corner.", &why)) {
        s.saved = s.values;
        eng::log("settings: saved %s", s.path.c_str());
    } else {
        s.writeFailed = true;  // said once; the values go on in memory
        say("settings: " + why + "; the settings are kept until the game ends");
    }
}

void GrownUpSettings::keepPlayTime() { change(values()); }

std::string GrownUpSettings::userPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A variable that is empty or holds a relative path is passed over, so the file cannot land in
    // whatever folder the game was started from.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/toyphone/settings.ini";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/toyphone/settings.ini";
    return "";
}

void GrownUpSettings::apply() {
    const GrownUpValues& v = store().values;
    eng::AudioEngine::setKindVolume(eng::SoundKind::Music, float(v.musicVolume) / 100.f);
    eng::AudioEngine::setKindVolume(eng::SoundKind::Effect, float(v.effectsVolume) / 100.f);
    eng::AudioEngine::setKindVolume(eng::SoundKind::Voice, float(v.voiceVolume) / 100.f);
    eng::AudioEngine::setMuted(v.muted);
    // The limit is handed over in seconds: 20 minutes become 1200, and 0 (off) stays 0.
    PlayTime::setLimit(60.0 * v.playLimitMinutes);
}

bool GrownUpSettings::anotherShown(const GrownUpValues& v, int game) {
    for (int n = 1; n <= GameTable::kGameCount; ++n)
        if (n != game && v.gameShown[size_t(n)]) return true;
    return false;
}
