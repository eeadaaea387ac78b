// Options set on a disk that takes nothing: the person unticks Sounds in the
// title's Game Options and confirms them. He is told that they cannot be
// saved, and that they hold until the program closes; with room again by
// then, the close keeps them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "tests/app/play/person_rig.h"
#include "ui/button.h"

namespace play_test {
namespace {

using KeptOptionsTest = PersonRig;

TEST_P(KeptOptionsTest, OptionsTheDiskCannotTakeAreTold)
{
    struct Case {
        const char* what;
        bool roomAtTheClose;  // space was freed before the program closed
        bool soundsAfter;     // the Sounds box at the next start
    };
    const Case cases[] = {
        {"the disk stays full", false, true},
        {"space freed before the close", true, false},
    };
    const std::filesystem::path prefs = DataFolder() / "zkvprefs.sav";
    auto fileNow = [&] {
        std::ifstream in(prefs, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    auto soundsBox = [&] { return dynamic_cast<CButton*>(Find("/Map/MapWnd/GamePrefsWnd/CbSounds")); };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(prefs);
        ASSERT_TRUE(first ? StartProgram() : StartAgain());
        first = false;
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Preferences")) << Describe();
        const std::string before = fileNow();
        HeadlessBackend* device = ActiveHeadlessPlatform();
        ASSERT_NE(device, nullptr);
        device->RefuseFileWrites(true);

        ASSERT_TRUE(Tap("/Main/MainMenu/Preferences"));
        ASSERT_TRUE(WaitFor("/Map/MapWnd/GamePrefsWnd/BtnOk")) << Describe();
        ASSERT_NE(soundsBox(), nullptr) << Describe();
        ASSERT_TRUE(soundsBox()->IsChecked());
        TapOn(soundsBox());
        ASSERT_FALSE(soundsBox()->IsChecked());
        ASSERT_TRUE(Tap("/Map/MapWnd/GamePrefsWnd/BtnOk"));
        ASSERT_TRUE(Until([&] { return FindKind("CMessageWnd") != nullptr; }, kWindowFrames))
            << "the person is told\n"
            << Describe();
        Look("options_not_saved");
        std::string told;
        for (const std::string& line : Read(FindKind("CMessageWnd")))
            told += line + " ";
        EXPECT_NE(told.find("Not saved"), std::string::npos) << told;
        EXPECT_NE(told.find("options could not be saved"), std::string::npos) << told;
        EXPECT_NE(told.find("disk may be full"), std::string::npos) << told;
        ASSERT_TRUE(AnswerMessage());
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Exit")) << "the options window closed after the answer\n"
                                                    << Describe();
        EXPECT_EQ(fileNow(), before) << "the disk took nothing";

        device->RefuseFileWrites(!c.roomAtTheClose);
        ASSERT_TRUE(Tap("/Main/MainMenu/Exit"));
        // The device went with the program; the next start's disk has room.
        ASSERT_TRUE(UntilEnded(kWindowFrames)) << Describe();

        ASSERT_TRUE(StartAgain());
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Preferences")) << Describe();
        ASSERT_TRUE(Tap("/Main/MainMenu/Preferences"));
        ASSERT_TRUE(WaitFor("/Map/MapWnd/GamePrefsWnd/BtnOk")) << Describe();
        ASSERT_NE(soundsBox(), nullptr);
        EXPECT_EQ(soundsBox()->IsChecked(), c.soundsAfter);
        ASSERT_TRUE(Tap("/Map/MapWnd/GamePrefsWnd/BtnCancel"));
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Exit")) << Describe();
        ASSERT_TRUE(Tap("/Main/MainMenu/Exit"));
        ASSERT_TRUE(UntilEnded(kWindowFrames)) << Describe();
    }
    EXPECT_EQ(Describe(TextFaults()), "");
}

// Each screen upright and at a quarter turn.
const ScreenSize kScreens[] = {
    {240, 320, "240x320", 0}, {240, 320, "240x320", 1}, {480, 640, "480x640", 0}, {480, 640, "480x640", 1}};
INSTANTIATE_TEST_SUITE_P(Screens, KeptOptionsTest, ::testing::ValuesIn(kScreens), SizeName);

}  // namespace
}  // namespace play_test
