// The hand-over of the hooks leaves none as the lower module made it. The hook points are registered
// by the lower modules themselves (shell/start_up_hooks.h), not by the hand-over, and this program
// links every module of the game: a hand-over left out keeps its point at its default and is named
// here.
#include <gtest/gtest.h>

#include <string>

#include "game/hook_hand_over.h"
#include "shell/start_up_hooks.h"

namespace {

TEST(HookHandOver, EveryHookPointOfTheGameIsHandedOver) {
    handOverHooks();
    const std::vector<RegisteredHookPoint> points = registeredHookPoints();
    // The lower floors' hooks (the map geometry's painter, the story's calls, the weapon sheets …)
    // are all in this program: an empty walk would prove nothing.
    EXPECT_GE(points.size(), 10u);
    for (const RegisteredHookPoint& point : points)
        EXPECT_TRUE(point.handedOver)
            << std::string(point.module) << ": " << point.setter
            << " is not called by handOverHooks, or not with a function of every slot";
}

} // namespace
