// RefPtr: a member that owns a Ref holds one reference, no more and no less.
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Ref.h"

using namespace eng;

namespace {

class Counted : public Ref {
public:
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }

private:
    int* _deaths;
};

TEST(CoreRef, RefPtrRetainsOnAssignAndReleasesOnResetAndDestruction) {
    int deaths = 0;
    Counted* a = new Counted(&deaths);  // count 1: ours
    {
        RefPtr<Counted> p;
        p = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        RefPtr<Counted> copy = p;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        RefPtr<Counted> moved = std::move(copy);
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_EQ(copy.get(), nullptr);
        moved.reset();
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(deaths, 1);
}

TEST(CoreRef, ReassigningKeepsTheObjectItAloneHolds) {
    int deaths = 0;
    RefPtr<Counted> p;
    {
        Counted* a = new Counted(&deaths);
        p = a;
        a->release();  // now only p holds it
    }
    p = p.get();  // retain before release: still alive
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(p->getReferenceCount(), 1u);
    Counted* b = new Counted(&deaths);
    p = b;  // the old one goes
    EXPECT_EQ(deaths, 1);
    b->release();
    p = nullptr;
    EXPECT_EQ(deaths, 2);
}

}  // namespace
