// A picture's shape: what sprites draw of a picture (its covered runs, its pieces, its outline)
// holds every texel filtering can make visible, and what it calls opaque is opaque under
// filtering; learnt from images alone, then drawn scaled and turned against the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/PictureShape.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Straight-alpha RGBA from `at(x, y)`.
Image imageFrom(int w, int h, auto at) {
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = at(x, y);
            unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Image img;
    EXPECT_TRUE(img.initWithRgba(w, h, std::move(px)));
    return img;
}

// A w x h picture, clear but for shapes whose edges lie on the 16-texel cell borders: a block
// from (32, 48) to (96, 144), one-texel lines on the first and the last column of a cell, a
// translucent band on the first row of a cell, and with `corners` a dot in two far corners (so a
// large picture is not stored trimmed). Colours change from texel to texel, so a shifted texel
// shows too.
Image cellBorderPicture(int w, int h, bool corners) {
    return imageFrom(w, h, [=](int x, int y) {
        const bool block = x >= 32 && x < 96 && y >= 48 && y < 144;
        const bool lines = (x == 160 || x == 207) && y >= 16 && y < h - 16;
        const bool band = y == 224 && x >= 16 && x < w - 16;
        const bool dot = corners && ((x < 2 && y < 2) || (x >= w - 2 && y >= h - 2));
        const Color4B colour(uint8_t(x * 7), uint8_t(200 - y % 97), uint8_t(x ^ y), 255);
        if (block || lines || dot) return colour;
        if (band) return Color4B(colour.r, colour.g, colour.b, 90);
        return Color4B(0, 0, 0, 0);
    });
}

// A picture of `alphaAt(x, y)`'s alphas over a colour gradient.
Image alphaImage(int w, int h, auto alphaAt) {
    return imageFrom(w, h, [&](int x, int y) { return Color4B(uint8_t(x * 5), uint8_t(y * 5), 90, uint8_t(alphaAt(x, y))); });
}
auto disc(float cx, float cy, float r) {
    return [=](int x, int y) { return (x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r ? 255 : 0; };
}
unsigned alphaOf(const Image& img, int x, int y) { return img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4 + 3]; }

// Pictures whose shapes the analyses must get right.
struct Sample {
    const char* what;
    Image img;
};
std::vector<Sample> samples() {
    std::vector<Sample> out;
    out.push_back({"edges on cell borders", cellBorderPicture(256, 256, false)});
    out.push_back({"thin frame", alphaImage(200, 130, [](int x, int y) { return x < 3 || y < 3 || x >= 197 || y >= 127 ? 255 : 0; })});
    out.push_back({"scattered dots", alphaImage(160, 100, [](int x, int y) { return x % 37 == 5 && y % 29 == 3 ? 200 : 0; })});
    out.push_back({"ring with soft edges", alphaImage(180, 180, [](int x, int y) {
                       const float d = std::hypot(x + 0.5f - 90, y + 0.5f - 90);
                       return d < 40 || d > 86 ? 0 : d < 44 || d > 82 ? 120 : 255;
                   })});
    out.push_back({"disc off to one corner", alphaImage(96, 96, disc(20, 70, 18))});
    return out;
}

// Linear filtering blends a texel into pixels whose lookups reach its neighbours: what is drawn
// of a visible texel's neighbours may show it.
constexpr int kReach = 1;

// Each visible texel's neighbours within reach, clipped to the picture.
void forEachReach(const Image& img, auto fn) {
    const int w = img.width(), h = img.height(), M = kReach;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaOf(img, x, y))
                for (int ny = std::max(0, y - M); ny <= std::min(h - 1, y + M); ++ny)
                    for (int nx = std::max(0, x - M); nx <= std::min(w - 1, x + M); ++nx) fn(nx, ny);
}

