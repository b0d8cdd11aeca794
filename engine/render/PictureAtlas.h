// The frame list of the picture atlases ("Atlases.txt", made by the asset kit): which pictures
// are packed into which page, and where. Pictures are still named by their own file names; the
// texture cache looks them up here.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

struct AtlasFrame {
    std::string page;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, from its top-left corner
};

// A larger picture of one colour (straight RGBA, never fully transparent): made without
// reading its file.
struct AtlasSolid {
    int width = 0, height = 0;
    unsigned char r = 0, g = 0, b = 0, a = 0;
};

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::string> frames;
};

class PictureAtlas {
public:
    static constexpr const char* kFileName = "Atlases.txt";
    // Parses a frame list. On any fault (unknown line, bad number, a frame outside its page or
    // before any page, a name given twice) the list holds nothing and `error` says where.
    bool parse(const std::string& text, std::string* error);
    const AtlasFrame* find(const std::string& picture) const;
    const AtlasPage* page(const std::string& name) const;
    const AtlasSolid* solid(const std::string& picture) const;
    bool empty() const { return _frames.empty() && _solids.empty(); }
    void clear() {
        _frames.clear();
        _pages.clear();
        _solids.clear();
    }

private:
    std::unordered_map<std::string, AtlasFrame> _frames;
    std::unordered_map<std::string, AtlasSolid> _solids;
    std::unordered_map<std::string, AtlasPage> _pages;
};

}  // namespace eng
