// The route arithmetic of the tracing game: the points of one segment, every segment's
// share of its route and every route's length, recomputed from the route table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/games/Tracing/Tracing.h"
#include "Classes/games/Tracing/TracingRoutes.h"

namespace {

struct RouteCounts {
    int picture;
    int total;
    std::vector<int> perSegment;  // points each segment adds to the path, in table order
};

const RouteCounts kCounts[] = {
    {1, 97, {16, 21, 24, 21, 15}},
    {2, 138, {16, 13, 21, 15, 21, 13, 17, 9, 13}},
    {3, 136, {35, 17, 9, 11, 13, 12, 10, 11, 11, 7}},
    {4, 158, {16, 10, 21, 9, 21, 9, 21, 9, 21, 9, 12}},
    {5, 128, {8, 7, 19, 6, 6, 13, 11, 7, 9, 9, 17, 9, 7}},
    {6, 158, {7, 21, 8, 8, 6, 6, 5, 8, 9, 14, 7, 8, 19, 19, 6, 7}},
    {7, 155, {13, 4, 4, 9, 12, 5, 11, 14, 21, 13, 9, 5, 11, 13, 11}},
    {8, 156, {14, 8, 21, 9, 8, 8, 7, 9, 13, 16, 7, 24, 12}},
    {9, 149, {15, 7, 9, 9, 10, 7, 15, 12, 6, 19, 22, 9, 9}},
    {10, 145, {14, 8, 20, 6, 6, 6, 9, 7, 7, 23, 21, 10, 8}},
    {11, 165, {13, 41, 20, 31, 14, 23, 8, 15}},
    {12, 178, {17, 7, 10, 6, 10, 8, 15, 13, 7, 19, 21, 6, 22, 6, 11}},
};

TEST(TracingRoutes, EverySegmentAndEveryRouteHasItsPointCount) {
    for (const RouteCounts& row : kCounts) {
        SCOPED_TRACE("picture " + std::to_string(row.picture));
        const std::vector<TracingSegment> segments = TracingRoutes::segments(row.picture);
        ASSERT_EQ(segments.size(), row.perSegment.size());
        int sum = 0;
        for (size_t s = 0; s < segments.size(); ++s) {
            const TracingSegment& seg = segments[s];
            const int added = int(Tracing::fillPoints(seg.from, seg.to, seg.steps).size()) - (seg.withoutFirst ? 1 : 0);
            EXPECT_EQ(added, row.perSegment[s]) << "segment " << s + 1;
            sum += added;
        }
        EXPECT_EQ(sum, row.total);
        EXPECT_EQ(int(Tracing::buildPath(row.picture).size()), row.total);
    }
}

TEST(TracingRoutes, OnlyPictureOneSegmentThreeDropsItsFirstPoint) {
    for (int picture = 1; picture <= TracingRoutes::kPictureCount; ++picture) {
        const std::vector<TracingSegment> segments = TracingRoutes::segments(picture);
        for (size_t s = 0; s < segments.size(); ++s)
            EXPECT_EQ(segments[s].withoutFirst, picture == 1 && s == 2) << "picture " << picture << " segment " << s + 1;
    }
    const TracingSegment third = TracingRoutes::segments(1)[2];
    EXPECT_EQ(Tracing::fillPoints(third.from, third.to, third.steps).size(), 25u);
}

TEST(TracingRoutes, PathIsTheSegmentsPointsInTableOrder) {
    for (int picture = 1; picture <= TracingRoutes::kPictureCount; ++picture) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        const std::vector<eng::Vec2> path = Tracing::buildPath(picture);
        size_t at = 0;
        for (const TracingSegment& seg : TracingRoutes::segments(picture)) {
            std::vector<eng::Vec2> points = Tracing::fillPoints(seg.from, seg.to, seg.steps);
            if (seg.withoutFirst) points.erase(points.begin());
            for (const eng::Vec2& p : points) {
                ASSERT_LT(at, path.size());
                EXPECT_EQ(path[at], p) << "point " << at;
                ++at;
            }
        }
        EXPECT_EQ(at, path.size());
    }
}

