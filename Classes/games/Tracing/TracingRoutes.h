// The twelve tracing pictures: where the character, the goal and the hidden start area stand,
// and the straight segments the route's dots are built from. The route pictures are drawn
// from this same table (Classes/games/Tracing/pictures/ reads this file), so keep one row per
// line in the form the generator parses.
#pragma once
#include <vector>

#include "engine/core/Types.h"

struct TracingPlaces {
    int picture;
    eng::Vec2 character;
    eng::Vec2 goal;
    eng::Vec2 startArea;
};

struct TracingSegment {
    int picture;
    eng::Vec2 from;
    eng::Vec2 to;
    int steps;
    bool withoutFirst;  // the segment's first point is left out of the path
};

class TracingRoutes {
public:
    static constexpr int kPictureCount = 12;
    // Picture 1..12.
    static const TracingPlaces& places(int picture);
    // The picture's segments in path order.
    static std::vector<TracingSegment> segments(int picture);
};
