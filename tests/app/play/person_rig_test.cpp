// The person's rig after the program's end: a step, tap, key or look then
// fails the test, since on a screen nobody draws any check that something is
// not shown would pass; and an end the test never took note of fails it too.
// The program ends here as a person ends it, with the title's Exit.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/platform.h"
#include "tests/app/play/person_rig.h"

namespace play_test {
namespace {

using PersonRigTest = PersonRig;

TEST_P(PersonRigTest, EveryActionAndLookAfterTheEndFailsTheTest)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Exit")) << Describe();
    ASSERT_TRUE(Tap("/Main/MainMenu/Exit"));
    ASSERT_TRUE(UntilEnded(kWindowFrames)) << "the title's Exit leaves the program\n" << Describe();

    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a step", [&] { Step(); }},
        {"frames", [&] { Frames(3); }},
        {"a wait for a window", [&] { WaitFor("/Main/MainMenu/Map", 5); }},
        {"a tap on a window", [&] { Tap("/Main/MainMenu/Map"); }},
        {"a tap on a point", [&] { TapAt(10, 10); }},
        {"a key", [&] { Key(VK_UP); }},
        {"a device message", [&] { Send(WM_MOUSEMOVE, 0, MakePointParam(5, 5)); }},
        {"typing", [&] { Type("F"); }},
        {"a look", [&] { Look("after_the_end"); }},
        {"a shot", [&] { Shot("after_the_end"); }},
        {"a check that a window is not shown", [&] { EXPECT_FALSE(Shown("/Main/MainMenu/Map")); }},
        {"a look into a window", [&] { FindIn(nullptr, "Map"); }},
        {"a message answered", [&] { AnswerMessage(); }},
        {"a reading", [&] { Read(nullptr); }},
        {"a look aside", [&] { Aside([] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NONFATAL_FAILURE(c.act(), "after the program ended");
    }
    // Telling what is on the screen, for a failure's message, is no look.
    EXPECT_EQ(Describe(), "(the program has ended)\n");
}

TEST_P(PersonRigTest, AnEndTheTestNeverTookNoteOfFailsIt)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Exit")) << Describe();
    // The tap ends the program within its own frames, without a word: the
    // test has not asked.
    ASSERT_TRUE(Tap("/Main/MainMenu/Exit"));
    ASSERT_EQ(Describe(), "(the program has ended)\n");
    EXPECT_NONFATAL_FAILURE(ExpectEndNoted(), "went on as if it still ran");
    EXPECT_FALSE(Running());
    ExpectEndNoted();
}

INSTANTIATE_TEST_SUITE_P(Screens, PersonRigTest, ::testing::Values(kSizes[0]), SizeName);

}  // namespace
}  // namespace play_test