// Consecutive segments start a few units from where the previous one ended, cutting the
// corner; only picture 9 has two joints shared by consecutive segments, which stand twice in a
// row in its path.
TEST(TracingRoutes, SegmentsCutTheirCornersExceptPictureNinesTwoJoints) {
    for (int picture = 1; picture <= TracingRoutes::kPictureCount; ++picture) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        const std::vector<TracingSegment> segments = TracingRoutes::segments(picture);
        const std::vector<eng::Vec2> path = Tracing::buildPath(picture);
        size_t at = 0;
        for (size_t s = 0; s < segments.size(); ++s) {
            const size_t count = Tracing::fillPoints(segments[s].from, segments[s].to, segments[s].steps).size() -
                                 (segments[s].withoutFirst ? 1 : 0);
            if (s > 0) {
                const float gap = (segments[s].from - segments[s - 1].to).length();
                const bool joint = picture == 9 && (s == 10 || s == 12);
                if (joint) {
                    EXPECT_EQ(gap, 0) << "segment " << s + 1;
                    EXPECT_EQ(path[at], path[at - 1]);
                } else {
                    EXPECT_GE(gap, 3.f) << "segment " << s + 1;
                    EXPECT_LE(gap, 22.5f) << "segment " << s + 1;
                }
            }
            at += count;
        }
    }
    EXPECT_EQ(TracingRoutes::segments(9)[10].from, eng::Vec2(126, 335));
    EXPECT_EQ(TracingRoutes::segments(9)[12].from, eng::Vec2(521, 165));
}

// Segment points: given start first, given end last, evenly along x in between, on the line.
TEST(TracingRoutes, SegmentPointsRunFromStartToEndAlongTheLine) {
    struct Case {
        eng::Vec2 from, to;
        int steps;
        size_t count;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, 5, 6},              // exact steps: n interior-or-end points beside the start
        {{10, 10}, {0, 0}, 5, 6},              // right to left: reversed, still from start to end
        {{510, 839}, {510.1f, 530}, 20, 21},   // a vertical stroke with its small x offset
        {{257.93f, 834.1f}, {497, 834}, 15, 16},
        {{497, 816}, {493.98f, 661}, 11, 13},  // rounding leaves one more interior point
        {{100, 100}, {100, 300}, 8, 2},        // equal x: only the two end points
        {{0, 0}, {10, 5}, 0, 2},               // no steps, or a negative count: the end points
        {{0, 0}, {10, 5}, -3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " -> " + std::to_string(c.to.x));
        const std::vector<eng::Vec2> points = Tracing::fillPoints(c.from, c.to, c.steps);
        ASSERT_EQ(points.size(), c.count);
        EXPECT_EQ(points.front(), c.from);
        EXPECT_EQ(points.back(), c.to);
        const float dir = c.to.x >= c.from.x ? 1.f : -1.f;
        const float slope = c.to.x != c.from.x ? (c.to.y - c.from.y) / (c.to.x - c.from.x) : 0;
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            // A last step that rounds onto the end point repeats it, so not strictly.
            EXPECT_GE((points[i].x - points[i - 1].x) * dir, 0) << i;
            // Steep strokes magnify float rounding of x, hence the loose bound.
            EXPECT_NEAR(points[i].y, c.from.y + (points[i].x - c.from.x) * slope, 0.05) << i;
        }
    }
}

TEST(TracingRoutes, NearestPointKeepsTheEarlierOfTiesAndIgnoresFarTouches) {
    const std::vector<eng::Vec2> path = {{0, 0}, {2, 0}, {4, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {12, 0}};  // N = 8
    struct Case {
        eng::Vec2 touch;
        int nearest;
    };
    const Case cases[] = {
        {{2.2f, 0.5f}, 1},
        {{3, 0}, 1},       // halfway between 1 and 2: the earlier wins
        {{4, 0}, 2},       // a repeated point: its second copy is never the nearest
        {{12, 7.9f}, 7},
        {{12, 8}, 0},      // exactly N away from the nearest: not strictly less
        {{20, 0}, 0},      // N or more from every point
        {{-1, 1}, 0},      // nearest to the first point
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tracing::nearestIndex(path, c.touch), c.nearest) << c.touch.x << "," << c.touch.y;
}

TEST(TracingRoutes, EveryPictureHasItsPlaces) {
    for (int picture = 1; picture <= TracingRoutes::kPictureCount; ++picture) {
        const TracingPlaces& p = TracingRoutes::places(picture);
        EXPECT_EQ(p.picture, picture);
        const std::vector<eng::Vec2> path = Tracing::buildPath(picture);
        // The start area stands by the route's first point, where a finger begins.
        EXPECT_LT((p.startArea - path.front()).length(), 50.f) << "picture " << picture;
    }
    EXPECT_EQ(TracingRoutes::places(7).character, eng::Vec2(480.29f, 898.69f));
    EXPECT_EQ(TracingRoutes::places(11).goal, eng::Vec2(254.26f, 631));
}

}  // namespace
