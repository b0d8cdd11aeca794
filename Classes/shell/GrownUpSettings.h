// What a grown-up sets in the corner, kept between runs in a settings file the grown-up can read
// and edit. Every value has a default; a bad or missing one is reported once, naming the file and
// the key, and its default is used. Nothing is written unless a value changes.
#pragma once
#include <array>
#include <string>

struct GrownUpValues {
    static constexpr int kVolumeStep = 10;  // percent
    int musicVolume = 100, effectsVolume = 100, voiceVolume = 100;  // percent, 0..100
    bool muted = false;
    std::array<bool, 24> gameShown{};  // 1..23; at least one stays shown
    int playLimitMinutes = 0;          // 0 (off), 10, 20, 30, 45 or 60
    bool lockedFullScreen = false;     // for the next start; the command line wins
    // Today's play time as last kept (the live count is PlayTime's), and its day, yyyymmdd (0: none).
    int playedSeconds = 0, playedDay = 0;
    GrownUpValues() { gameShown.fill(true); }
    bool operator==(const GrownUpValues&) const = default;
};

class GrownUpSettings {
public:
    static constexpr int kPlayLimits[] = {0, 10, 20, 30, 45, 60};

    // Reads `path` ("" keeps the settings in memory only: tests, the headless harness by
    // default) and applies the volumes.
    static void load(const std::string& path);
    static const GrownUpValues& values();
    // Stores new values: applied at once, written when they differ from the stored ones. An
    // unwritable folder is reported once; the values then live in memory for this run.
    static void change(const GrownUpValues& v);
    static const std::string& path();
    // The user's file: $XDG_CONFIG_HOME/toyphone/settings.ini, else ~/.config/toyphone/settings.ini
    // ("" when neither can be found).
    static std::string userPath();
    // Stores PlayTime's count when it changed: called rarely (a game scene ends, the app goes to
    // the background or ends), never every frame.
    static void keepPlayTime();
    // The volumes and the mute to the audio engine.
    static void apply();
    // Whether any game is shown besides `game` (the last shown game cannot be hidden).
    static bool anotherShown(const GrownUpValues& v, int game);
};
