// The vehicle run: the first drive (out left, back from the right, wheels turning, then the name
// typed in and spoken), a button choice during a drive, a tap on the standing vehicle, the
// selected look, the turning parts of every vehicle (built when chosen), "Police Car" with its
// blank, the back button.
#include <string>
#include <vector>

#include "Classes/games/Vehicle_Run/Vehicle_Run.h"
#include "engine/scene/ClippingNode.h"
#include "engine/text/Label.h"
#include "support/RisingGameTest.h"

namespace {

// The game's sprites are private, so the helpers find them by file name in the node tree. Times
// given to until count from the opening of the scene; wait counts from the call.
class VehicleRun : public RisingGameTest {
protected:
    Vehicle_Run* open(unsigned long long seed = 1) {
        GameSceneTest::open("Vehicle_Run", seed);
        return layer<Vehicle_Run>();
    }
    // Looks at direct children only and returns null when fewer than index + 1 match. A texture
    // change alters the file name, so finding "Veh8_Bg.png" proves that the backdrop has been
    // switched.
    static eng::Sprite* picture(const eng::Node* parent, const std::string& file, size_t index = 0) {
        std::vector<eng::Sprite*> r;
        for (eng::Node* c : parent->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName() == file) r.push_back(s);
        return index < r.size() ? r[index] : nullptr;
    }
    // Vehicle n's body, or null while it is not built (only the chosen one is); the bodies sit
    // in one holder node among the layer's children.
    static eng::Sprite* vehicle(const Vehicle_Run* v, int n) {
        // The body is a grandchild of the layer, so each child is searched in turn as a possible
        // holder.
        for (eng::Node* c : v->getChildren())
            if (eng::Sprite* body = picture(c, "Veh" + std::to_string(n) + "_Part1.png")) return body;
        return nullptr;
    }
    // Button k (1..9): the k-th "Common_btn*.png" in creation order.
    static eng::Sprite* button(const Vehicle_Run* v, int k) {
        // The prefix matches both the plain and the selected picture, so the count stays right
        // whichever button is selected.
        int seen = 0;
        for (eng::Node* c : v->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName().rfind("Common_btn", 0) == 0 && ++seen == k) return s;
        return nullptr;
    }
    // The button's shadow is a child sprite too; the name prefix passes over it.
    static eng::Sprite* iconOf(const eng::Sprite* b) {
        for (eng::Node* c : b->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName().rfind("Veh_Btn", 0) == 0) return s;
        return nullptr;
    }
    static eng::Label* nameLabel(const Vehicle_Run* v) {
        for (eng::Node* c : v->getChildren())
            if (auto* l = dynamic_cast<eng::Label*>(c)) return l;
        return nullptr;
    }
    static std::vector<eng::Sprite*> parts(const eng::Sprite* body) {
        std::vector<eng::Sprite*> r;
        for (eng::Node* c : body->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c)) r.push_back(s);
        return r;
    }
    // A copy of the game's own grid, which is local to its source file; the two must change
    // together. These are the places after the rise, so tests let the buttons come in before
    // relying on a tap.
    static eng::Vec2 buttonPos(int k) {
        static const float xs[3] = {130, 320, 510}, ys[3] = {405, 252, 99};
        return eng::Vec2(xs[(k - 1) % 3], ys[(k - 1) / 3]);
    }
    void tapButton(int k) { tap(buttonPos(k).x, buttonPos(k).y); }
    static eng::Vec2 rest(int n) { return Vehicle_Run::kVehicleTable[n - 1].rest; }
    // Letters of the label that have a sprite, and how many of them stand at full size.
    static int grownLetters(eng::Label* label) {
        // A letter still popping in is not yet at exactly 1, so it does not count; a blank gives
        // null and is passed over.
        int grown = 0;
        for (int i = 0; i < label->getStringLength(); ++i)
            if (eng::Sprite* s = label->getLetter(i); s && s->getScaleX() == 1.f) ++grown;
        return grown;
    }
};

