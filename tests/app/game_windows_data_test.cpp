// The shipped data of the set-up and end-of-game windows: every mission has
// a preview whose province pixels index its provinces, the layouts hold
// every node the windows build, the texts and pictures they name exist, and
// the windows built from them look right (shots). A mission's own texts count
// its lords and name their capitals as the mission sets them up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/image_data.h"
#include "core/image_rows.h"
#include "core/locale_table.h"
#include "core/pack_format.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/map_prefs_wnd.h"
#include "mapdialogs/mini_map.h"
#include "mapdialogs/player_name_wnd.h"
#include "tests/support/windows/shipped_data.h"
#include "ui/keyboard_wnd.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

// Checks the shipped game data against what the set-up, statistics and option windows read from
// it. Mission previews are compared pixel by pixel with each mission's province count, and the
// mission texts are compared with its lords and capitals. Layout paths are resolved in the UI
// tree, and locale keys, pictures, sounds and keyboards are looked up by name. The locale table is
// loaded once into a map by LocaleTexts, and FormatWithOne renders its entries for the wording
// tests. The last test builds the name and map-options windows and checks where their parts land.
class GameWindowsDataTest : public ShippedDataRig {};

TEST_F(GameWindowsDataTest, EveryMissionPreviewIndexesExactlyItsProvinces)
{
    // Without at least one mission the loops below would pass having checked nothing.
    ASSERT_GT(Map::CSrenarionMgr::TotalMissions(), 0);
    for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
        int s = 0, m = 0;
        // A flat index maps to a scenario number s and a mission number m, and the pair gives the
        // mission's folder.
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &s, &m));
        const CStr path = Map::CSrenarionMgr::MissionPath(s, m);
        CGameWorld world;
        // Only the preview is loaded, which is enough to give the province count that bounds the
        // pixel values.
        ASSERT_TRUE(world.LoadPreview(CStr::ConcatChars(path, "/mission"))) << path.Chars();
        ImageData preview;
        ASSERT_TRUE(LoadImage(CStr::ConcatChars(path, "/preview").Chars(), preview)) << path.Chars();
        std::set<int> seen;
        int foreign = 0;
        for (int y = 0; y < preview.Height(); ++y) {
            for (int x = 0; x < preview.Width(); ++x) {
                const uint8_t pixel = ImageHitTest(x, y, preview);
                // The probe answers 0 for province 0 and off the picture alike.
                if (pixel >= 100 || pixel == 0)
                    continue;
                // A value from 1 up to one below ProvinceCount names a province; with 12
                // provinces, 11 is kept and 12 to 99 count as foreign.
                if (pixel < world.ProvinceCount()) {
                    seen.insert(pixel);
                } else {
                    ++foreign;
                }
            }
        }
        EXPECT_EQ(foreign, 0) << path.Chars();
        // Province 0 is skipped above, so the check starts at 1; seen is a set, so a count of 1
        // means the province appears at least once.
        for (int p = 1; p < world.ProvinceCount(); ++p)
            EXPECT_EQ(seen.count(p), 1u) << path.Chars() << " " << p;
        // The set-up and end-of-game windows show these texts, so each mission must ship all four.
        for (const char* text : {"/mission", "/shortdescr", "/victory", "/defeat"})
            EXPECT_TRUE(Exists(CStr::ConcatChars(path, text).Chars(), "txt")) << path.Chars() << text;
    }
}

