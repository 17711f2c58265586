#include <gtest/gtest.h>

#include <algorithm>

#include "shell/start_up_hooks.h"

namespace {

void unset() {}
void given() {}

struct TwoCalls {
    void (*first)();
    void (*second)();
};
constinit TwoCalls gTwoCallsHook{.first = unset, .second = unset};
const HookPoint kHookPoint(gTwoCallsHook, "setTwoCalls");

// A hook counts as handed over only when none of its functions is still the one it started with,
// or null: a hand-over that misses one slot of a struct leaves that call doing nothing, or failing.
TEST(HookPoints, AHookIsHandedOverWhenEveryOneOfItsFunctionsIsReplaced) {
    const struct {
        TwoCalls hook;
        bool handedOver;
    } cases[] = {
        {{.first = unset, .second = unset}, false},
        // One of the two left as it was, or null.
        {{.first = given, .second = unset}, false},
        {{.first = unset, .second = given}, false},
        {{.first = given, .second = nullptr}, false},
        // Both given.
        {{.first = given, .second = given}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hook.first << " " << c.hook.second);
        gTwoCallsHook = c.hook;
        const std::vector<RegisteredHookPoint> points = registeredHookPoints();
        const auto mine = std::find_if(points.begin(), points.end(), [](const RegisteredHookPoint& p) {
            return p.setter == "setTwoCalls";
        });
        ASSERT_NE(mine, points.end());
        EXPECT_TRUE(mine->module.ends_with("tests/shell/start_up_hooks_test.cpp"));
        EXPECT_EQ(mine->handedOver, c.handedOver);
    }
    gTwoCallsHook = {.first = unset, .second = unset};
}

} // namespace