// Follows one whole drive: call at 0.2 s, departure at 0.4, out at 1.9, placed on the right at
// 2.1, at rest at 3.6.
TEST_F(VehicleRun, FirstDriveGoesOutLeftComesBackAndTypesTheName) {
    Vehicle_Run* v = open();
    ASSERT_NE(v, nullptr);
    eng::Sprite* tractor = vehicle(v, 1);
    ASSERT_NE(tractor, nullptr);
    EXPECT_FLOAT_EQ(tractor->getPositionX(), Vehicle_Run::kStartX);
    EXPECT_EQ(button(v, 1)->getFileName(), "Common_btn2.png");
    EXPECT_EQ(iconOf(button(v, 1))->getFileName(), "Veh_Btn1_2.png");

    until(0.25);
    const auto engine = plays("Veh_Snd_1.mp3");
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_NEAR(timeOf(engine[0]) - opened, 0.2, 0.02);
    EXPECT_NE(engine[0].find("loop=1"), std::string::npos);
    EXPECT_EQ(picture(v, "Veh1_Bg.png") != nullptr, true);
    EXPECT_EQ(tractor->getPosition(), rest(1));  // stands, then drives off

    std::vector<eng::Sprite*> wheels = parts(tractor);
    ASSERT_EQ(wheels.size(), 2u);
    // 0.8 s into the way out: 327.68 - 0.8 * 677.68 / 1.5 is about -34, and the wheels have turned
    // 0.8 * -360 = -288 degrees.
    until(1.2);
    EXPECT_LT(tractor->getPositionX(), rest(1).x - 100);  // on its way out to the left
    for (eng::Sprite* w : wheels) EXPECT_LT(w->getRotation(), -180.f) << w->getFileName();  // anticlockwise
    until(2.0);  // out at 1.9 s, waits 0.2 s
    EXPECT_FLOAT_EQ(tractor->getPositionX(), Vehicle_Run::kOffLeft);
    // 0.02 s after the jump the vehicle has come about 8 units in from 900, hence the tolerance of
    // 20.
    until(2.12);
    EXPECT_NEAR(tractor->getPositionX(), Vehicle_Run::kOffRight, 20);  // in from the right
    // 1.3 s into the return it is near x = 404, still right of its resting place, so no name may
    // have been spoken.
    until(3.4);
    EXPECT_GT(tractor->getPositionX(), rest(1).x);
    EXPECT_TRUE(plays("Veh1.mp3").empty());

    until(3.4 + 0.2 + 0.05);
    EXPECT_EQ(tractor->getPosition(), rest(1));
    const auto name = plays("Veh1.mp3");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_NEAR(timeOf(name[0]) - opened, 3.6, 0.02);
    // Searching from 3.5 s on ties the stop of the engine loop to the arrival.
    EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(engine[0])), opened + 3.5).empty());
    const auto typing = plays("Type_Sound.mp3");
    ASSERT_EQ(typing.size(), 1u);
    EXPECT_EQ(nameLabel(v)->getString(), "Tractor");
    // Read after the arrival and compared 0.6 s later; a wheel still turning would have moved 216
    // degrees by then.
    const float turned = wheels[0]->getRotation();
    wait(0.6);  // 0.1 + 0.06 * 7 = 0.52 s of typing
    EXPECT_EQ(grownLetters(nameLabel(v)), 7);
    const double cut = first("effect stop id=" + std::to_string(idOf(typing[0])), timeOf(typing[0]));
    EXPECT_NEAR(cut - timeOf(typing[0]), 0.52, 0.02);
    EXPECT_FLOAT_EQ(wheels[0]->getRotation(), turned);  // the wheels stopped with the vehicle
}