// A mission's own texts speak of its lords as the mission sets them up: a
// count of lords is how many it has, and a land "from one place to another"
// runs between two of their capitals.
TEST_F(GameWindowsDataTest, AMissionsTextsCountItsLordsAndNameTheirCapitals)
{
    // The position in this list is the count the word stands for, so "three lords" must meet a
    // PlayerCount of 3.
    const std::vector<std::string> counts = {"no", "one", "two", "three", "four", "five", "six", "seven"};
    // Captures the single word before "lords"; words that are not counts are filtered out below.
    const std::regex lords("\\b([A-Za-z]+) lords\\b");
    // Each side is a run of capitalised words, so a phrase like "from North Vale to East March"
    // yields "North Vale" and "East March".
    const std::regex span("\\b[Ff]rom ([A-Z][a-z]+(?: [A-Z][a-z]+)*) to ([A-Z][a-z]+(?: [A-Z][a-z]+)*)");
    // Both totals must end above zero, or the patterns matched nothing and the checks proved
    // nothing.
    int spans = 0, lordCounts = 0;
    for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
        int s = 0, m = 0;
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &s, &m));
        const CStr path = Map::CSrenarionMgr::MissionPath(s, m);
        CGameWorld world;
        ASSERT_TRUE(world.LoadPreview(CStr::ConcatChars(path, "/mission"))) << path.Chars();
        // The capitals' names are read only after the mission texts are loaded.
        ASSERT_TRUE(LoadMissionTexts(world, path)) << path.Chars();
        std::set<std::string> capitals;
        // A set, so two lords sharing a capital give one entry, and lookups below count 0 or 1.
        for (int i = 0; i < world.PlayerCount(); ++i)
            capitals.insert(world.Province(world.Player(i).capital).name.Chars());
        for (const char* name : {"/shortdescr", "/victory", "/defeat", "/authnotes"}) {
            TextLines lines;
            const CStr textPath = CStr::ConcatChars(path, name);
            // A text a mission lacks, such as author notes, is skipped rather than failed.
            if (!CResourceMgr::LoadTextLines(textPath.Chars(), pack_format::kTextType, lines))
                continue;
            std::string text;
            // Lines are joined with spaces so a phrase broken across lines still matches, and the
            // trailing space ends the last word for \b.
            for (const CStr& line : lines.lines)
                text += std::string(line.Chars()) + " ";
            for (std::sregex_iterator i(text.begin(), text.end(), lords), end; i != end; ++i) {
                std::string word = (*i)[1];
                // Folding lets "Two lords" at the start of a sentence match "two".
                for (char& c : word)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const auto at = std::find(counts.begin(), counts.end(), word);
                // A word before "lords" that is not a count, such as "rival", is neither checked
                // nor counted.
                if (at == counts.end())
                    continue;
                ++lordCounts;
                // The distance from the list's start is the count the word names.
                EXPECT_EQ(at - counts.begin(), world.PlayerCount()) << textPath.Chars() << ": " << text;
            }
            for (std::sregex_iterator i(text.begin(), text.end(), span), end; i != end; ++i) {
                ++spans;
                // Both ends of the span must be the capital of some lord in this mission.
                for (int k : {1, 2})
                    EXPECT_EQ(capitals.count((*i)[k]), 1u)
                        << textPath.Chars() << ": " << (*i)[k] << " is no lord's capital in " << text;
            }
        }
    }
    EXPECT_GT(lordCounts, 0);
    EXPECT_GT(spans, 0);
}