// Whether point (x, y) lies in the convex polygon (either winding; edges count as inside).
bool insideConvex(const std::vector<Vec2>& poly, float x, float y) {
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 &a = poly[i], &b = poly[(i + 1) % poly.size()];
        double c = double(b.x - a.x) * double(y - a.y) - double(b.y - a.y) * double(x - a.x);
        if (std::fabs(c) < 1e-6) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

std::vector<unsigned char> drawn(Texture2D* tex, float scale, float degrees, int side) {
    RenderTexture* rt = RenderTexture::create(side, side);
    EXPECT_NE(rt, nullptr);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(side / 2.f + 0.3f, side / 2.f + 0.45f);
    s->setScale(scale);
    s->setRotation(degrees);
    rt->beginWithClear(0.5f, 0.5f, 0.5f, 1);
    s->visitAlone(Renderer::instance());
    rt->end();
    std::vector<unsigned char> px(size_t(side) * size_t(side) * 4);
    EXPECT_TRUE(rt->readPixels(0, 0, side, side, px.data()));
    return px;
}

class PictureShapeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        test::resetEngine();
    }
    void TearDown() override { test::resetEngine(); }
};

}  // namespace

TEST(PictureShape, CoveredRunsHoldEveryTexelFilteringCanShowOnce) {
    for (const Sample& c : samples()) {
        SCOPED_TRACE(c.what);
        PictureShape shape;
        shape.study(c.img, 0, 0, c.img.width(), c.img.height(), false);
        ASSERT_TRUE(shape.hasCoverage());
        const int w = c.img.width();
        // How many runs draw each texel: two would blend a translucent texel twice.
        std::vector<int> drawnBy(size_t(w) * size_t(c.img.height()), 0);
        double runArea = 0;
        for (const Rect& r : shape.coveredRuns()) {
            runArea += double(r.size.width) * r.size.height;
            for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
                for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) ++drawnBy[size_t(y) * size_t(w) + size_t(x)];
        }
        EXPECT_LE(*std::max_element(drawnBy.begin(), drawnBy.end()), 1);
        int missed = 0;
        forEachReach(c.img, [&](int x, int y) { missed += drawnBy[size_t(y) * size_t(w) + size_t(x)] == 0; });
        EXPECT_EQ(missed, 0);
        EXPECT_LT(runArea, 0.8 * w * c.img.height());  // and it leaves out much of the clear area
        // A cell is covered exactly when a run reaches into it.
        const int C = PictureShape::kCoverageCell;
        for (int r = 0; r < shape.coverageRows(); ++r)
            for (int col = 0; col < shape.coverageCols(); ++col) {
                bool any = false;
                for (int y = r * C; y < std::min(c.img.height(), (r + 1) * C) && !any; ++y)
                    for (int x = col * C; x < std::min(w, (col + 1) * C) && !any; ++x) any = drawnBy[size_t(y) * size_t(w) + size_t(x)] != 0;
                EXPECT_EQ(shape.isCellCovered(col, r), any) << col << "," << r;
            }
    }
}

TEST(PictureShape, OpaqueRectanglesStayOpaqueUnderFiltering) {
    // A panel with clear rounded corners and a translucent stripe, and a ring: every texel a
    // rectangle's pixels can blend in (its neighbours around it, within the picture) is opaque.
    std::vector<Sample> cases = samples();
    cases.push_back({"panel with a stripe", alphaImage(300, 200, [](int x, int y) {
                         if ((x < 20 || x >= 280) && (y < 20 || y >= 180)) return 0;
                         return y >= 90 && y < 94 ? 128 : 255;
                     })});
    for (const Sample& c : cases) {
        SCOPED_TRACE(c.what);
        PictureShape shape;
        const int w = c.img.width(), h = c.img.height(), M = kReach;
        shape.study(c.img, 0, 0, w, h, false);
        ASSERT_LE(shape.opaqueRects().size(), size_t(PictureShape::kMaxOpaqueRects));
        for (const Rect& r : shape.opaqueRects()) {
            EXPECT_GE(r.size.width, PictureShape::kMinCoreSide);
            EXPECT_GE(r.size.height, PictureShape::kMinCoreSide);
            int notOpaque = 0;
            for (int y = std::max(0, int(r.getMinY()) - M); y < std::min(h, int(r.getMaxY()) + M); ++y)
                for (int x = std::max(0, int(r.getMinX()) - M); x < std::min(w, int(r.getMaxX()) + M); ++x)
                    notOpaque += alphaOf(c.img, x, y) != 255;
            EXPECT_EQ(notOpaque, 0);
        }
        if (!shape.opaqueRects().empty()) {
            EXPECT_TRUE(shape.opaqueCore() == shape.opaqueRects().front());
        }
    }
    // The panel's core is the taller part under the stripe between the corners, the margin in
    // from both; the picture's bottom edge clamps and needs none.
    PictureShape panel;
    panel.study(cases.back().img, 0, 0, 300, 200, false);
    const int M = PictureShape::kFilterMargin;
    EXPECT_TRUE(panel.opaqueCore() == Rect(20 + M, 94 + M, 260 - 2 * M, 106 - M))
        << panel.opaqueCore().origin.x << "," << panel.opaqueCore().origin.y << " " << panel.opaqueCore().size.width << "x"
        << panel.opaqueCore().size.height;
    // Known to be opaque: the whole picture, its edges clamping.
    PictureShape solid;
    solid.study(Image(), 0, 0, 64, 40, true);
    EXPECT_TRUE(solid.opaqueCore() == Rect(0, 0, 64, 40));
    EXPECT_FALSE(solid.hasCoverage());
}