// Goes through all nine by tapping, except vehicle 1, which is there from the start. The table
// supplies files and positions, but the part counts are written out here so that a wrong partCount
// shows up.
TEST_F(VehicleRun, TurningPartsOfEveryVehicleAndOnlyTheChosenOneIsBuilt) {
    Vehicle_Run* v = open();
    until(1.5);  // the buttons have come in
    const size_t expected[Vehicle_Run::kVehicles] = {2, 0, 0, 2, 3, 2, 2, 2, 0};
    for (int n = 1; n <= Vehicle_Run::kVehicles; ++n) {
        SCOPED_TRACE(n);
        if (n > 1) {
            tapButton(n);
            wait(0.35);  // it comes 0.25 s after the tap
        }
        eng::Sprite* body = vehicle(v, n);
        ASSERT_NE(body, nullptr);
        // Covers the vehicle chosen just before as well, so it also checks that a choice removes
        // the old body.
        for (int other = 1; other <= Vehicle_Run::kVehicles; ++other)
            if (other != n) {
                EXPECT_EQ(vehicle(v, other), nullptr) << other;
            }
        std::vector<eng::Sprite*> p = parts(body);
        ASSERT_EQ(p.size(), expected[n - 1]);
        const Vehicle_Run::Vehicle& row = Vehicle_Run::kVehicleTable[n - 1];
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i]->getFileName(), row.parts[i].file);
            EXPECT_EQ(p[i]->getPosition(), row.parts[i].pos);
            EXPECT_EQ(p[i]->getLocalZOrder(), n == 6 ? -1 : 0);  // the bicycle's wheels are behind
        }
    }
}

// Compares the drawn area of each vehicle with that of its name, both in the layer's coordinates,
// once everything has come to rest.
TEST_F(VehicleRun, TheNameIsWrittenClearOfEveryVehicleAndVehiclesStayInThePlayArea) {
    Vehicle_Run* v = open();
    until(1.5);
    const eng::Sprite* backdrop = picture(v, "Veh1_Bg.png");
    ASSERT_NE(backdrop, nullptr);
    const eng::Rect area = backdrop->getBoundingBox();
    // The vehicles are drawn through one node that clips them to the backdrop.
    const auto* holder = dynamic_cast<const eng::ClippingNode*>(vehicle(v, 1)->getParent());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getClipRect(), area);
    for (int n = 1; n <= Vehicle_Run::kVehicles; ++n) {
        SCOPED_TRACE(n);
        if (n > 1) tapButton(n);
        // Arrival is 3.7 s after a tap, or 3.6 s after the opening for vehicle 1 (1.5 + 2.6 = 4.1
        // s here). Both waits leave about 0.5 s for typing, less than the longer names need; the
        // polling loop below allows up to 60 * 0.05 = 3 s more.
        wait(n > 1 ? 4.2 : 2.6);  // at rest, its name typed in
        eng::Sprite* body = vehicle(v, n);
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->getPosition(), rest(n));
        eng::Rect drawn = body->getBoundingBox();
        // Part boxes are in the body's coordinates, so they are transformed before being joined to
        // the body's box; wheels can reach below the body.
        for (eng::Sprite* part : parts(body)) drawn = drawn.unionWithRect(eng::transformRect(part->getBoundingBox(), body->getNodeToParentTransform()));
        eng::Label* name = nameLabel(v);
        const int letters = int(name->getString().size()) - (n == 8 ? 1 : 0);  // "Police Car"'s blank
        for (int i = 0; i < 60 && grownLetters(name) < letters; ++i) wait(0.05);
        ASSERT_EQ(grownLetters(name), letters);
        // What is written: the letters' own quads, in the layer.
        eng::Rect written;
        for (int i = 0; i < name->getStringLength(); ++i)
            if (eng::Sprite* letter = name->getLetter(i)) {
                const eng::Rect box = eng::transformRect(letter->getBoundingBox(), name->getNodeToParentTransform());
                // The first box replaces the empty rectangle; a union with it would stretch the
                // result to the origin.
                written = written.size.width > 0 ? written.unionWithRect(box) : box;
            }
        EXPECT_FALSE(written.intersectsRect(drawn)) << name->getString();
        // With upright rectangles, the lower left and upper right corners inside the area mean
        // that all of the writing is inside.
        EXPECT_TRUE(area.containsPoint(written.origin)) << written.origin.y << " under " << area.getMinY();
        EXPECT_TRUE(area.containsPoint(eng::Vec2(written.getMaxX(), written.getMaxY())));
    }
}