TEST_F(GameWindowsDataTest, LayoutsHoldEveryNodeTheWindowsBuild)
{
    // The victory and defeat windows share these statistics nodes, so both entries below take the
    // same list.
    const std::string stats[] = {
        "RtMessage",        "ScrStat",          "BtnExit",         "Page1/RtTurns",   "Page1/RtDifficulty",
        "Page1/RtScore",    "Page1/RtHero",     "Page2/ResTaxes",  "Page2/ResSpent",  "Page2/RtStolen",
        "Page2/RtTheft",    "Page2/ResFinal",   "Page3/ArmyRecr",  "Page3/ArmyJoin",  "Page3/ArmyAssasin",
        "Page3/ArmyFinal",  "Page4/RtTotalNum", "Page4/RtVictNum", "Page4/RtDeftNum", "Page4/RtRetrNum",
        "Page4/ArmyKilled", "Page4/ArmyLost"};
    // Each child is a path relative to its window, joined with "/" to give the full path the tree
    // resolves.
    struct Window {
        std::string path;
        std::vector<std::string> children;
    } windows[] = {
        {"/Map/NewGameWnd",
         {"MiniMap", "LblMission", "RtMissionName", "LblDifficulty", "LblHumans", "LblMPMode", "BtnSelMiss",
          "BtnStart", "BtnMenu", "ScrDiff", "ScrHumans", "ScrMPMode", "SelScenarioWnd"}},
        {"/Map/NewGameWnd/SelScenarioWnd",
         {"FrameRight/RtMission", "FrameRight/RtDifficulty", "FrameRight/RtProvinces", "FrameRight/RtPlayers",
          "FrameRight/MiniMap", "FrameRight/BtnAuthor", "FrameRight/RtDescr", "FrameRight/BtnDescr",
          "FrameLeft/BtnUp", "FrameLeft/BtnDn", "FrameLeft/MissionBtn", "BtnOk", "BtnCancel",
          "MissionDescrWnd"}},
        {"/Main/PickSlotWnd",
         {"RtSlotName", "ImgLine", "RtSlotInfo", "BtnDelete", "ScrSlot", "BtnOk", "BtnCancel"}},
        {"/Main/PlayerNameWnd", {"LblName", "Name", "BtnClear", "Keyboard", "BtnOk", "BtnCancel"}},
        {"/Main/HallOfFameWnd",
         {"ScrDifficulty", "ScrPage", "BtnReturn", "BtnClearResults", "EHorzLine", "EPlrName", "EMapName",
          "EScore", "ETurns", "EBtnDetails"}},
        {"/Map/MapWnd/CustPlrWnd",
         {"MiniMap",
          "LblColor",
          "LblCapital",
          "LblHero",
          "LblHeroName",
          "RtArmyUnits",
          "ScrColor",
          "IcoColor",
          "ScrCapital",
          "RtSkills",
          "Army",
          "BtnArmy1",
          "BtnArmy2",
          "BtnArmy3",
          "BtnArmy4",
          "BtnCustHero",
          "BtnStart",
          "CustSkillsWnd/LblName",
          "CustSkillsWnd/ScrBattle",
          "CustSkillsWnd/ScrBuilder",
          "CustSkillsWnd/ScrStealth",
          "CustSkillsWnd/RtPtLeft",
          "CustSkillsWnd/BtnOk",
          "CustSkillsWnd/BtnCancel"}},
        {"/Map/MapWnd/GameInfoWnd",
         {"RtHeroName", "RtHeroSkills", "RtHeroExp", "RtDifficulty", "RtMission", "BtnFullDescr",
          "RtProvinces", "RtPlayers", "RtTurn", "BtnClose", "MissionInfoWnd"}},
        {"/Map/MapWnd/MapPrefsWnd",
         {"CbQuickBtls", "CbAutoTaxes", "CbConfirms", "CbMovingFlag", "CbReport", "BtnOk", "BtnCancel"}},
        {"/Map/MapWnd/VictoryWnd", {std::begin(stats), std::end(stats)}},
        {"/Map/MapWnd/DefeatWnd", {std::begin(stats), std::end(stats)}},
    };
    // EXPECT rather than ASSERT, so every missing node is reported in one run.
    CUiTree& tree = CUIMgr::Tree();
    for (const Window& window : windows) {
        for (const std::string& child : window.children) {
            const std::string path = window.path + "/" + child;
            EXPECT_TRUE(tree.ResolvePath(path.c_str())) << path;
        }
    }
}

TEST_F(GameWindowsDataTest, TextsAndPicturesTheWindowsNameExist)
{
    // Keys of the locale text, folded (keys match without regard to case).
    TextLines text;
    // Without the locale file the key set would be empty and every lookup below would fail for
    // that reason alone.
    ASSERT_TRUE(CResourceMgr::LoadTextLines("/Locale/locale", pack_format::kTextType, text));
    std::set<std::string> keys;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        // The key is the prefix of the line whose length LocaleKeyLength reports; the rest of the
        // line is not used here.
        std::string key(text.lines[i].Chars(), LocaleKeyLength(text.lines[i].Chars()));
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keys.insert(key);
    }
    // Each expected key is folded the same way before lookup, since the set holds folded keys.
    for (const char* key : {"Average",
                            "Hotseat",
                            "Author",
                            "AuthorNotes",
                            "NewGame",
                            "ResumeGame",
                            "SlotName",
                            "SlotError",
                            "SlotEmpty",
                            "SlotInvalid",
                            "SIMission",
                            "SIDifficulty",
                            "SITurn",
                            "SIHeroName",
                            "SIHeroSkills",
                            "SIPlayers",
                            "OverwriteSlotT",
                            "OverwriteSlotM",
                            "OverwriteDamagedSlotM",
                            "DeleteSlotT",
                            "DeleteSlotM",
                            "NoSavedGamesT",
                            "NoSavedGamesM",
                            "HOFScore",
                            "HOFTurns",
                            "NoHOFEntry",
                            "ResetHighScores",
                            "ResetHighScoresMsg",
                            "HOFDamagedT",
                            "HOFDamagedM",
                            "HOFDamagedStaysM",
                            "HOFDamagedStaysFolderM",
                            "RtStatTurns",
                            "RtStatDiff",
                            "RtStatScore",
                            "RtStatHero",
                            "RtTotalNum",
                            "RtVictNum",
                            "RtDeftNum",
                            "RtRetrNum",
                            "PlrWndTitle",
                            "Error",
                            "Easy",
                            "Normal",
                            "Hard",
                            "Expert"}) {
        std::string folded(key);
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(keys.count(folded), 1u) << key;
    }
    // The colour flags Flag1 to Flag6 must all exist as pictures.
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(Exists(("/Images/Icons/Flag" + std::to_string(i)).c_str(), "img")) << i;
    EXPECT_TRUE(Exists("/Images/Map/MapMiniCapital", "img"));
    EXPECT_TRUE(Exists("/Images/Map/MapMiniCastle", "img"));
    EXPECT_TRUE(Exists("/Locale/Keyboards/english", "kbd"));
    EXPECT_TRUE(Exists("/Sounds/game_victory", "wav"));
    EXPECT_TRUE(Exists("/Sounds/game_lose", "wav"));
    // The button pictures the windows name, each looked up under /Images/Btn.
    for (const char* picture : {"awok", "awcancel", "awup", "awdown", "awback", "awclear", "awdelete",
                                "awinfo", "awdescr", "awauthor", "awhero", "awmap"})
        EXPECT_TRUE(Exists((std::string("/Images/Btn/") + picture).c_str(), "img")) << picture;
}

