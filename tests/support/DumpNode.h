// The harness's `dump` lines read back into nodes, for tests that check a scene's tree.
#pragma once
#include <regex>
#include <string>
#include <vector>

struct DumpNode {
    int depth = 0;
    std::string type, name;
    int tag = -1;
    float x = 0, y = 0, anchorX = 0, anchorY = 0, scaleX = 0, scaleY = 0, rotation = 0;
    int opacity = 0, r = 0, g = 0, b = 0, z = 0, actions = 0;
    float width = 0, height = 0;
    bool visible = false;
};

// Lines not in the dump format are skipped.
inline std::vector<DumpNode> parseDumpLines(const std::vector<std::string>& lines) {
    // Static, so the pattern is compiled once and not on each call. The pieces join into one
    // pattern that expects the fields in this fixed order. The raw strings need the `re` delimiter
    // because the pattern itself contains a parenthesis followed by a quote.
    static const std::regex line(
        R"re(dump( *)(\S+) "([^"]*)" tag=(-?\d+) pos=\(([-\d.]+),([-\d.]+)\) anchor=\(([-\d.]+),([-\d.]+)\) )re"
        R"re(scale=\(([-\d.]+),([-\d.]+)\) rot=([-\d.]+) opacity=(\d+) color=\((\d+),(\d+),(\d+)\) visible=(\d) )re"
        R"re(z=(-?\d+) actions=(\d+) size=\(([-\d.]+),([-\d.]+)\))re");
    std::vector<DumpNode> result;
    for (const std::string& l : lines) {
        std::smatch m;
        // A search and not a full match, so the time in front of "dump" does no harm.
        if (!std::regex_search(l, m, line)) continue;
        DumpNode n;
        // One space always separates "dump" from the type and each level adds two; integer
        // division drops the odd one: 1 space gives depth 0, 3 give 1, 5 give 2.
        n.depth = int(m[1].length()) / 2;
        n.type = m[2];
        n.name = m[3];
        n.tag = std::stoi(m[4]);
        n.x = std::stof(m[5]);
        n.y = std::stof(m[6]);
        n.anchorX = std::stof(m[7]);
        n.anchorY = std::stof(m[8]);
        n.scaleX = std::stof(m[9]);
        n.scaleY = std::stof(m[10]);
        n.rotation = std::stof(m[11]);
        n.opacity = std::stoi(m[12]);
        n.r = std::stoi(m[13]);
        n.g = std::stoi(m[14]);
        n.b = std::stoi(m[15]);
        n.visible = m[16] == "1";
        n.z = std::stoi(m[17]);
        n.actions = std::stoi(m[18]);
        n.width = std::stof(m[19]);
        n.height = std::stof(m[20]);
        result.push_back(n);
    }
    return result;
}
