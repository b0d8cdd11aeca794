// Script lines and option values parsed strictly: counts, times and sizes never wrap around,
// and a wrong value is refused with the command's usage.
#include <gtest/gtest.h>

#include <string>

#include "host/ScriptLine.h"

namespace {

// One row of the table: a script line goes through parseScriptLine(), which either fills a
// ScriptLine or refuses with a reason. Rows mostly come in pairs around a limit, the last value
// accepted next to the first one refused, so a change of range must change both.
struct LineCase {
    std::string line;
    bool ok;
    // For a clock line this is minutes since midnight: 09:05 gives 9 * 60 + 5 = 545.
    double first;  // the first number when ok (ignored for word commands)
};

TEST(ScriptLine, CountsTimesAndNumbersAreRangeChecked) {
    // Several refused values would look valid if cut to fewer bits: 4294967297 is 2^32 + 1 and
    // would become game 1. With one number more than it needs, a touch command takes the first as
    // a whole number from 1 to 10, so "tap 2 1 2" starts with 2 but "tap 320 568" with 320. Lines
    // holding a NUL are built with an explicit length, since a plain literal would end at the NUL
    // and "frames 5" would pass.
    const LineCase cases[] = {
        {"wait 1.5", true, 1.5},
        {"wait 0", true, 0},
        {"wait 35791394", true, 35791394},
        {"wait 35791395", false, 0},
        {"wait 1e9", false, 0},
        {"wait -1", false, 0},
        {"wait nan", false, 0},
        {"wait inf", false, 0},
        {"wait 0x10", false, 0},
        {"wait 1e400", false, 0},
        {"frames 2147483647", true, 2147483647},
        {"frames 2147483648", false, 0},
        {"frames 4294967296", false, 0},
        {"frames 18446744073709551617", false, 0},
        {"frames +5", false, 0},
        {"frames 5.0", false, 0},
        {"drag 1 2 3 4 0.25", true, 1},
        {"drag 1 2 3 4 1e9", false, 0},
        {"tap 320 568", true, 320},
        {"tap 1e300 5", false, 0},
        {"tap nan 5", false, 0},
        {"down 2 320 568", true, 2},
        {"move 10 1 2", true, 10},
        {"up 1 1 2", true, 1},
        {"tap 2 1 2", true, 2},
        {"drag 2 1 2 3 4 0.25", true, 2},
        {"down 0 320 568", false, 0},
        {"down 11 320 568", false, 0},
        {"down 1.5 320 568", false, 0},
        {"move 2", false, 0},
        {"up 2 1 2 3", false, 0},
        {"drag 2 1 2 3 4 1e9", false, 0},
        {"game 7", true, 7},
        {"game 23", true, 23},
        {"game 0", false, 0},
        {"game 24", false, 0},
        {"game 4294967297", false, 0},
        {"clock 09:05", true, 9 * 60 + 5},
        {"clock 9:05", true, 9 * 60 + 5},
        {"clock 23:59", true, 23 * 60 + 59},
        {"clock 24:00", false, 0},
        {"clock 12:5x", false, 0},
        {"clock 12:5", false, 0},
        {"clock 12:345", false, 0},
        {"clock -1:30", false, 0},
        {"key back", true, 0},
        {"key home", false, 0},
        {"dialog yes", true, 0},
        {"dialog maybe", false, 0},
        {"frames 5 # five", true, 5},
        {"frames 5 6", false, 0},
        {std::string("frames 5\0x", 10), false, 0},
        {std::string("ga\0me 1", 7), false, 0},
        {std::string("echo a\0b", 8), false, 0},
        {"fly away", false, 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Fresh for each row, so no number is left over from the row before.
        host::ScriptLine parsed;
        std::string why;
        ASSERT_EQ(host::parseScriptLine(c.line, parsed, why), c.ok) << why;
        if (!c.ok) {
            EXPECT_FALSE(why.empty());
            continue;
        }
        // Word commands are compared too, so their first number must be 0.
        EXPECT_DOUBLE_EQ(parsed.number[0], c.first);
    }
}

TEST(ScriptLine, RefusalsSayWhatIsWrong) {
    // Both variables are shared by the three refusals. The exact comparison at the end therefore
    // also shows that a new reason replaces the old one instead of being added to it.
    host::ScriptLine parsed;
    std::string why;
    EXPECT_FALSE(host::parseScriptLine("wait 1e9", parsed, why));
    EXPECT_NE(why.find("0 to 35791394"), std::string::npos) << why;
    // Length 9 keeps the NUL after the 8 characters of "frames 5".
    EXPECT_FALSE(host::parseScriptLine(std::string("frames 5\0", 9), parsed, why));
    EXPECT_NE(why.find("NUL"), std::string::npos) << why;
    EXPECT_FALSE(host::parseScriptLine("bogus 1", parsed, why));
    EXPECT_EQ(why, "unknown command \"bogus\"");
}

TEST(ScriptLine, EchoKeepsTheRestOfTheLineAndCommentsAreSkipped) {
    host::ScriptLine parsed;
    std::string why;
    // After echo a # is plain text, while in "frames 5 # five" it starts a comment. The spaces
    // before the text are dropped and the rest arrives as a single argument.
    ASSERT_TRUE(host::parseScriptLine("echo  hi # there", parsed, why));
    EXPECT_EQ(parsed.command, "echo");
    ASSERT_EQ(parsed.args.size(), 1u);
    EXPECT_EQ(parsed.args[0], "hi # there");
    // A blank line is a success with an empty command, not a refusal. parsed still holds "echo"
    // from above, so the parser has to clear it.
    for (const char* blank : {"", "   ", "# only a comment", "\t# tabbed"}) {
        ASSERT_TRUE(host::parseScriptLine(blank, parsed, why)) << blank;
        EXPECT_TRUE(parsed.command.empty()) << blank;
    }
}

TEST(ScriptLine, OptionValuesAreRangeChecked) {
    unsigned long long v = 0;
    // The largest 64-bit value, 2^64 - 1, must pass when the upper limit is just that.
    EXPECT_TRUE(host::parseWholeNumber("18446744073709551615", 0, ~0ull, v));
    EXPECT_EQ(v, ~0ull);
    // The first is one past the limit, and the second is 2^70, whose low 64 bits are all zero.
    // "-1" and " 5" are forms that strtoull would accept.
    for (const char* bad : {"18446744073709551616", "1180591620717411303424", "-1", "", "12a", " 5", "0x10"})
        EXPECT_FALSE(host::parseWholeNumber(bad, 0, ~0ull, v)) << bad;
    struct Screen {
        const char* text;
        bool ok;
        int w, h;
    };
    // Each side must be 16 to 8192, and the x may be a capital. 4294967396 is 2^32 + 100, so cut
    // to 32 bits it would pass as 100.
    const Screen screens[] = {
        {"1080x2400", true, 1080, 2400}, {"16X16", true, 16, 16},   {"8192x8192", true, 8192, 8192},
        {"4294967396x100", false, 0, 0}, {"8193x100", false, 0, 0}, {"15x100", false, 0, 0},
        {"1080", false, 0, 0},           {"1080x", false, 0, 0},     {"-5x100", false, 0, 0},
        {"100x100x", false, 0, 0},
    };
    for (const Screen& s : screens) {
        int w = 0, h = 0;
        EXPECT_EQ(host::parseScreenSize(s.text, w, h), s.ok) << s.text;
        // Width and height are compared only on success; nothing is expected of them after a
        // refusal.
        if (s.ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(s.w, s.h)) << s.text;
        }
    }
}

}  // namespace