// The locale texts by key (keys as written).
std::map<std::string, std::string> LocaleTexts()
{
    std::map<std::string, std::string> texts;
    TextLines text;
    // On a failed load the map comes back empty, which the callers' size and count assertions then
    // catch.
    if (!CResourceMgr::LoadTextLines("/Locale/locale", pack_format::kTextType, text))
        return texts;
    for (const CStr& line : text.lines) {
        const std::string whole(line.Chars());
        const size_t equals = whole.find('=');
        // A line starting with "//" is a comment and a line without "=" holds no text; rfind at 0
        // tests for the prefix.
        if (whole.rfind("//", 0) != 0 && equals != std::string::npos)
            texts.emplace(whole.substr(0, LocaleKeyLength(line.Chars())), whole.substr(equals + 1));
    }
    return texts;
}

// Formats a text as the windows do, with 1 for every number and a name for
// every "%s".
std::string FormatWithOne(const std::string& format)
{
    std::vector<FormatArg> args;
    // Stopping one short of the end keeps format[j] in range for the first look after a "%".
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        // "%%" is a literal percent sign, so it takes no argument and both characters are stepped
        // over.
        if (format[j] == '%') {
            i = j;
            continue;
        }
        // Skips flags, width, precision and length letters to reach the conversion letter; for
        // "%-3ld" j stops on "d".
        while (j < format.size() && std::strchr("-+ #0123456789.lhLqjzt", format[j]) != nullptr)
            ++j;
        // A "%" whose modifiers run to the end of the text has no conversion letter and gets no
        // argument.
        if (j < format.size())
            args.push_back(format[j] == 's' ? FormatArg("Osric") : FormatArg(1));
        i = j;
    }
    CStr out;
    // The arguments are given in the order their conversions appear, with their count, so the text
    // renders as a window would fill it.
    out.FormatArgs(format.c_str(), args.data(), static_cast<int32_t>(args.size()));
    return out.Chars();
}

TEST_F(GameWindowsDataTest, ACountOfOneReadsInTheSingular)
{
    const std::map<std::string, std::string> texts = LocaleTexts();
    // A near-empty table would let the test pass without checking real texts.
    ASSERT_GT(texts.size(), 100u);
    // "1 turns", "1 units": a one before a word in the plural.
    const std::regex plural("(^|[^0-9.])1 [a-z]+s\\b");
    for (const auto& [key, text] : texts) {
        // Every entry is rendered, so a plural noun after any number conversion is caught.
        const std::string shown = FormatWithOne(text);
        EXPECT_FALSE(std::regex_search(shown, plural)) << key << ": " << shown;
    }
}

TEST_F(GameWindowsDataTest, TheTurnNoticeSaysWhoseTurnItIs)
{
    const std::map<std::string, std::string> texts = LocaleTexts();
    // Both notices take the same arguments in the same order, so one call shape checks both.
    for (const char* key : {"PlrTurnM", "PlrInvFinishM"}) {
        ASSERT_EQ(texts.count(key), 1u) << key;
        CStr shown;
        // Flag number 5 (shown nowhere), the name, battle, builder, stealth, turn.
        shown.Format(texts.at(key).c_str(), 5, "Lord Edric", 3, 2, 1, 7);
        const std::string s = shown.Chars();
        // rfind with position 0 is a test for the prefix: the text must begin with the lord's
        // name.
        EXPECT_EQ(s.rfind("Lord Edric", 0), 0u) << key << ": " << s;
        // The flag number is passed but must not be shown, so no "5" may appear.
        EXPECT_EQ(s.find('5'), std::string::npos) << key << ": " << s;
        EXPECT_NE(s.find("Battle 3, builder 2, stealth 1"), std::string::npos) << key << ": " << s;
        // The turn number, 7, must appear somewhere in the text.
        EXPECT_NE(s.find('7'), std::string::npos) << key << ": " << s;
    }
}

