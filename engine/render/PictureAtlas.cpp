/*
 * Reads a line-based text that lists pages, frames cut from them and plain coloured pictures, and
 * answers lookups by name. A frame belongs to the latest page line above it, while a solid needs
 * no page. Parsing is all or nothing: the first bad line reports its number and clears the atlas.
 */
#include "engine/render/PictureAtlas.h"

#include <sstream>

namespace eng {

namespace {
// A whole non-negative number no larger than the largest picture side.
bool readSide(std::istringstream& in, int& out) {
    std::string word;
    // Five digits at most keep std::stoi from overflowing; a number such as 99999 gets that far
    // and is then refused by the limit below.
    if (!(in >> word) || word.empty() || word.size() > 5) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    out = std::stoi(word);
    return out <= 16384;
}

bool readChannel(std::istringstream& in, unsigned char& out) {
    int v = 0;
    if (!readSide(in, v) || v > 255) return false;
    out = static_cast<unsigned char>(v);
    return true;
}
}  // namespace

bool PictureAtlas::parse(const std::string& text, std::string* error) {
    // Earlier contents go first, so a second parse replaces the atlas and does not add to it.
    clear();
    std::istringstream lines(text);
    std::string line;
    AtlasPage* current = nullptr;
    int number = 0;
    auto fail = [&](const char* why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        clear();
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank lines and comments are counted too, so the number in an error matches a text
        // editor's.
        ++number;
        // Accepts text with Windows line endings, where getline leaves the carriage return in
        // place.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string kind, name, rest;
        in >> kind >> name;
        if (kind == "page") {
            AtlasPage p;
            p.name = name;
            if (name.empty() || !readSide(in, p.width) || !readSide(in, p.height) || p.width == 0 || p.height == 0)
                return fail("a page needs a name, a width and a height");
            if (_pages.count(name)) return fail("page listed twice");
            // Points at the stored page, not the local copy, so that the frame lines below add
            // their names to it.
            current = &(_pages[name] = p);
        } else if (kind == "frame") {
            if (!current) return fail("a frame before any page");
            AtlasFrame f;
            f.page = current->name;
            if (name.empty() || !readSide(in, f.x) || !readSide(in, f.y) || !readSide(in, f.width) ||
                !readSide(in, f.height) || f.width == 0 || f.height == 0)
                return fail("a frame needs a name, x, y, width and height");
            // A frame may touch the edge: on a page 1024 wide, x 1000 with width 24 fits and width
            // 25 fails. Both terms are at most 16384, so the sum stays well inside an int.
            if (f.x + f.width > current->width || f.y + f.height > current->height)
                return fail("frame outside its page");
            // Frames and solids share one set of names, so a picture name cannot mean both.
            if (_frames.count(name) || _solids.count(name)) return fail("frame listed twice");
            _frames[name] = f;
            current->frames.push_back(name);
        } else if (kind == "solid") {
            AtlasSolid c;
            if (name.empty() || !readSide(in, c.width) || !readSide(in, c.height) || c.width == 0 || c.height == 0 ||
                !readChannel(in, c.r) || !readChannel(in, c.g) || !readChannel(in, c.b) || !readChannel(in, c.a))
                return fail("a solid picture needs a name, a width, a height and four channels 0 to 255");
            if (c.a == 0) return fail("a solid picture cannot be fully transparent");
            if (_frames.count(name) || _solids.count(name)) return fail("frame listed twice");
            _solids[name] = c;
        } else {
            return fail("expected a page, frame or solid line");
        }
        // Catches a surplus value on any of the three kinds of line, such as a fifth number after
        // a frame.
        if (in >> rest) return fail("unexpected text at the end");
    }
    return true;
}

const AtlasFrame* PictureAtlas::find(const std::string& picture) const {
    // An unknown name gives null. A found entry still belongs to the atlas, so its pointer should
    // not be kept across another parse.
    auto it = _frames.find(picture);
    return it == _frames.end() ? nullptr : &it->second;
}

const AtlasSolid* PictureAtlas::solid(const std::string& picture) const {
    auto it = _solids.find(picture);
    return it == _solids.end() ? nullptr : &it->second;
}

const AtlasPage* PictureAtlas::page(const std::string& name) const {
    auto it = _pages.find(name);
    return it == _pages.end() ? nullptr : &it->second;
}

}  // namespace eng
