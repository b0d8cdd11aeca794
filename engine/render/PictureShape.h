// A picture's shape: what its pixels tell sprites about drawing it, learnt from the image alone
// (no GL, any thread). Which coarse cells hold anything visible and the runs sprites draw of
// them, the largest wholly opaque rectangles (what a sprite of it hides), a convex outline
// around what shows, and how a large picture can be stored as pieces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class Image;

class PictureShape {
public:
    // Linear filtering blends a texel into the pixels up to half a texel around it. Every
    // analysis keeps this many texels around what is visible, and takes this many in from what
    // borders a texel not fully opaque. One is enough: edges on cell borders, drawn scaled and
    // turned through the runs, the pieces and the outline, show the same pixels as the whole
    // picture; with none they go missing.
    static constexpr int kFilterMargin = 1;

    // Learns the coverage grid and the opaque rectangles of the w x h part at (left, top) of
    // `image` (straight or premultiplied alpha); `allOpaque` when every texel of it is opaque
    // (no pixels are read for the rectangles then).
    void study(const Image& image, int left, int top, int w, int h, bool allOpaque);
    // Learns the outline of the whole of `image`, and the box of its visible texels beside it.
    void findOutline(const Image& image);
    void forget();

    // A coarse grid of which cells hold any visible texel (or one within the margin). Only large
    // pictures with empty cells have one; sprites draw only the covered cells, which saves the
    // fill of big transparent areas such as a phone casing's window.
    static constexpr int kCoverageCell = 16;
    bool hasCoverage() const { return !_cells.empty(); }
    int coverageCols() const { return _cols; }
    int coverageRows() const { return _rows; }
    // Cell (col, row), rows counted from the top of the picture.
    bool isCellCovered(int col, int row) const { return _cells[size_t(row) * size_t(_cols) + size_t(col)] != 0; }
    // What sprites draw of a picture with a coverage grid: each row's neighbouring covered
    // cells as one rectangle (texels from the top-left corner), shrunk to the margin around the
    // visible texels in it, so a thin outline costs little more than its own width.
    const std::vector<Rect>& coveredRuns() const { return _runs; }

    // A convex polygon (texel units, rows counted from the top) holding every visible texel and
    // the margin around it. Pictures with wide transparent margins have one; sprites then draw it
    // as a fan instead of the whole rectangle. Empty when the rectangle is as good.
    static constexpr size_t kMaxOutline = 12;
    const std::vector<Vec2>& outline() const { return _outline; }
    // The box of visible texels with the margin around them (drawnBox), learnt with the outline
    // where it leaves out a tenth of the picture: one quad, drawn where the outline is not
    // worth its triangles. Empty otherwise.
    const Rect& box() const { return _box; }
    static std::vector<Vec2> outlineOf(const Image& image);

    // The largest rectangle (pixels from the top-left corner) whose drawn pixels are wholly
    // opaque, even with filtering: the margin in from texels not fully opaque. Empty for small or
    // transparent pictures. What a sprite of it covers at full opacity need not be drawn under it.
    const Rect& opaqueCore() const { return _opaqueRects.empty() ? kNoRect : _opaqueRects.front(); }
    static constexpr int kMinCoreSide = 16;
    // The core first, then the largest opaque rectangles among the opaque texels the ones
    // before left (at most kMaxOpaqueRects in all, each with the margin where it borders texels
    // not fully opaque).
    const std::vector<Rect>& opaqueRects() const { return _opaqueRects; }
    static constexpr int kMaxOpaqueRects = 4;

    // The box of texels with any alpha in premultiplied `image`, with the margin around it
    // where the picture allows (what a trimmed storage keeps). A clear picture keeps its whole box.
    static void drawnBox(const Image& image, int& x, int& y, int& w, int& h);

private:
    void findCoverage(const Image& image, int left, int top, int w, int h);
    void findOpaqueRects(const Image& image, int left, int top, int w, int h, bool allOpaque);
    static const Rect kNoRect;
    std::vector<uint8_t> _cells;
    int _cols = 0, _rows = 0;
    std::vector<Rect> _runs;
    std::vector<Vec2> _outline;
    Rect _box;
    std::vector<Rect> _opaqueRects;
};

// A large picture whose visible texels leave wide clear areas inside their box (a phone casing's
// window, a thin outline) is stored as its covered runs only, cut into pieces of at most
// kMaxPieceRows rows and packed side by side on shelves, each with a ring of the texels around it
// so filtering reads what it would read in the whole picture.
//
// Within a piece, rows that repeat (a sky, a stripe pattern) or that are each of one colour (a
// gradient from top to bottom) are stored once: one row, or one column, stretched over them. Only
// rows whose neighbours repeat in the same way are taken, so filtering reads the same texels as
// in the whole picture. A large picture without clear areas (a background) is cut this way in
// bands of its whole width.
struct PicturePiece {
    int x = 0, y = 0, w = 0, h = 0;  // texels of the picture, from its top-left corner
    int storedX = 0, storedY = 0;    // where texel (x, y) sits in the storage
    bool oneRow = false;             // every row of it is the stored row
    bool oneColumn = false;          // every row of it is of one colour: the stored column's
    int storedWidth() const { return oneColumn ? 1 : w; }
    int storedHeight() const { return oneRow ? 1 : h; }
};

struct PiecePlan {
    static constexpr int kMaxPieceRows = 64;
    // Rows stored once only where at least this many repeat: fewer save less than the cut costs.
    static constexpr int kMinStretchedRows = 8;
    // Pieces from the covered runs only where that saves this many bytes: large frames around
    // a window, which are not turned. Smaller pictures, which games turn and wiggle, keep their
    // whole storage and draw turned as one outline; turned pieces can leave a stray pixel where
    // they meet.
    static constexpr size_t kMinPiecedSaving = 1024 * 1024;
    // Bands meet along whole rows, where turning leaves no gap, so they pay from less.
    static constexpr size_t kMinBandedSaving = 256 * 1024;

    struct Shelf {
        int y, h;
    };
    std::vector<PicturePiece> pieces;
    std::vector<Shelf> shelves;
    std::vector<int> shelfOf;  // each piece's shelf
    int width = 0, height = 0;  // of the storage

    // Plans premultiplied `image` as pieces of its covered `runs` (bands of its whole width when
    // there are none), when that holds at most three quarters of the `wholeArea` texels it would
    // otherwise take, saves kMinPiecedSaving (kMinBandedSaving for bands) at `texelBytes` a texel
    // and fits `maxSide`; false (nothing planned) otherwise.
    bool plan(const Image& image, const std::vector<Rect>& runs, size_t wholeArea, size_t texelBytes, int maxSide);
};

}  // namespace eng
