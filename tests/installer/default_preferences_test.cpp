// The preferences file the installer puts beside the packs stands for a game
// that has never been played: it must hold what the game itself writes for
// its defaults, so that a first start on the device reads the options a
// first start anywhere else gives. Both files are made here by their own
// writers, the installer's host tool and the game's preferences code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "tests/support/fixture_packs.h"

namespace {

std::vector<uint8_t> ReadBytes(const TempFolder& folder, const std::string& name)
{
    const std::string text = folder.Read(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(InstallerFiles, DefaultPreferencesAreTheGamesOwnDefaults)
{
    FixtureData data;
    CPreferencesMgr::SetDefaults();
    ASSERT_TRUE(CPreferencesMgr::Write());
    const std::vector<uint8_t> game = ReadBytes(data.folder(), "zkvprefs.sav");
    ASSERT_FALSE(game.empty()) << "the game wrote no preferences";

    const std::string made = data.folder().File("installer_prefs.sav");
    const std::string command = std::string("'") + THARN_INSTALLER_FILES + "' prefs '" + made + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> installer = ReadBytes(data.folder(), "installer_prefs.sav");

    // Laid side by side, a drifted option shows at its place in the file.
    EXPECT_EQ(installer, game) << "the installer's defaults differ from the game's";
}

}  // namespace