TEST(PictureShape, ARoundedKeyIsHiddenUnderMostOfItsOpaqueTexels) {
    // A 171 x 180 key with corners of radius 60, as the picker's buttons: its largest rectangle
    // leaves bands 17 to 23 texels wide beside it, which the further rectangles take.
    const int w = 171, h = 180;
    const float rad = 60;
    Image key = alphaImage(w, h, [&](int x, int y) {
        const float cx = std::clamp(x + 0.5f, rad, w - rad), cy = std::clamp(y + 0.5f, rad, h - rad);
        return std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= rad ? 255 : 0;
    });
    PictureShape shape;
    shape.study(key, 0, 0, w, h, false);
    long opaque = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) opaque += alphaOf(key, x, y) == 255;
    double hidden = 0;
    for (const Rect& r : shape.opaqueRects()) hidden += double(r.size.width) * double(r.size.height);
    EXPECT_GT(shape.opaqueRects().size(), size_t(1));
    EXPECT_GT(hidden, 0.75 * double(opaque));
    EXPECT_LT(shape.opaqueCore().size.width * shape.opaqueCore().size.height, 0.72 * double(opaque));
}

TEST(PictureShape, AnOutlineHoldsWhatFilteringCanShowOfEveryVisibleTexel) {
    struct Case {
        const char* what;
        Image img;
        bool outline;
    };
    Case cases[] = {
        {"disc with wide margins", alphaImage(60, 70, disc(30, 35, 20)), true},
        {"disc off to one corner", alphaImage(64, 64, disc(12, 50, 10)), true},
        {"one texel at the corner", alphaImage(40, 40, [](int x, int y) { return x == 0 && y == 0 ? 255 : 0; }), true},
        {"thin diagonal", alphaImage(50, 50, [](int x, int y) { return std::abs(x - y) <= 1 ? 128 : 0; }), true},
        {"all but one corner texel", alphaImage(40, 40, [](int x, int y) { return x + y == 0 ? 0 : 255; }), false},
        {"opaque", alphaImage(40, 40, [](int, int) { return 255; }), false},
        {"nothing visible", alphaImage(40, 40, [](int, int) { return 0; }), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec2> poly = PictureShape::outlineOf(c.img);
        EXPECT_EQ(!poly.empty(), c.outline);
        if (poly.empty()) continue;
        EXPECT_LE(poly.size(), PictureShape::kMaxOutline);
        const int w = c.img.width(), h = c.img.height();
        for (const Vec2& v : poly) {
            EXPECT_GE(v.x, 0);
            EXPECT_LE(v.x, w);
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.y, h);
        }
        // Filtering lets a texel show up to half a texel around it: all of that stays inside.
        int missed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (alphaOf(c.img, x, y) == 0) continue;
                for (float fx : {x - 0.5f, x + 1.5f})
                    for (float fy : {y - 0.5f, y + 1.5f})
                        missed += !insideConvex(poly, std::clamp(fx, 0.f, float(w)), std::clamp(fy, 0.f, float(h)));
            }
        EXPECT_EQ(missed, 0);
    }
}