// At 1.5 s the first vehicle is still on its way out, so the tap falls in the middle of a drive.
TEST_F(VehicleRun, ChoosingDuringADriveHidesTheOldOneAndDrivesTheNew) {
    Vehicle_Run* v = open();
    until(1.5);  // the buttons have come in
    const double t = now();
    tapButton(8);
    EXPECT_EQ(vehicle(v, 1), nullptr);  // the old one goes at once, mid-drive
    EXPECT_FALSE(find("effect stop-all", t).empty());
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(button(v, 8)->getFileName(), "Common_btn2.png");
    EXPECT_EQ(iconOf(button(v, 8))->getFileName(), "Veh_Btn8_2.png");
    EXPECT_EQ(button(v, 1)->getFileName(), "Common_btn.png");
    EXPECT_EQ(iconOf(button(v, 1))->getFileName(), "Veh_Btn1_1.png");

    eng::Sprite* glow = picture(v, "Veh_Effect.png");
    // The glow rises to 255 in 0.25 s, so after 0.2 s it is near 204, while the new engine sound
    // is not due until 0.3 s.
    wait(0.2);
    EXPECT_GT(glow->getOpacity(), 150);
    EXPECT_TRUE(plays("Veh_Snd_8.mp3").empty());
    // 0.05 s into the new drive, within its 0.2 s standstill, so the body must be exactly at rest.
    waitUntil(t + 0.3 + 0.05);
    eng::Sprite* police = vehicle(v, 8);
    ASSERT_NE(police, nullptr);
    EXPECT_EQ(plays("Veh_Snd_8.mp3").size(), 1u);
    EXPECT_EQ(police->getPosition(), rest(8));
    EXPECT_EQ(picture(v, "Veh8_Bg.png") != nullptr, true);
    // The glow is over after 0.6 s; it must be transparent yet visible, or the next choice would
    // show none.
    waitUntil(t + 0.7);
    EXPECT_EQ(glow->getOpacity(), 0);
    EXPECT_TRUE(glow->isVisible());
    // The first vehicle's drive never comes back to name itself.
    waitUntil(t + 0.3 + 3.4 + 0.1);
    EXPECT_TRUE(plays("Veh1.mp3").empty());
    EXPECT_EQ(plays("Veh8.mp3").size(), 1u);
}

// The second tap comes 0.1 s after the first, before the 0.25 s at which vehicle 8 would be built.
// At t + 1.0 both arrivals would be past, so a leftover one would show.
TEST_F(VehicleRun, AChoiceChangedBeforeItsVehicleCameBringsOnlyTheLastOne) {
    Vehicle_Run* v = open();
    until(1.5);
    const double t = now();
    tapButton(8);
    wait(0.1);
    tapButton(3);
    waitUntil(t + 1.0);
    EXPECT_EQ(vehicle(v, 8), nullptr);
    ASSERT_NE(vehicle(v, 3), nullptr);
    EXPECT_TRUE(plays("Veh_Snd_8.mp3", t).empty());
    EXPECT_EQ(plays("Veh_Snd_3.mp3", t).size(), 1u);
    EXPECT_NE(picture(v, "Veh3_Bg.png"), nullptr);
}