// No control sets the taxes (the taxes window answers a request nothing
// posts), so How to Play must not advise on them.
TEST_F(GameWindowsDataTest, HowToPlayAdvisesNothingTheGameDoesNotOffer)
{
    TextLines help;
    // A missing or empty help text would pass the loop below without checking anything.
    ASSERT_TRUE(CResourceMgr::LoadTextLines("/Texts/introhelp", pack_format::kTextType, help));
    ASSERT_FALSE(help.lines.empty());
    for (const CStr& line : help.lines) {
        std::string folded(line.Chars());
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Searching for "tax" in the folded text also catches "taxes" and "Taxation".
        EXPECT_EQ(folded.find("tax"), std::string::npos) << line.Chars();
    }
}

// The robbery sends raiders: its windows, its notice and the turn report
// call them so, on both sides of it, and never by another name.
TEST_F(GameWindowsDataTest, TheRobberyNamesItsRaidersAlikeEverywhere)
{
    const std::map<std::string, std::string> texts = LocaleTexts();
    // Each text is paired with where it came from, so a failure names its key or the report's
    // help.
    std::vector<std::pair<std::string, std::string>> said;
    for (const char* key :
         {"NERRobbery", "CovertRaiders", "RobberyEmptyM", "RobberyFailureM", "RobberySuccessM",
          "HintRobberyChance", "RepRobbery", "RepTheft", "TheftMsg", "STTheft"}) {
        ASSERT_EQ(texts.count(key), 1u) << key;
        said.emplace_back(key, texts.at(key));
    }
    TextLines report;
    ASSERT_TRUE(CResourceMgr::LoadTextLines("/Texts/Help/report", pack_format::kTextType, report));
    ASSERT_FALSE(report.lines.empty());
    // Every line of the report's help is checked, labelled as one source.
    for (const CStr& line : report.lines)
        said.emplace_back("the report's help", line.Chars());
    for (auto& [where, text] : said) {
        std::string folded = text;
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "thie" catches "thief", "thieves" and "thieving" in any case.
        EXPECT_EQ(folded.find("thie"), std::string::npos) << where << ": " << text;
    }
    // These four must name the raiders; "aiders" matches "Raiders" and "raiders" alike.
    for (const char* key : {"RepRobbery", "RepTheft", "TheftMsg", "STTheft"})
        EXPECT_NE(texts.at(key).find("aiders"), std::string::npos) << key << ": " << texts.at(key);
}

TEST_F(GameWindowsDataTest, TheNameAndMapOptionWindowsLookRight)
{
    // Built from the shipped layout with no parent window.
    CPlayerNameWnd names(nullptr, CStr("/Main/PlayerNameWnd"));
    PlayerRecord player;
    player.name = CStr("Lord Edric");
    names.Setup(player);
    names.Show(true, true);
    // Row 0 must hold more than five keys, which shows the keyboard's layout was loaded.
    EXPECT_GT(names.Keyboard()->KeyCount(0), 5) << "the keyboard has its layout";
    // The space bar sits in the keyboard's last row, inside the keyboard.
    const PackedRect space = names.Keyboard()->SpaceButton()->GetNode()->screenRect;
    const PackedRect panel = names.Keyboard()->Panel()->Window()->GetNode()->screenRect;
    // Only the vertical edges are compared: the space bar must lie between the panel's top and
    // bottom.
    EXPECT_TRUE(space.Top() >= panel.Top() && space.Bottom() <= panel.Bottom());
    // The name window is hidden before the options window is built.
    names.Show(false, false);
    CMapPrefsWnd prefs(nullptr, CStr("/Map/MapWnd/MapPrefsWnd"));
    // The options window's children are walked from the first child through their siblings before
    // the window is shown.
    for (CWindow* child = prefs.GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        const PackedRect c = child->WindowRect();
        EXPECT_TRUE(c.Right() < prefs.ClientRect().Right() + prefs.ClientRect().Left() + 1) << c.Right();
    }
    prefs.Show(true, true);
    const PackedRect& r = prefs.WindowRect();
    EXPECT_TRUE(r.Left() >= 0 && r.Top() >= 0 && r.Right() < 240 && r.Bottom() < 320);
}

}  // namespace
}  // namespace game_windows_test