TEST(PictureShape, PiecesStoreEachCoveredTexelOnceWithTheirRingsApart) {
    // A 1024 x 1024 frame around a wide window (pieces of its runs), and a background with a
    // sky of repeated rows over a pattern (bands of its width, the sky stored as one row).
    struct Case {
        const char* what;
        Image img;
        bool banded;
    };
    Case cases[] = {
        {"frame", cellBorderPicture(1024, 1024, true), false},
        {"background", imageFrom(1024, 600, [](int x, int y) {
             return y < 300 ? Color4B(90, 160, 250, 255) : Color4B(uint8_t(x * 3), uint8_t(y), uint8_t(x ^ y), 255);
         }),
         true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = c.img.width(), h = c.img.height();
        PictureShape shape;
        shape.study(c.img, 0, 0, w, h, c.banded);
        ASSERT_EQ(shape.coveredRuns().empty(), c.banded);
        PiecePlan plan;
        ASSERT_TRUE(plan.plan(c.img, shape.coveredRuns(), size_t(w) * size_t(h), 4, 4096));
        EXPECT_LE(size_t(plan.width) * size_t(plan.height) * 4, size_t(w) * size_t(h) * 3);
        // Every texel of the runs (the whole picture for bands) in exactly one piece.
        std::vector<int> inPieces(size_t(w) * size_t(h), 0), stored(size_t(plan.width) * size_t(plan.height), 0);
        bool stretched = false;
        for (const PicturePiece& p : plan.pieces) {
            EXPECT_LE(p.h, p.oneRow ? h : PiecePlan::kMaxPieceRows);
            stretched |= p.oneRow;
            for (int y = p.y; y < p.y + p.h; ++y)
                for (int x = p.x; x < p.x + p.w; ++x) ++inPieces[size_t(y) * size_t(w) + size_t(x)];
            // Its stored texels and their ring, inside the storage and shared with no other piece.
            for (int y = p.storedY - 1; y <= p.storedY + p.storedHeight(); ++y)
                for (int x = p.storedX - 1; x <= p.storedX + p.storedWidth(); ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < plan.width && y < plan.height);
                    ++stored[size_t(y) * size_t(plan.width) + size_t(x)];
                }
        }
        EXPECT_LE(*std::max_element(stored.begin(), stored.end()), 1);
        std::vector<int> wanted(size_t(w) * size_t(h), c.banded ? 1 : 0);
        for (const Rect& r : shape.coveredRuns())
            for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
                for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) wanted[size_t(y) * size_t(w) + size_t(x)] = 1;
        EXPECT_TRUE(inPieces == wanted);
        EXPECT_EQ(stretched, c.banded);  // the sky
    }
    // Too small to save what a cut costs: nothing planned.
    Image small = cellBorderPicture(256, 256, true);
    PictureShape shape;
    shape.study(small, 0, 0, 256, 256, false);
    PiecePlan plan;
    EXPECT_FALSE(plan.plan(small, shape.coveredRuns(), 256 * 256, 4, 4096));
}