// The blank gets no sprite but still takes its turn in the typing time.
TEST_F(VehicleRun, PoliceCarsBlankIsSkippedAndTheTypingCoversAllTenCharacters) {
    Vehicle_Run* v = open();
    until(4.0);
    tapButton(8);
    wait(0.3 + 3.4 + 0.05);
    eng::Label* label = nameLabel(v);
    ASSERT_EQ(label->getString(), "Police Car");
    EXPECT_EQ(label->getLetter(6), nullptr);  // the blank has no sprite
    // Only the last 0.2 s count, which leaves out the typing of "Tractor" at 3.6 s.
    const auto typing = plays("Type_Sound.mp3", now() - 0.2);
    ASSERT_EQ(typing.size(), 1u);
    wait(0.75);
    EXPECT_EQ(grownLetters(label), 9);
    const double cut = first("effect stop id=" + std::to_string(idOf(typing[0])), timeOf(typing[0]));
    // Ten characters give 0.7 s; counting the nine letters alone would give 0.64 s, outside the
    // tolerance.
    EXPECT_NEAR(cut - timeOf(typing[0]), 0.1 + 0.06 * 10, 0.02);
}

TEST_F(VehicleRun, ATapOnTheStandingVehicleDrivesItAgainButNotWhileItDrives) {
    Vehicle_Run* v = open();
    eng::Sprite* tractor = vehicle(v, 1);
    until(0.5);
    // Taken from the moving body, so the tap really lands on it and is refused for its movement,
    // not for a miss.
    const eng::Vec2 at = tractor->getPosition();
    tap(at.x, at.y);
    EXPECT_TRUE(plays("Btn_tap.mp3").empty());
    EXPECT_EQ(plays("Veh_Snd_1.mp3").size(), 1u);

    until(4.5);
    ASSERT_EQ(tractor->getPosition(), rest(1));
    const double t = now();
    // The same body drives again without being rebuilt, so the tractor pointer stays good to the
    // end of the test.
    tap(rest(1).x, rest(1).y);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(plays("Veh_Snd_1.mp3", t).size(), 1u);
    EXPECT_GT(tractor->getNumberOfRunningActions(), 0);
    // 0.2 s standing and 0.8 s driving bring it to about x = -34; the further 2.6 s pass the 3.4 s
    // at which the drive ends.
    wait(1.0);
    EXPECT_LT(tractor->getPositionX(), rest(1).x - 100);
    wait(2.6);
    EXPECT_EQ(plays("Veh1.mp3", t).size(), 1u);
    EXPECT_EQ(tractor->getPosition(), rest(1));
}

// By 4.5 s the vehicle has stopped and its name is typed, so whatever changes afterwards comes
// from the tap.
TEST_F(VehicleRun, ATapOnEmptySpaceTakesTheSelectedLookAwayOnly) {
    Vehicle_Run* v = open();
    until(4.5);
    const double t = now();
    tap(320, 530);  // between the backdrop's foot and the buttons
    EXPECT_EQ(button(v, 1)->getFileName(), "Common_btn.png");
    EXPECT_EQ(iconOf(button(v, 1))->getFileName(), "Veh_Btn1_1.png");
    EXPECT_EQ(vehicle(v, 1)->getPosition(), rest(1));
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    EXPECT_EQ(nameLabel(v)->getString(), "Tractor");
}

TEST_F(VehicleRun, TouchesWaitForTheFirstDriveAndTheBackButtonStopsTheSound) {
    Vehicle_Run* v = open();
    // Tapped before the first SetVehicle, while touches are still refused; the button must keep
    // its plain picture and make no sound.
    tapButton(5);  // within the first 0.2 s: refused
    EXPECT_TRUE(plays("Btn_tap.mp3").empty());
    EXPECT_EQ(button(v, 5)->getFileName(), "Common_btn.png");

    until(1.0);
    const auto engine = plays("Veh_Snd_1.mp3");
    ASSERT_EQ(engine.size(), 1u);
    const double t = now();
    tap(82.77f, 1032.21f);
    // The stop must name the id of the engine loop, so another sound ending at that moment cannot
    // satisfy the check.
    EXPECT_FALSE(find("effect stop id=" + std::to_string(idOf(engine[0])), t).empty());
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    tap(82.77f, 1032.21f);  // while its pulse runs
    // The count is still one: a second tap during the pulse must not open the dialog again.
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
}

}  // namespace