TEST_F(PictureShapeDrawTest, EdgesOnCellBordersShowAsInTheWholePicture) {
    // Each way a sprite draws part of its picture, against the same picture stored as an atlas
    // page (which sprites draw as one whole quad): no pixel may differ by more than the
    // rounding where the triangles split differently.
    struct Case {
        const char* what;
        int w, h;
        float scale, degrees;
        bool pieced, runs;  // which path the sprite takes
    };
    const Case cases[] = {
        {"covered runs, enlarged", 256, 256, 2.37f, 0, false, true},
        {"covered runs, shrunk", 256, 256, 0.61f, 0, false, true},
        {"outline, enlarged and turned", 256, 256, 2.37f, 23, false, false},
        {"outline, shrunk and turned", 256, 256, 0.61f, -37, false, false},
        {"pieces, enlarged and turned", 1024, 1024, 1.37f, 23, true, false},
        {"pieces, shrunk and turned", 1024, 1024, 0.61f, -37, true, false},
        {"pieces, enlarged, upright", 1024, 1024, 1.37f, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img = cellBorderPicture(c.w, c.h, c.pieced);
        Image copy = img;
        auto* shaped = new Texture2D();
        auto* whole = new Texture2D();
        ASSERT_TRUE(shaped->initWithImage(img));
        ASSERT_TRUE(whole->initWithImage(copy, Texture2D::Layout::AtlasPage));
        ASSERT_EQ(shaped->isPieced(), c.pieced);
        if (c.runs) {
            ASSERT_TRUE(shaped->shape().hasCoverage());
        } else if (!c.pieced) {
            ASSERT_FALSE(shaped->shape().outline().empty());
        }
        ASSERT_FALSE(whole->shape().hasCoverage() || whole->isPieced() || !whole->shape().outline().empty());
        const int side = int(float(std::max(c.w, c.h)) * c.scale * 1.45f);
        const std::vector<unsigned char> a = drawn(shaped, c.scale, c.degrees, side);
        const std::vector<unsigned char> b = drawn(whole, c.scale, c.degrees, side);
        ASSERT_EQ(a.size(), b.size());
        int worst = 0, lost = 0;
        for (size_t i = 0; i < a.size(); i += 4) {
            int d = 0;
            for (size_t k = 0; k < 4; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
            worst = std::max(worst, d);
            lost += d > 2;
        }
        EXPECT_EQ(lost, 0) << "pixels that differ by more than rounding (worst " << worst << ")";
        shaped->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
}

TEST_F(PictureShapeDrawTest, SpritesDrawTheBoxWhereTheOutlineDoesNotPayWithTheSamePixels) {
    // A diagonal band draws its outline when shown large and the box of its visible texels (one
    // quad) when shown small; a disc, whose four-cornered outline would reach past its box,
    // always draws the box. Either way the pixels are the whole picture's.
    struct Case {
        const char* what;
        Image img;
        float scale;
        bool boxed;
    };
    auto band = [](int x, int y) { return std::abs(x - y) < 6 && x >= 20 && x < 80 ? 255 : 0; };
    Case cases[] = {
        {"band, small", alphaImage(96, 96, band), 0.6f, true},
        {"band, large", alphaImage(96, 96, band), 2.5f, false},
        {"disc, small", alphaImage(96, 96, disc(40, 50, 20)), 0.6f, true},
        {"disc, large", alphaImage(96, 96, disc(40, 50, 20)), 2.5f, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image copy = c.img;
        auto* shaped = new Texture2D();
        auto* whole = new Texture2D();
        ASSERT_TRUE(shaped->initWithImage(c.img));
        ASSERT_TRUE(whole->initWithImage(copy, Texture2D::Layout::AtlasPage));
        const Rect box = shaped->shape().box();
        ASSERT_GT(box.size.width, 0);
        EXPECT_EQ(shaped->shape().outline().empty(), c.what[0] == 'd');
        Renderer::instance().resetStats();
        const std::vector<unsigned char> a = drawn(shaped, c.scale, 30, 300);
        const double area = Renderer::instance().drawnArea();
        const std::vector<unsigned char> b = drawn(whole, c.scale, 30, 300);
        int lost = 0;
        for (size_t i = 0; i < a.size(); ++i) lost += std::abs(int(a[i]) - int(b[i])) > 2;
        EXPECT_EQ(lost, 0);
        const double boxArea = double(box.size.width) * box.size.height * c.scale * c.scale;
        if (c.boxed) {
            EXPECT_NEAR(area, boxArea, 1.0);
        } else {
            EXPECT_LT(area, boxArea * 0.85);  // the outline leaves out much of the box
        }
        shaped->release();
        whole->release();
        AutoreleasePool::instance().drain();
    }
    // The disc's box: texels 20..59 and 30..69, with a texel around them.
    Image disc96 = alphaImage(96, 96, disc(40, 50, 20));
    PictureShape shape;
    shape.findOutline(disc96);
    EXPECT_TRUE(shape.box() == Rect(19, 29, 42, 42));
}
