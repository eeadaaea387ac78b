// A whole game played through the screens by a person with taps and keys:
// a new game on the smallest mission, recruits, the domains, a trade at the
// market, a building in the castle, a transfer between army and garrison,
// scouting, an attack fought by hand on the battle screen, saving, quitting
// and resuming, then turn after turn with the computer's invasions met in
// the quick battle box until the enemy's capital is scouted weak and taken:
// the victory with its statistics, the name for the hall of fame and the
// entry's details. Another game is played on, turn after turn, until the
// computer ends it. Then the windows of the menus that game does not pass
// through, the battle trainer from its set-up to a training battle, and a
// hot seat of two people who each beat off the other's attack. At
// each step the test checks what the person sees: the window that opened,
// the treasury, and every text drawn (inside its window and the screen, no
// locale key or format left, legible on what it stands on).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battlescreen/battle_field_view.h"
#include "battlescreen/map_battle_wnd.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "tests/app/play/covered_windows.h"
#include "tests/app/play/person_rig.h"
#include "tools/pack/pack_compiler.h"
#include "tools/pack/pack_writer.h"
#include "ui/button.h"
#include "ui/composite_wnd.h"
#include "ui/help_mgr.h"
#include "ui/message_wnd.h"
#include "ui/res_wnd.h"
#include "ui/screen_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/text_element.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

namespace play_test {
namespace {

// The computer's turns with their battles take longer.
constexpr int kGameComputerFrames = 20000;
// A whole game to its end, turn after turn.
constexpr int kGameFrames = 200000;
constexpr int kTurnsToWin = 100;
// Two taps on one spot within half a second are a double tap.
constexpr int kPastDoubleTap = 12;

class WholeGameTest : public PersonRig {
protected:
    // The amounts the treasury of the top panel shows, as a person reads them.
    std::string Treasury() { return Amounts(Find("TopPanel/ResTreasury")); }
    // The amounts a resource window shows, as a person reads them.
    static std::string Amounts(CWindow* window)
    {
        auto* res = dynamic_cast<CResWnd*>(window);
        if (res == nullptr)
            return "(no treasury shown)";
        std::string text;
        for (int32_t i = 0; i < res->ItemCount(); ++i)
            text += std::string(i ? " " : "") + res->Amount(i)->Text().Chars();
        return text;
    }
    bool WaitForKind(const std::string& kind, int frames = kWindowFrames)
    {
        return Until([&] { return FindKind(kind) != nullptr; }, frames);
    }
    void TapMore(const std::string& scroller)
    {
        CWindow* more = ScrollerEnd(Find(scroller), true);
        ASSERT_NE(more, nullptr) << scroller << "\n" << Describe();
        TapOn(more);
    }
    // Answers the frontmost message as a person who goes on would: its
    // first button (OK, Yes), or a tap on a notice without buttons. False
    // when no message is shown.
    bool Answer()
    {
        if (Shown("/Map/MapWnd/ReportWnd/BtnOk") && m_looked.insert("ReportWnd").second)
            Look("turn_report");
        if (Tap("/Map/MapWnd/ReportWnd/BtnOk"))
            return true;
        // The computer's invasions, whenever they come, are fought in the
        // quick battle box.
        if (Shown("/Map/MapWnd/MapBtlDefendWnd/BtnOk")) {
            ++m_defences;
            m_fightAt = ProvinceNamedIn(TextOf("/Map/MapWnd/MapBtlDefendWnd/RtProvince"));
            m_attacking = false;
            return AnswerBattle(true);
        }
        if (CWindow* results = Find("/Map/MapWnd/BattleResultsWnd")) {
            Look("battle_results");
            if (m_attacking)
                ExpectWhatTheSiegeLeft("the battle's results");
            // Where the lord's army stands after the battle: in the province
            // it took, or back home from a lost battle it fought in.
            const bool won = std::string(results->Text().Chars()).rfind("Victory", 0) == 0;
            // The caption, and the line that tells a retreat when it shows.
            m_results.push_back(std::string(results->Text().Chars()) +
                                (Shown("/Map/MapWnd/BattleResultsWnd/LblRetreat")
                                     ? ": " + TextOf("/Map/MapWnd/BattleResultsWnd/LblRetreat")
                                     : std::string()));
            if (m_attacking && won)
                m_armyAt = m_fightAt;
            else if (!won && (m_attacking || m_fightAt == m_armyAt))
                m_armyAt = kCapital;
            m_fightAt.clear();
            m_attacking = false;
            // A tap anywhere closes it: on the line of a retreat where it
            // shows, as on the rest of the window.
            if (CWindow* line = Find("/Map/MapWnd/BattleResultsWnd/LblRetreat")) {
                TapOn(line);
                EXPECT_FALSE(Shown("/Map/MapWnd/BattleResultsWnd")) << "a tap on its line left it open";
                return true;
            }
            TapOn(results);
            return true;
        }
        // What the game offers on its own as turns go by: the lord's new
        // level, a random event, volunteers, a shortfall. Accepted where it
        // can be, else let go.
        for (const char* offer : {"SkillsWnd", "RandomEventWnd", "VolunteersWnd", "NERWnd",
                                  "RobberySuccessWnd", "RobberyEmptyWnd", "RobberyFailureWnd"}) {
            // The covert notices carry no layout path of the map's: they
            // are known by their class.
            CWindow* window = Find(std::string("/Map/MapWnd/") + offer);
            if (window == nullptr)
                window = FindKind(std::string("C") + offer);
            if (window == nullptr)
                continue;
            if (m_looked.insert(offer).second)
                Look(offer);
            for (const char* button : {"BtnOk", "BtnYes", "BtnCancel", "BtnNo"})
                if (CWindow* b = FindIn(window, button); b != nullptr && b->IsEnabled()) {
                    TapOn(b);
                    return true;
                }
            TapOn(window);
            return true;
        }
        if (!m_siegeLeftShown.empty())
            if (CWindow* notice = FindKind("CMessageWnd"))
                for (const std::string& line : Read(notice))
                    if (line == "The province had no defenders. It is yours.") {
                        Look("taken_without_a_fight");
                        ExpectWhatTheSiegeLeft("the notice of a province taken without a fight");
                    }
        return AnswerMessage();
    }
    // The gold and metal the last siege window said the trebuchet leaves,
    // as the person read them there; empty when no siege is under way.
    std::pair<int, int> m_siegeLeft;
    std::string m_siegeLeftShown;
    // The top bar, once the attack a siege was paid for is fought or found
    // empty, shows the treasury the payment left, whatever covers the map.
    void ExpectWhatTheSiegeLeft(const std::string& where)
    {
        if (m_siegeLeftShown.empty())
            return;
        EXPECT_EQ(GoldAndMetal(), m_siegeLeft)
            << "the top bar at " << where << " shows " << Treasury() << " where the siege window said "
            << m_siegeLeftShown << " is left";
        m_siegeLeftShown.clear();
        m_siegePaidAt = where;
        ++m_siegesPaid;
    }
    int m_siegesPaid = 0;
    std::string m_siegePaidAt;
    // Where on the map a province lies, found as a person would: tapping
    // over the map and reading the name the panel shows.
    PackedPoint ProvincePoint(const std::string& name)
    {
        if (GameOver())
            return UndefinedPoint;
        // With the whole map in view a tap near its edge does not scroll it.
        const PackedRect r = WholeMapInView();
        if (!r.IsDefined())
            return UndefinedPoint;
        // A point found before is tapped again: the map may have scrolled
        // since, or its room changed with the panels below it.
        if (r == m_provincesIn && m_provinces.count(name) != 0) {
            const PackedPoint p = m_provinces[name];
            TapAt(p.X(), p.Y());
            // Past the double tap's half second: the tap stays a single one.
            Frames(kPastDoubleTap);
            if (TextOf("ProvinceDetails/RtProvince") == name)
                return p;
        }
        m_provinces.clear();
        m_provincesIn = r;
        const std::vector<PackedPoint> grid = MapTapGrid(r);
        // A tap on a border leaves the province tapped before in the panel:
        // only what the map reads the same way forth and back counts.
        std::vector<std::string> forth, back(grid.size());
        // The game may end while the person looks: the taps stop with it.
        for (const PackedPoint& p : grid) {
            if (GameOver())
                return UndefinedPoint;
            TapAt(p.X(), p.Y());
            Frames(8);
            forth.push_back(TextOf("ProvinceDetails/RtProvince"));
        }
        Frames(kPastDoubleTap);
        for (size_t i = grid.size(); i-- > 0;) {
            if (GameOver())
                return UndefinedPoint;
            TapAt(grid[i].X(), grid[i].Y());
            Frames(8);
            back[i] = TextOf("ProvinceDetails/RtProvince");
        }
        std::map<std::string, std::vector<PackedPoint>> seen;
        for (size_t i = 0; i < grid.size(); ++i)
            if (forth[i] == back[i])
                seen[forth[i]].push_back(grid[i]);
        // The point of a province most in its middle: the nearest to all the others.
        for (const auto& [province, points] : seen) {
            long best = -1;
            for (const PackedPoint& p : points) {
                long sum = 0;
                for (const PackedPoint& q : points)
                    sum += std::abs(p.X() - q.X()) + std::abs(p.Y() - q.Y());
                if (best < 0 || sum < best) {
                    best = sum;
                    m_provinces[province] = p;
                }
            }
        }
        return m_provinces.count(name) ? m_provinces[name] : UndefinedPoint;
    }
    // A province's default action: move there, attack it.
    // False when the province is not on the map as it is shown.
    bool DoubleTapProvince(const std::string& name)
    {
        const PackedPoint p = ProvincePoint(name);
        if (!p.IsDefined())
            return false;
        TapAt(p.X(), p.Y());
        TapAt(p.X(), p.Y());
        Frames(10);
        return true;
    }
    // The game's end is on the screen.
    bool GameOver() const { return Shown("/Map/MapWnd/DefeatWnd") || Shown("/Map/MapWnd/VictoryWnd"); }
    int m_defences = 0;
    // What the person remembers of his army: where it stands, and where it
    // fights the battle under way.
    static constexpr const char* kCapital = "Greenbank";
    static constexpr const char* kEnemyCapital = "Lowfield";
    // What the treasury keeps when the person recruits: the trebuchet's price.
    static constexpr int kSiegeGold = 60, kSiegeMetal = 20;
    std::string m_armyAt = kCapital, m_fightAt;
    bool m_attacking = false;
    // What each battle's results window said, in order.
    std::vector<std::string> m_results;
    // The province a text names, of those the person has found on the map.
    std::string ProvinceNamedIn(const std::string& text) const
    {
        for (const auto& [name, point] : m_provinces)
            if (!name.empty() && text.find(name) != std::string::npos)
                return name;
        return std::string();
    }
    // Attacks a province with the quick battle when the question comes;
    // false when none came (the army moved there, or could not).
    bool AttackQuickly(const std::string& name)
    {
        if (!Shown("/Map/MapWnd/MapBtlAttackWnd/BtnOk"))
            return false;
        m_fightAt = name;
        m_attacking = true;
        return AnswerBattle(true);
    }
    std::set<std::string> m_looked;
    std::map<std::string, PackedPoint> m_provinces;
    PackedRect m_provincesIn = UndefinedRect;

    // Answers a battle question (attack or defence): fights, quickly when asked.
    bool AnswerBattle(bool quick)
    {
        for (const char* question : {"MapBtlDefendWnd", "MapBtlAttackWnd"}) {
            const std::string path = std::string("/Map/MapWnd/") + question;
            if (!Shown(path + "/BtnOk"))
                continue;
            auto* box = dynamic_cast<CButton*>(Find(path + "/CbQuick"));
            if (box != nullptr && box->IsChecked() != quick)
                TapOn(box);
            Look(quick ? "battle_question_quick" : "battle_question");
            Tap(path + "/BtnOk");
            return true;
        }
        return false;
    }
    // Taps messages, notices and reports away until the map's own panel is
    // back and nothing more comes for a while.
    bool BackOnTheMap(int frames, const std::string& mapControl = "/Map/MapWnd/MapTopPanel/BtnTurn")
    {
        for (int settled = 0; settled < 2; ++settled) {
            if (!MapOnly(frames, mapControl))
                return false;
            Frames(20);
        }
        return MapOnly(frames, mapControl);
    }
    // The treasury's gold and metal as the top panel shows them.
    std::pair<int, int> GoldAndMetal()
    {
        int gold = 0, metal = 0;
        std::sscanf(Treasury().c_str(), "%d %d", &gold, &metal);
        return {gold, metal};
    }
    // Recruits in the capital, every kind as many as the treasury pays for
    // while the amounts kept back stay in it.
    void RecruitKeeping(int gold, int metal)
    {
        if (!Tap("/Map/MapWnd/MapTopPanel/BtnRecruit") || !WaitFor("/Map/MapWnd/RecruitActionPanel/BtnApply"))
            return;
        for (int kind = 5; kind >= 1; --kind) {
            if (!Tap("RecruitActionPanel/BtnSquad" + std::to_string(kind)))
                continue;
            Frames(2);
            for (int n = 0; n < 200; ++n) {
                const std::string before = Treasury();
                TapMore("RecruitActionPanel/ScrRecruit");
                Frames(1);
                const auto [g, m] = GoldAndMetal();
                if (g < gold || m < metal) {
                    TapLess("RecruitActionPanel/ScrRecruit");
                    Frames(1);
                    break;
                }
                if (Treasury() == before)
                    break;
            }
        }
        Tap("RecruitActionPanel/BtnApply");
        WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn");
    }
    void TapLess(const std::string& scroller)
    {
        if (CWindow* less = ScrollerEnd(Find(scroller), false))
            TapOn(less);
    }
    // Every squad of the garrison where the army stands into the army.
    void GarrisonIntoArmy()
    {
        if (!Tap("MapCampArmy/BtnAction"))
            return;
        // With nobody in the army or the garrison the game says there is
        // nothing to transfer; the notice is closed.
        if (!WaitFor("/Map/MapWnd/TransferWnd", 20)) {
            Answer();
            return;
        }
        for (int kind = 1; Find("TransferWnd/ScrTransfer" + std::to_string(kind)) != nullptr; ++kind)
            for (int n = 0; n < 300; ++n)
                TapLess("TransferWnd/ScrTransfer" + std::to_string(kind));
        Tap("TransferWnd/BtnOk");
        WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn");
    }
    // The heads an army list of a window shows: its counts summed.
    long Heads(CWindow* window, const std::string& list)
    {
        long heads = 0;
        for (const std::string& text : Read(FindIn(window, list)))
            if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])))
                heads += std::atol(text.c_str());
        return heads;
    }
    // Sends scouts into a province. The heads of its guards as the scouts
    // saw them; kNotSeen when they were driven off or not sent, kNoScouts
    // when the province cannot be scouted from ours.
    static constexpr long kNotSeen = -1, kNoScouts = -2;
    long ScoutProvince(const std::string& name, int keepGold)
    {
        const PackedPoint p = ProvincePoint(name);
        if (!p.IsDefined())
            return kNotSeen;
        TapAt(p.X(), p.Y());
        Frames(10);
        if (!Shown("ArmyDetails/BtnRecruit"))
            Tap("ProvinceDetails/BtnProvArmy");
        long guards = kNoScouts;
        if (Tap("ArmyDetails/BtnRecruit") && WaitForKind("CScoutWnd", 40))
            guards = kNotSeen;
        // Scouts driven off may be sent again, while the gold lasts.
        while (CWindow* scouting = FindKind("CScoutWnd")) {
            if (GoldAndMetal().first < keepGold + 40) {
                TapIn(scouting, "BtnCancel");
                break;
            }
            TapIn(scouting, "BtnOk");
            CWindow* news = nullptr;
            Until(
                [&] {
                    news = FindKind("CScoutSuccessWnd") != nullptr ? FindKind("CScoutSuccessWnd")
                                                                   : FindKind("CScoutFailureWnd");
                    return news != nullptr;
                },
                kWindowFrames);
            if (news == nullptr)
                break;
            if (news == FindKind("CScoutSuccessWnd"))
                guards = Heads(news, "GuardianArmy");
            TapOn(news);
            Frames(10);
        }
        // The province's troops folded away again: the map has its whole room.
        BackOnTheMap(kWindowFrames);
        if (Shown("MapInfoPanel/ArmyDetails"))
            Tap("ProvinceDetails/BtnProvArmy");
        Frames(5);
        BackOnTheMap(kWindowFrames);
        return guards;
    }
    // The game played on, turn after turn, to its end, as a person who
    // means to win: the army waits at home in the castle and gathers the
    // recruits, spending all but the trebuchet's price; once it is big
    // enough to leave the castle, it marches on the enemy's capital,
    // taking back the provinces on the road, and strikes wherever it has
    // three times the guards the battle question shows (none where they
    // were not scouted). The enemy's capital is scouted first when the
    // treasury pays the scouts, and the march waits while they find it too
    // strong. The computer's invasions are met in the quick battle box.
    // False when the game has not ended after the turns given.
    bool PlayOnToTheEnd(int turns)
    {
        // The enemy's field army, which the attack question does not count,
        // can take a castle an army lost in the field leaves bare: the army
        // marches from eighty heads (the first mission's income raises about
        // two a turn, and the invasions it meets at home thin it before it
        // reaches a hundred) and attacks with three times the guards it
        // knows of: with a trebuchet, enough for a capital whose towers one
        // hit silences. Keeping more gold than the trebuchet's price leaves
        // the castle to an early invasion.
        constexpr long kOdds = 3, kMarchHeads = 80;
        for (int turn = 0; turn < turns; ++turn) {
            // The person's turn: the hourglass answers and nothing covers the map.
            const bool ours = Until(
                [&] {
                    if (GameOver() || Answer())
                        return GameOver();
                    CWindow* end = Find("/Map/MapWnd/MapTopPanel/BtnTurn");
                    return end != nullptr && end->IsEnabled();
                },
                kGameComputerFrames);
            if (GameOver())
                return true;
            if (!ours)
                return false;
            BackOnTheMap(kWindowFrames);
            // A siege the capital held leaves its walls down further than a
            // turn mends: the completion its castle offers is looked at once.
            if (!m_looked.count("CompleteCastleWnd"))
                Aside([&] { LookAtTheCapitalsCompletion(); });
            // The enemy's capital taken: the game ends as the turn goes round.
            if (m_armyAt == kEnemyCapital) {
                Frames(20);
                continue;
            }
            if (GameOver())
                return true;
            RecruitKeeping(kSiegeGold, kSiegeMetal);
            if (m_armyAt == kCapital)
                GarrisonIntoArmy();
            const long heads = Heads(Find("/Map/MapWnd/MapCampArmy"), "ArmyCtrl");
            const long guards = heads >= kMarchHeads ? ScoutProvince(kEnemyCapital, kSiegeGold) : kNotSeen;
            // Unscouted, only the attack question shows the guards it knows;
            // without the province next to the enemy's capital there is no
            // scouting, and it is taken back on the way.
            const bool strike = heads >= kMarchHeads && (guards < 0 || heads >= kOdds * guards);
            bool attacked = false;
            if (strike)
                attacked = March({"Alderwick", "Swanmere"}, kOdds);
            if (strike && !attacked && m_armyAt == "Swanmere")
                attacked = Besiege(kEnemyCapital, kOdds);
            // Home again from anywhere but the enemy's capital.
            if (!attacked && m_armyAt != kCapital)
                March({"Alderwick", kCapital}, 0);
            if (GameOver())
                return true;
            if (!attacked)
                Tap("/Map/MapWnd/MapTopPanel/BtnTurn");
            Frames(5);
        }
        return false;
    }
    // The army along a road of provinces, a step each, attacking on the
    // way when asked and the question shows it the odds over the guards
    // (none when 0; the turn ends with an attack); true when it attacked.
    bool March(std::initializer_list<const char*> road, long odds)
    {
        for (const char* step : road) {
            if (m_armyAt == step)
                continue;
            const std::string moves = TextOf("MapCampArmy/LblTurns");
            if (GameOver() || !DoubleTapProvince(step))
                return false;
            Frames(10);
            if (odds > 0 && AttackIfStrong(step, odds))
                return true;
            // The army's own province offers the transfer: it stands there.
            if (CWindow* transfer = Find("/Map/MapWnd/TransferWnd")) {
                TapIn(transfer, "BtnCancel");
                WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn");
            } else if (TextOf("MapCampArmy/LblTurns") == moves) {
                return false;
            }
            m_armyAt = step;
        }
        return false;
    }
    // A castle besieged when the treasury pays the trebuchet and the
    // question shows the army strong enough; true when it was attacked.
    bool Besiege(const std::string& name, long odds)
    {
        if (GameOver() || !DoubleTapProvince(name))
            return false;
        Frames(10);
        return AttackIfStrong(name, odds);
    }
    // Answers a siege's trebuchet and the attack question: the trebuchet
    // built when the treasury pays it, the attack made when the army has
    // the odds over the guards the question counts.
    bool AttackIfStrong(const std::string& name, long odds)
    {
        if (CWindow* siege = FindKind("CPrepTrebWnd")) {
            const bool pays = TextIn(siege, "RtResLeft").find("cannot") == std::string::npos;
            if (pays) {
                m_siegeLeftShown = Amounts(FindIn(siege, "ResLeft"));
                m_siegeLeft = {};
                std::sscanf(m_siegeLeftShown.c_str(), "%d %d", &m_siegeLeft.first, &m_siegeLeft.second);
                Look("siege");
            }
            TapIn(siege, pays ? "BtnOk" : "BtnCancel");
            if (pays)
                WaitFor("/Map/MapWnd/MapBtlAttackWnd/BtnOk", 40);
        }
        CWindow* question = Find("/Map/MapWnd/MapBtlAttackWnd");
        if (question != nullptr && Heads(question, "ArmyInvade") >= odds * Heads(question, "ArmyGuard"))
            return AttackQuickly(name);
        // Called off: the trebuchet is not paid.
        m_siegeLeftShown.clear();
        if (question != nullptr)
            Tap("/Map/MapWnd/MapBtlAttackWnd/BtnCancel");
        return false;
    }
    // The person's next turn after one that ended (by the hourglass or by
    // an order that ends it): the computer's turn first, whatever it brings
    // answered. False when the game ended or the turn did not come back.
    bool AwaitTurn()
    {
        const std::string hourglass = "/Map/MapWnd/MapTopPanel/BtnTurn";
        Until(
            [&] {
                if (Answer())
                    return false;
                CWindow* end = Find(hourglass);
                return end == nullptr || !end->IsEnabled();
            },
            kWindowFrames);
        const bool ours = Until(
            [&] {
                if (GameOver() || Answer())
                    return GameOver();
                CWindow* end = Find(hourglass);
                return end != nullptr && end->IsEnabled();
            },
            kGameComputerFrames);
        return ours && !GameOver() && BackOnTheMap(kWindowFrames);
    }
    // Taps a province and the castle button of its panel: the castle's own
    // window, or what the button offers on someone else's castle.
    bool TapCastleOf(const std::string& name)
    {
        const PackedPoint p = ProvincePoint(name);
        if (!p.IsDefined())
            return false;
        TapAt(p.X(), p.Y());
        Frames(kPastDoubleTap);
        if (!Shown("CastleDetails/BtnCastleCtrl"))
            Tap("ProvinceDetails/BtnProvArmy");
        return WaitFor("CastleDetails/BtnCastleCtrl", 40) && Tap("CastleDetails/BtnCastleCtrl");
    }
    // The capital's castle window, and its completion when it offers one;
    // the panel below the map is left showing what it showed.
    void LookAtTheCapitalsCompletion()
    {
        const bool castlePanel = Shown("CastleDetails/BtnCastleCtrl");
        if (TapCastleOf(kCapital) && WaitForKind("CCastleInfoWnd", 40)) {
            if (Shown("BtnComplete") && LookAtCastleWork("BtnComplete", "CompleteCastleWnd", false))
                m_looked.insert("CompleteCastleWnd");
            TapIn(FindKind("CCastleInfoWnd"), "BtnExit");
        }
        BackOnTheMap(kWindowFrames);
        if (!castlePanel)
            Tap("ProvinceDetails/BtnProvArmy");
    }
    // Opens a castle work from the castle's window and looks at it; with
    // confirm, the work is ordered when the treasury pays it, else let go.
    // False when the window did not come.
    bool LookAtCastleWork(const char* button, const char* window, bool confirm)
    {
        bool seen = false;
        auto look = [&] {
            if (!Tap(button))
                return;
            // An operation's button says what it does as the pen comes down;
            // the tap that closes its balloon lets the operation go on.
            if (CWindow* hint = FindKind("CHintWnd")) {
                Look(std::string(window) + "_hint");
                TapOn(hint);
            }
            if (!WaitFor(window, 40))
                return;
            Look(window);
            CWindow* ok = FindIn(Find(window), "BtnOk");
            if (confirm && ok != nullptr && ok->IsEnabled())
                TapOn(ok);
            else
                TapIn(Find(window), "BtnCancel");
            seen = Until([&] { return !Shown(window); }, kWindowFrames);
        };
        // A work only looked at changes nothing: the game goes on as before.
        if (confirm)
            look();
        else
            Aside(look);
        return seen;
    }
    // Scouts a province of the enemy until the scouts see it, then sends
    // one assassin: the question and what comes of it looked at. The
    // notice's class; empty when no assassination was offered.
    std::string AssassinateIn(const std::string& name)
    {
        const PackedPoint p = ProvincePoint(name);
        if (!p.IsDefined())
            return std::string();
        TapAt(p.X(), p.Y());
        Frames(10);
        if (!Shown("ArmyDetails/BtnRecruit"))
            Tap("ProvinceDetails/BtnProvArmy");
        for (int sent = 0; sent < 6 && FindKind("CDeceaseWnd") == nullptr; ++sent) {
            if (!Tap("ArmyDetails/BtnRecruit"))
                return std::string();
            Until([&] { return FindKind("CScoutWnd") != nullptr || FindKind("CDeceaseWnd") != nullptr; }, 40);
            if (CWindow* scouting = FindKind("CScoutWnd")) {
                TapIn(scouting, "BtnOk");
                CWindow* news = nullptr;
                Until(
                    [&] {
                        news = FindKind("CScoutSuccessWnd") != nullptr ? FindKind("CScoutSuccessWnd")
                                                                       : FindKind("CScoutFailureWnd");
                        return news != nullptr;
                    },
                    kWindowFrames);
                if (news == nullptr)
                    return std::string();
                TapOn(news);
                Frames(10);
                // Driven off, the scouts are offered again: sent on the next round.
                if (CWindow* again = FindKind("CScoutWnd"))
                    TapIn(again, "BtnCancel");
                Frames(5);
            }
        }
        CWindow* question = FindKind("CDeceaseWnd");
        if (question == nullptr)
            return std::string();
        Look("assassination");
        for (int n = 0; n < 10; ++n)
            TapLess("DeceaseWnd/ScrRaiders");
        TapIn(question, "BtnOk");
        CWindow* notice = nullptr;
        Until(
            [&] {
                notice = FindKind("CDeceaseSuccessWnd") != nullptr ? FindKind("CDeceaseSuccessWnd")
                                                                   : FindKind("CDeceaseFailureWnd");
                if (notice == nullptr && Answer())
                    return false;
                return notice != nullptr;
            },
            kWindowFrames);
        if (notice == nullptr)
            return std::string();
        const std::string kind =
            FindKind("CDeceaseSuccessWnd") == notice ? "CDeceaseSuccessWnd" : "CDeceaseFailureWnd";
        Look(kind == "CDeceaseSuccessWnd" ? "assassination_success" : "assassination_failure");
        TapOn(notice);
        return kind;
    }
    bool MapOnly(int frames, const std::string& mapControl)
    {
        return Until(
            [&] {
                if (Answer())
                    return false;
                return Shown(mapControl);
            },
            frames);
    }
};

TEST_P(WholeGameTest, APersonPlaysAGameThroughTheScreens)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();
    Look("title");

    // A new game on the first (smallest) mission, the lord's own set-up.
    ASSERT_TRUE(Tap("/Main/MainMenu/Map"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnStart")) << Describe();
    EXPECT_EQ(TextOf("/Map/NewGameWnd"), "New game");
    EXPECT_EQ(TextOf("/Map/NewGameWnd/RtMissionName"), "The Reedwater Valley");
    // A first game, on the easiest level.
    TapLess("/Map/NewGameWnd/ScrDiff");
    EXPECT_EQ(TextOf("/Map/NewGameWnd/ScrDiff"), "0");
    Look("new_game");
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnStart"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/CustPlrWnd/BtnStart")) << Describe();
    Look("lord");
    ASSERT_TRUE(Tap("/Map/MapWnd/CustPlrWnd/BtnStart"));
    ASSERT_TRUE(WaitForKind("CMessageWnd")) << "the turn notice\n" << Describe();
    Look("turn_notice");
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    Look("map");
    const std::string start = Treasury();
    EXPECT_EQ(start, "400 60 40");

    // Recruits in the capital are paid at once.
    ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnRecruit"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/RecruitActionPanel/BtnApply")) << Describe();
    TapMore("RecruitActionPanel/ScrRecruit");
    TapMore("RecruitActionPanel/ScrRecruit");
    Look("recruit");
    const std::string recruited = Treasury();
    EXPECT_NE(recruited, start) << "two recruits are paid";
    ASSERT_TRUE(Tap("RecruitActionPanel/BtnApply"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn")) << Describe();
    EXPECT_EQ(Treasury(), recruited);

    // The domains: the person's own lord described.
    ASSERT_TRUE(Tap("MapTopPanel/BtnDomain"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/DomainInfoPanel/RtSkills")) << Describe();
    EXPECT_EQ(TextOf("/Map/MapWnd/DomainInfoPanel/RtSkills"), "Battle 3, builder 2, stealth 1");
    Look("domains");
    ASSERT_TRUE(Tap("DomainTopPanel/BtnReturn"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn")) << Describe();

    // A trade at the market: metal for stone. A lord whose income is
    // mostly gold buys nothing with it.
    ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
    Look("game_menu");
    ASSERT_TRUE(TapText("Market"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TradingWnd")) << Describe();
    EXPECT_EQ(TextOf("/Map/MapWnd/TradingWnd"), "Market");
    ASSERT_TRUE(Tap("TradingWnd/BtnResL2"));
    ASSERT_TRUE(Tap("TradingWnd/BtnResR3"));
    ASSERT_TRUE(WaitFor("FrameWnd/ScrTrading")) << "the slider of metal for stone\n" << Describe();
    {
        const PackedRect r = Find("FrameWnd/ScrTrading")->GetNode()->screenRect;
        TapAt(r.Left() + r.Width() / 3, (r.Top() + r.Bottom()) / 2);
    }
    Look("market");
    ASSERT_TRUE(Tap("FrameWnd/BtnAccept"));
    ASSERT_TRUE(Tap("TradingWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn")) << Describe();
    const std::string traded = Treasury();
    EXPECT_NE(traded, recruited) << "metal went, stone came";

    // A tavern in the castle.
    ASSERT_TRUE(Tap("ProvinceDetails/BtnProvArmy"));
    ASSERT_TRUE(WaitFor("CastleDetails/BtnCastleCtrl")) << Describe();
    Look("province_details");
    ASSERT_TRUE(Tap("CastleDetails/BtnCastleCtrl"));
    ASSERT_TRUE(WaitForKind("CCastleInfoWnd")) << Describe();
    Look("castle");
    // The works the castle offers besides, each looked at and let go.
    for (const auto& [button, window] :
         {std::pair{"BtnCatapult", "AddCatapultWnd"}, std::pair{"BtnFWalls", "AddWallsWnd"}}) {
        ASSERT_TRUE(Tap(button)) << Describe();
        ASSERT_TRUE(WaitFor(window)) << button << "\n" << Describe();
        Look(window);
        ASSERT_TRUE(TapIn(Find(window), "BtnCancel"));
        ASSERT_TRUE(Until([&, window = window] { return !Shown(window); }, kWindowFrames)) << Describe();
    }
    ASSERT_TRUE(Tap("BtnTavrn"));
    ASSERT_TRUE(WaitForKind("CAddBuildingWnd")) << Describe();
    Look("add_building");
    ASSERT_TRUE(Tap("BtnOk"));
    ASSERT_TRUE(Until([&] { return FindKind("CAddBuildingWnd") == nullptr; }, kWindowFrames));
    EXPECT_EQ(TextOf("RtState").rfind("Work under way", 0), 0u) << TextOf("RtState");
    Look("castle_at_work");
    ASSERT_TRUE(Tap("BtnExit"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn")) << Describe();
    const std::string built = Treasury();
    EXPECT_NE(built, traded) << "the work is paid";

    // Units from the hero's army into the capital's garrison.
    ASSERT_TRUE(Tap("MapCampArmy/BtnAction"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TransferWnd")) << Describe();
    Look("transfer");
    TapMore("TransferWnd/ScrTransfer1");
    ASSERT_TRUE(Tap("TransferWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapTopPanel/BtnTurn")) << Describe();

    // The hero's army moves next to the enemy, and the enemy province is
    // scouted: the scouts are paid, and come back with what they saw or
    // with the news that they failed.
    ASSERT_TRUE(DoubleTapProvince("Alderwick"));
    EXPECT_EQ(TextOf("ProvinceDetails/RtProvince"), "Alderwick");
    m_armyAt = "Alderwick";
    {
        const PackedPoint p = ProvincePoint("Swanmere");
        TapAt(p.X(), p.Y());
        Frames(10);
    }
    EXPECT_EQ(TextOf("ProvinceDetails/RtProvince"), "Swanmere");
    if (!Shown("ArmyDetails/BtnRecruit")) {
        ASSERT_TRUE(Tap("ProvinceDetails/BtnProvArmy"));
    }
    const std::string beforeScouting = Treasury();
    ASSERT_TRUE(Tap("ArmyDetails/BtnRecruit"));
    ASSERT_TRUE(WaitForKind("CScoutWnd")) << Describe();
    EXPECT_EQ(TextIn(FindKind("CScoutWnd"), "RtProvince"), "Scout Swanmere");
    Look("scout");
    ASSERT_TRUE(TapIn(FindKind("CScoutWnd"), "BtnOk"));
    CWindow* news = nullptr;
    ASSERT_TRUE(Until(
        [&] {
            news = FindKind("CScoutSuccessWnd") != nullptr ? FindKind("CScoutSuccessWnd")
                                                           : FindKind("CScoutFailureWnd");
            return news != nullptr;
        },
        kWindowFrames))
        << Describe();
    Look("scouted");
    if (FindKind("CScoutSuccessWnd") == news) {
        EXPECT_EQ(TextIn(news, "RtProvince"), "Swanmere");
    }
    TapOn(news);
    // Scouts driven off may be sent again: not this time.
    Frames(10);
    if (CWindow* again = FindKind("CScoutWnd"))
        TapIn(again, "BtnCancel");
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    EXPECT_NE(Treasury(), beforeScouting) << "the scouts are paid";

    // The attack, fought by hand on the battle screen: the squads deployed
    // as they stand, then every squad's move ended by tap (its turn passed,
    // or on guard) until it is over.
    ASSERT_TRUE(DoubleTapProvince("Swanmere"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MapBtlAttackWnd/BtnOk")) << Describe();
    EXPECT_EQ(TextOf("/Map/MapWnd/MapBtlAttackWnd/RtProvince"), "Attack the province of Swanmere?");
    m_fightAt = "Swanmere";
    m_attacking = true;
    ASSERT_TRUE(AnswerBattle(false));
    // An attack ends the turn: the question is answered yes.
    ASSERT_TRUE(Until([&] { return Answer() ? false : Shown("/Map/MapWnd/MapBattleWnd"); }, kWindowFrames))
        << Describe();
    ASSERT_TRUE(WaitFor("Start")) << Describe();
    Look("battle_deploy");
    ASSERT_TRUE(Tap("Start"));
    int moves = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (!Shown("/Map/MapWnd/MapBattleWnd"))
                return true;
            for (const char* button : {"Turn", "Guard"})
                if (CWindow* end = Find(button); end != nullptr && end->IsEnabled()) {
                    if (moves++ == 2)
                        Look("battle");
                    TapOn(end);
                    break;
                }
            return false;
        },
        kGameComputerFrames))
        << Describe();
    EXPECT_GT(moves, 0) << "the person moved on the battle screen";
    ASSERT_TRUE(BackOnTheMap(kGameComputerFrames, "TopPanel/IcoMenu")) << Describe();
    Look("after_battle");

    // Saved and quit from the game menu; the title screen comes back.
    ASSERT_TRUE(Tap("TopPanel/IcoMenu"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
    ASSERT_TRUE(TapText("Save and quit"));
    ASSERT_TRUE(Until([&] { return Answer() ? false : Shown("/Main/MainMenu/ResumeGame"); }, kWindowFrames))
        << Describe();
    Look("title_again");

    // Resumed: the map of the saved game is back.
    ASSERT_TRUE(Tap("/Main/MainMenu/ResumeGame"));
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    Look("resumed");

    // Turns end until the computer has invaded and been met in the quick
    // battle box.
    ASSERT_TRUE(Until(
        [&] {
            if (Answer())
                return false;
            if (m_defences > 0)
                return true;
            // The person recruits in every turn he waits, as in the turns after.
            if (CWindow* turn = Find("/Map/MapWnd/MapTopPanel/BtnTurn"); turn != nullptr && turn->IsEnabled())
                RecruitKeeping(kSiegeGold, kSiegeMetal);
            Tap("/Map/MapWnd/MapTopPanel/BtnTurn");
            return false;
        },
        kGameComputerFrames))
        << "the computer invades\n"
        << Describe();
    ASSERT_TRUE(BackOnTheMap(kGameComputerFrames)) << Describe();
    Look("after_defence");

    // The game played on to its end: the victory, its statistics, an army
    // icon of them tapped.
    ASSERT_TRUE(PlayOnToTheEnd(kTurnsToWin)) << "the game ends within " << kTurnsToWin << " turns\n"
                                             << Describe();
    const std::string end = "/Map/MapWnd/VictoryWnd";
    ASSERT_TRUE(Shown(end)) << "the person wins\n" << Describe();
    EXPECT_TRUE(m_looked.count("CompleteCastleWnd")) << "a besieged capital offers its completion";
    EXPECT_GT(m_siegesPaid, 0) << "a trebuchet paid for the siege of the enemy's capital";
    Look("end_of_game");
    ASSERT_TRUE(Tap(end + "/RtMessage"));
    ASSERT_TRUE(WaitFor(end + "/BtnExit")) << Describe();
    Look("statistics_page1");
    for (int page = 2; page <= 4; ++page) {
        TapMore(end + "/ScrStat");
        Look("statistics_page" + std::to_string(page));
    }
    // Back from the last page to the army at the end.
    TapLess(end + "/ScrStat");
    ASSERT_TRUE(WaitFor(end + "/Page3/ArmyFinal")) << Describe();
    {
        // The first icon of the army at the end.
        const PackedRect r = Find(end + "/Page3/ArmyFinal")->GetNode()->screenRect;
        TapAt(r.Left() + 12, (r.Top() + r.Bottom()) / 2);
    }
    Frames(10);
    while (FindKind("CSquadDescrWnd") != nullptr)
        TapOn(FindKind("CSquadDescrWnd"));
    ASSERT_TRUE(Running()) << "the statistics outlive a tap on an army";
    ASSERT_TRUE(Tap(end + "/BtnExit"));
    // The winner's name for the hall of fame, then the hall itself.
    ASSERT_TRUE(WaitFor("/Main/PlayerNameWnd")) << Describe();
    EXPECT_EQ(TextOf("/Main/PlayerNameWnd/Name"), "Lord Edric Reedwater") << "the lord's name to begin with";
    // Typed keys reach the name only through the window's own keyboard.
    Type("x");
    EXPECT_EQ(TextOf("/Main/PlayerNameWnd/Name"), "Lord Edric Reedwater");
    ASSERT_TRUE(Tap("/Main/PlayerNameWnd/BtnClear"));
    CWindow* keyboard = Find("/Main/PlayerNameWnd/Keyboard");
    ASSERT_NE(keyboard, nullptr) << Describe();
    for (const char key : std::string("edric")) {
        CWindow* button = nullptr;
        for (const SeenWindow& seen : Visible()) {
            bool onKeyboard = false;
            for (CWindow* up = seen.window; up != nullptr && !onKeyboard; up = up->GetParent())
                onKeyboard = up == keyboard;
            if (button == nullptr && onKeyboard && seen.text == std::string(1, key))
                button = seen.window;
        }
        ASSERT_NE(button, nullptr) << "the key " << key << "\n" << Describe();
        TapOn(button);
    }
    EXPECT_EQ(TextOf("/Main/PlayerNameWnd/Name"), "edric");
    Look("player_name");
    ASSERT_TRUE(Tap("/Main/PlayerNameWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("/Main/HallOfFameWnd")) << Describe();
    Look("hall_of_fame");
    bool entered = false;
    int results = 0;
    for (const SeenWindow& seen : Visible()) {
        if (seen.path != "/Main/HallOfFameWnd/EPlrName")
            continue;
        entered = entered || seen.text == "1. edric";
        results += seen.text.ends_with("---") ? 0 : 1;
    }
    EXPECT_TRUE(entered) << "the winner heads the mission's list\n" << Describe();
    EXPECT_EQ(results, 1) << "the result entered under the lord's name was renamed, not entered again\n"
                          << Describe();
    // The details of the new entry: the game's statistics again.
    ASSERT_TRUE(Tap("/Main/HallOfFameWnd/EBtnDetails"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/VictoryWnd/BtnExit")) << Describe();
    Look("hall_of_fame_details");
    {
        // The statistics are a screen of their own: nothing of the hall
        // shows around them, neither its title bar nor a control such as
        // its help button, dead while they run.
        CWindow* hall = Find("/Main/HallOfFameWnd");
        CWindow* statistics = Find("/Map/MapWnd/VictoryWnd");
        ASSERT_NE(hall, nullptr) << Describe();
        ASSERT_NE(statistics, nullptr) << Describe();
        const PackedRect cover = statistics->GetNode()->screenRect;
        auto covered = [&cover](const PackedRect& r) {
            return r.Left() >= cover.Left() && r.Top() >= cover.Top() && r.Right() <= cover.Right() &&
                   r.Bottom() <= cover.Bottom();
        };
        auto* screen = static_cast<CScreenWnd*>(hall->QueryInterface(IidScreenWnd));
        ASSERT_NE(screen, nullptr);
        // The hall's title is down while theirs shows; were it up, it would
        // have to lie under them.
        PackedRect title = screen->TitleRect();
        if (title.IsDefined() && title.Height() > 0) {
            title.Offset(hall->GetNode()->screenRect.Left(), hall->GetNode()->screenRect.Top());
            EXPECT_TRUE(covered(title))
                << "the hall's title \"" << hall->Text().Chars() << "\" shows over its statistics";
        }
        for (const SeenWindow& seen : Visible()) {
            bool inHall = false;
            for (CWindow* up = seen.window; up != nullptr && up != statistics; up = up->GetParent())
                inHall = inHall || up->GetParent() == hall;
            EXPECT_TRUE(!inHall || covered(seen.window->GetNode()->screenRect))
                << seen.path << " (" << seen.kind << ") of the hall shows beside its statistics";
        }
    }
    ASSERT_TRUE(Tap("/Map/MapWnd/VictoryWnd/BtnExit"));
    ASSERT_TRUE(Until([&] { return !Shown("/Map/MapWnd/VictoryWnd"); }, kWindowFrames)) << Describe();
    ASSERT_TRUE(Tap("/Main/HallOfFameWnd/BtnReturn"));
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();
    Look("title_at_the_end");
    EXPECT_FALSE(Find("/Main/MainMenu/ResumeGame")->IsEnabled()) << "the ended game's save is gone";

    EXPECT_EQ(Describe(TextFaults()), "");
}

// The road to a real end: a new game in which the person robs the enemy's
// treasury, takes a neutral castle and looks at its works, sends assassins
// and raiders until they come back empty-handed, then ends turn after
// turn, meets every invasion in the quick battle box and answers whatever
// the game brings, until the computer has taken the capital. The game ends
// on its own: the defeat, its statistics, and no save left to resume.
TEST_P(WholeGameTest, APersonPlaysOnUntilTheComputerEndsTheGame)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    // The game's dice follow the clock: from this start the enemy leaves
    // the capital alone long enough for every errand below.
    Frames(2);
    {
        // A robbery of the enemy's capital offered from its castle button:
        // its window looked at, and the raiders sent; what they bring back
        // comes with the turn.
        ASSERT_TRUE(TapCastleOf(kEnemyCapital)) << Describe();
        ASSERT_TRUE(WaitFor("RobberyWnd")) << Describe();
        Look("robbery");
        ASSERT_TRUE(TapIn(Find("RobberyWnd"), "BtnOk"));
        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
        Tap("ProvinceDetails/BtnProvArmy");
        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    }
    // The person's turns, those it plays and those it only ends.
    int turns = 0;
    {
        // Turn after turn, each ended by what the person orders: the
        // neutral castle of Millbrook taken, then looked at for its
        // demolition and, once it stands whole, for its moat; an assassin
        // sent into an enemy province next to ours until one comes back
        // without a kill; raiders sent against the enemy's treasury until
        // they come back empty-handed.
        bool deceaseFailed = false, demolish = false, moat = false, captured = false;
        auto robberyFailed = [&] {
            return m_looked.count("RobberyFailureWnd") + m_looked.count("RobberyEmptyWnd") > 0;
        };
        for (int turn = 0; turn < 16 && !(deceaseFailed && demolish && moat && robberyFailed()); ++turn) {
            SCOPED_TRACE("turn " + std::to_string(turn));
            ++turns;
            if (!captured) {
                // Two provinces away, and nobody's: taken without a fight.
                // The road goes by Alderwick while it is ours, else by
                // Reedwater, nobody's either, whose taking ends a turn.
                if (m_armyAt == kCapital) {
                    ASSERT_TRUE(DoubleTapProvince("Alderwick")) << Describe();
                    if (Tap("/Map/MapWnd/MapBtlAttackWnd/BtnCancel")) {
                        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
                        ASSERT_TRUE(DoubleTapProvince("Reedwater")) << Describe();
                        m_armyAt = "Reedwater";
                        ASSERT_TRUE(AwaitTurn()) << Describe();
                        continue;
                    }
                    m_armyAt = "Alderwick";
                }
                ASSERT_TRUE(DoubleTapProvince("Millbrook")) << Describe();
                m_armyAt = "Millbrook";
                captured = true;
                ASSERT_TRUE(AwaitTurn()) << Describe();
                continue;
            }
            if (TapCastleOf("Millbrook") && WaitForKind("CCastleInfoWnd", 40)) {
                if (!demolish)
                    demolish = LookAtCastleWork("BtnDemolish", "DemolishCastleWnd", false);
                if (!moat && TextOf("RtState") == "The castle stands at 100%.")
                    moat = LookAtCastleWork("BtnMoat", "DigMoatWnd", false);
                ASSERT_TRUE(TapIn(FindKind("CCastleInfoWnd"), "BtnExit")) << Describe();
            }
            ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
            std::string notice;
            for (const char* next : {"Swanmere", "Alderwick"})
                if (!deceaseFailed && notice.empty())
                    notice = AssassinateIn(next);
            if (!notice.empty()) {
                deceaseFailed = notice == "CDeceaseFailureWnd";
                ASSERT_TRUE(AwaitTurn()) << Describe();
                continue;
            }
            ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
            if (!robberyFailed()) {
                ASSERT_TRUE(TapCastleOf(kEnemyCapital)) << Describe();
                if (WaitFor("RobberyWnd", 40)) {
                    for (int n = 0; n < 10; ++n)
                        TapLess("RobberyWnd/ScrRaiders");
                    Look("robbery_one_raider");
                    ASSERT_TRUE(TapIn(Find("RobberyWnd"), "BtnOk"));
                    ASSERT_TRUE(AwaitTurn()) << Describe();
                    continue;
                }
                // Without the raiders' gold the grey button says why: read,
                // and the turn goes by.
                if (CWindow* hint = FindKind("CHintWnd"))
                    TapOn(hint);
                ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
            }
            Tap("/Map/MapWnd/MapTopPanel/BtnTurn");
            ASSERT_TRUE(AwaitTurn()) << Describe();
        }
        EXPECT_TRUE(deceaseFailed) << "an assassin comes back without a kill";
        EXPECT_TRUE(demolish) << "the captured castle offers its demolition";
        EXPECT_TRUE(moat) << "the captured castle, whole, offers a moat";
        EXPECT_TRUE(robberyFailed()) << "raiders come back empty-handed";
        Tap("ProvinceDetails/BtnProvArmy");
        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    }

    ASSERT_TRUE(Until(
        [&] {
            if (Shown("/Map/MapWnd/DefeatWnd") || Shown("/Map/MapWnd/VictoryWnd"))
                return true;
            if (Answer())
                return false;
            // The person's turn: the hourglass answers and nothing covers the map.
            CWindow* turn = Find("/Map/MapWnd/MapTopPanel/BtnTurn");
            if (turn != nullptr && turn->IsEnabled()) {
                ++turns;
                TapOn(turn);
            }
            return false;
        },
        kGameFrames))
        << "the game ends within " << kGameFrames << " frames\n"
        << Describe();
    Look("the_end");
    EXPECT_GT(m_defences, 0) << "invasions met in the quick battle box";
    EXPECT_GT(turns, 1);
    ASSERT_TRUE(Shown("/Map/MapWnd/DefeatWnd")) << "the computer takes the capital of a lord who only waits";
    ASSERT_TRUE(Tap("/Map/MapWnd/DefeatWnd/RtMessage"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/DefeatWnd/BtnExit")) << Describe();
    for (int page = 1; page <= 4; ++page) {
        Look("defeat_statistics_page" + std::to_string(page));
        if (page < 4)
            TapMore("/Map/MapWnd/DefeatWnd/ScrStat");
    }
    ASSERT_TRUE(Tap("/Map/MapWnd/DefeatWnd/BtnExit"));
    // A defeat is not for the hall of fame: the title comes straight back.
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();
    EXPECT_FALSE(Shown("/Main/PlayerNameWnd"));
    Look("title_after_defeat");
    EXPECT_FALSE(Find("/Main/MainMenu/ResumeGame")->IsEnabled()) << "the lost game's save is gone";

    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeGameTest, ::testing::ValuesIn(ForAWholeGame(kSizes)), SizeName);

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

using WindowTextsTest = WholeGameTest;

// The windows of the menus that the played game does not pass through,
// each opened as a person opens it and looked at: the texts of every one are
// checked as the played game's are.
TEST_P(WindowTextsTest, TheWindowsOfTheMenusShowTheirTextsWhole)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();
    // Closes a window as a person does: its cancel, close or OK button, or
    // a tap on a window without one.
    auto close = [&](CWindow* window) {
        for (const char* button : {"BtnCancel", "BtnExit", "CloseBtn", "BtnClose", "BtnReturn", "BtnOk"})
            if (TapIn(window, button))
                return;
        TapOn(window);
    };
    const struct {
        const char* entry;
        const char* window;  // the window the entry opens: a layout path or a class
    } kTitle[] = {
        {"/Main/MainMenu/Preferences", "/Map/MapWnd/GamePrefsWnd"},
        {"/Main/MainMenu/Battle", "/Battle/BattleTrainerWnd"},
        {"/Main/MainMenu/Help", "/Main/IntroHelpWnd"},
        {"/Main/MainMenu/Credits", "/Main/CreditsWnd"},
        {"/Main/MainMenu/HallOfFame", "/Main/HallOfFameWnd"},
    };
    for (const auto& c : kTitle) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(Tap(c.entry)) << Describe();
        auto opened = [&] { return c.window[0] == '/' ? Find(c.window) : FindKind(c.window); };
        ASSERT_TRUE(Until([&] { return opened() != nullptr; }, kWindowFrames)) << Describe();
        const std::string name = std::string(c.entry).substr(std::string(c.entry).rfind('/') + 1);
        // Paged texts turn a page a tap, the last tap goes back.
        for (int page = 1; page <= 10 && opened() != nullptr; ++page) {
            Look(name + std::to_string(page));
            close(opened());
            Frames(10);
        }
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << "back on the menu\n" << Describe();
    }

    // The new game's mission choice and its description.
    ASSERT_TRUE(Tap("/Main/MainMenu/Map"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnSelMiss")) << Describe();
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnSelMiss"));
    ASSERT_TRUE(WaitFor("SelScenarioWnd/BtnOk")) << Describe();
    Look("mission_choice");
    ASSERT_TRUE(Tap("SelScenarioWnd/BtnCancel"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnStart")) << Describe();

    // The lord's set-up and his skills.
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnStart"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/CustPlrWnd/BtnCustHero")) << Describe();
    ASSERT_TRUE(Tap("/Map/MapWnd/CustPlrWnd/BtnCustHero"));
    Frames(10);
    Look("lord_skills");
    ASSERT_TRUE(Tap("CustSkillsWnd/BtnCancel"));
    ASSERT_TRUE(Tap("/Map/MapWnd/CustPlrWnd/BtnStart"));
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    // A squad kind's description from the recruit mode: its table of
    // values beside the window's help button.
    ASSERT_TRUE(Tap("MapTopPanel/BtnRecruit"));
    ASSERT_TRUE(WaitFor("RecruitActionPanel/BtnInfo")) << Describe();
    ASSERT_TRUE(Tap("RecruitActionPanel/BtnInfo"));
    ASSERT_TRUE(Until([&] { return FindKind("CSquadDescrWnd") != nullptr; }, kWindowFrames)) << Describe();
    Look("squad_description");
    while (FindKind("CSquadDescrWnd") != nullptr)
        TapOn(FindKind("CSquadDescrWnd"));
    // The market from the recruit panel's coins: metal for stone, paid into
    // the treasury the recruits are paid from.
    const std::string beforeRecruitTrade = Treasury();
    ASSERT_TRUE(Tap("RecruitTopPanel/BtnMarket"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TradingWnd")) << Describe();
    EXPECT_TRUE(Find("TradingWnd/BtnResL1")->IsEnabled());
    ASSERT_TRUE(Tap("TradingWnd/BtnResL2"));
    ASSERT_TRUE(Tap("TradingWnd/BtnResR3"));
    ASSERT_TRUE(WaitFor("FrameWnd/ScrTrading")) << "the slider of metal for stone\n" << Describe();
    {
        const PackedRect r = Find("FrameWnd/ScrTrading")->GetNode()->screenRect;
        TapAt(r.Left() + r.Width() / 3, (r.Top() + r.Bottom()) / 2);
    }
    Look("recruit_market");
    ASSERT_TRUE(Tap("FrameWnd/BtnAccept"));
    ASSERT_TRUE(Tap("TradingWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("RecruitActionPanel/BtnApply")) << Describe();
    EXPECT_NE(Treasury(), beforeRecruitTrade) << "metal went, stone came";
    ASSERT_TRUE(Tap("RecruitActionPanel/BtnApply"));
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    {
        // A castle offered for a province of the lord without one: its
        // window looked at and let go.
        ASSERT_TRUE(TapCastleOf("Alderwick")) << Describe();
        ASSERT_TRUE(WaitFor("BuildCastleWnd")) << Describe();
        Look("build_castle");
        ASSERT_TRUE(TapIn(Find("BuildCastleWnd"), "BtnCancel"));
        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    }
    // The same market from the game menu, its slider at both its ends (its
    // thumb shows beside each end's buttons), then a trade of a few.
    const std::string beforeMenuTrade = Treasury();
    ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
    ASSERT_TRUE(TapText("Market"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TradingWnd")) << Describe();
    ASSERT_TRUE(Tap("TradingWnd/BtnResL2"));
    ASSERT_TRUE(Tap("TradingWnd/BtnResR3"));
    ASSERT_TRUE(WaitFor("FrameWnd/ScrTrading")) << Describe();
    TapMore("FrameWnd/ScrTrading");
    Look("market_most");
    TapLess("FrameWnd/ScrTrading");
    Look("market_none");
    TapMore("FrameWnd/ScrTrading");
    ASSERT_TRUE(Tap("FrameWnd/BtnAccept"));
    ASSERT_TRUE(Tap("TradingWnd/BtnOk"));
    ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << Describe();
    EXPECT_NE(Treasury(), beforeMenuTrade) << "metal went, stone came";
    for (const char* item : {"Hero skills", "Game info", "Map options", "Game options"}) {
        ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
        ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
        ASSERT_TRUE(TapText(item));
        // The window in front of the map's own panels.
        CWindow* opened = nullptr;
        ASSERT_TRUE(Until(
            [&] {
                CWindow* map = Find("/Map/MapWnd");
                for (CWindow* w = map ? map->GetFirstChild() : nullptr; w != nullptr; w = w->GetNextSibling())
                    if (w->IsVisible()) {
                        opened = w;
                        break;
                    }
                return opened != nullptr && opened != Find("/Map/MapWnd/MapFrame") &&
                       opened->Text().Length() > 0;
            },
            kWindowFrames))
            << item << "\n"
            << Describe();
        std::string name = item;
        name[name.find(' ')] = '_';
        Look(name);
        if (TapIn(opened, "BtnFullDescr")) {
            // The mission's whole description over the game's.
            ASSERT_TRUE(WaitFor("MissionInfoWnd")) << Describe();
            Look("mission_description");
            close(Find("MissionInfoWnd"));
            Frames(10);
        }
        close(opened);
        ASSERT_TRUE(BackOnTheMap(kWindowFrames)) << item << "\n" << Describe();
    }

    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowTextsTest, ::testing::ValuesIn(AtEveryOrientation(kSizes)), SizeName);

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

using BattleTrainerTest = WholeGameTest;

// The battle trainer as a person uses it from the title: its set-up, an
// army composed in the recruit window with the quantity slider at both its
// ends and the squad's description, and the training battle it starts, ended from the battle's menu.
// Every text drawn on the way is checked as the played game's are.
TEST_P(BattleTrainerTest, APersonSetsUpATrainingBattleAndEndsIt)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Battle")) << Describe();
    ASSERT_TRUE(Tap("/Main/MainMenu/Battle"));
    ASSERT_TRUE(WaitFor("/Battle/BattleTrainerWnd/BtnStart")) << Describe();
    Look("trainer");

    ASSERT_TRUE(Tap("BattleTrainerWnd/BtnOwnArmy"));
    ASSERT_TRUE(WaitFor("RecruitWnd/SpinQuantity")) << Describe();
    Look("trainer_army");
    // The first squad's button shows the count the slider chose, at each
    // end of the slider.
    CWindow* slider = Find("RecruitWnd/SpinQuantity");
    ASSERT_NE(slider, nullptr) << Describe();
    auto* quantity =
        dynamic_cast<CScrollBar*>(static_cast<CCompositeWnd*>(slider->QueryInterface(IidCompositeWnd)));
    auto* squad = dynamic_cast<CSquadButton*>(Find("RecruitWnd/SquadBtn1"));
    ASSERT_TRUE(quantity != nullptr && squad != nullptr) << Describe();
    const auto shown = [&] { return std::string(squad->Face().First().Text().Chars()); };
    const int32_t given = quantity->Pos();
    EXPECT_EQ(shown(), std::to_string(given)) << "the count the trainer's army came with";
    TapLess("RecruitWnd/SpinQuantity");
    Look("trainer_army_none");
    const int32_t fewest = quantity->Pos();
    EXPECT_LT(fewest, given) << "the slider chose fewer";
    EXPECT_EQ(shown(), std::to_string(fewest)) << "the squad's button shows the count chosen";
    TapMore("RecruitWnd/SpinQuantity");
    Look("trainer_army_most");
    const int32_t most = quantity->Pos();
    EXPECT_GT(most, given) << "the slider chose more";
    EXPECT_EQ(shown(), std::to_string(most)) << "the squad's button shows the count chosen";
    // The button with the squad's picture tells about the squad.
    ASSERT_TRUE(Tap("RecruitWnd/BtnDescr"));
    ASSERT_TRUE(Until([&] { return FindKind("CSquadDescrWnd") != nullptr; }, kWindowFrames)) << Describe();
    Look("trainer_squad_description");
    while (FindKind("CSquadDescrWnd") != nullptr)
        TapOn(FindKind("CSquadDescrWnd"));
    ASSERT_TRUE(Tap("RecruitWnd/BtnCancel"));
    ASSERT_TRUE(WaitFor("/Battle/BattleTrainerWnd/BtnStart")) << Describe();

    ASSERT_TRUE(Tap("BattleTrainerWnd/BtnStart"));
    ASSERT_TRUE(WaitFor("Map/MapWnd/MapBattleWnd")) << Describe();
    ASSERT_TRUE(WaitFor("BottomPanel")) << Describe();
    Look("trainer_battle");
    {
        // A tap on the bottom panel's bare space raises it: the squad's
        // statistics beside it stay whole in front of the person.
        const PackedRect r = Find("BottomPanel")->GetNode()->screenRect;
        TapAt(r.Left() + r.Width() / 4, r.Bottom() - 3);
        CWindow* stats = Find("MapBattleWnd/RightPanel");
        ASSERT_NE(stats, nullptr) << Describe();
        const PackedRect s = stats->GetNode()->screenRect;
        std::vector<const CWindow*> holders;
        for (int32_t i = 0; i < CWindowMgr::CaptureCount(); ++i)
            holders.push_back(CWindowMgr::CaptureAt(i));
        for (const SeenWindow& seen : Visible()) {
            bool inside = false;
            for (CWindow* up = seen.window; up != nullptr && !inside; up = up->GetParent())
                inside = up == stats;
            if (inside)
                continue;
            const PackedRect w = seen.window->GetNode()->screenRect;
            const bool meets = w.Left() <= s.Right() && s.Left() <= w.Right() && w.Top() <= s.Bottom() &&
                               s.Top() <= w.Bottom();
            EXPECT_FALSE(meets && InFrontAsSeen(seen.window, stats, holders))
                << seen.path << " (" << seen.kind << ") covers the squad's statistics after a tap on "
                << r.Left() + r.Width() / 4 << "," << r.Bottom() - 3;
        }
        Look("trainer_battle_panel_tapped");
    }
    // The battle's options from its menu, looked at and let go.
    ASSERT_TRUE(TapIn(Find("BottomPanel"), "Menu"));
    ASSERT_TRUE(Until([&] { return FindText("Battle options") != nullptr; }, kWindowFrames)) << Describe();
    ASSERT_TRUE(TapText("Battle options"));
    ASSERT_TRUE(Until([&] { return Shown("BattlePrefsWnd/BtnCancel"); }, kWindowFrames)) << Describe();
    Look("battle_options");
    // Squads may be split from here on.
    auto* allowSplit = dynamic_cast<CButton*>(Find("BattlePrefsWnd/CbAllowSplit"));
    ASSERT_NE(allowSplit, nullptr) << Describe();
    if (!allowSplit->IsChecked())
        TapOn(allowSplit);
    ASSERT_TRUE(Tap("BattlePrefsWnd/BtnOk"));
    ASSERT_TRUE(Until([&] { return !Shown("BattlePrefsWnd"); }, kWindowFrames)) << Describe();
    {
        // A squad split: the split button, then a tap on a free cell as the
        // field marks them; the count it asks for is looked at and let go.
        CWindow* field = Find("MapBattleWnd");
        ASSERT_NE(field, nullptr) << Describe();
        auto* battle =
            static_cast<CMapBattleWnd*>(static_cast<CCompositeWnd*>(field->QueryInterface(IidCompositeWnd)));
        ASSERT_NE(battle, nullptr);
        CWindow* split = FindIn(Find("BottomPanel"), "Split");
        ASSERT_TRUE(split != nullptr && split->IsEnabled()) << "the split button offered\n" << Describe();
        TapOn(split);
        ASSERT_TRUE(Until([&] { return battle->FieldView().HasCommandCells(); }, kWindowFrames))
            << "the free cells marked\n"
            << Describe();
        PackedPoint cell = UndefinedPoint;
        for (const CommandCell& c : battle->FieldView().CommandCells())
            if (c.enabled && !cell.IsDefined())
                cell = c.position;
        ASSERT_TRUE(cell.IsDefined()) << Describe();
        const PackedRect r = field->GetNode()->screenRect;
        TapAt(r.Left() + battle->FieldOrigin().X() + cell.X(),
              r.Top() + battle->FieldOrigin().Y() + cell.Y());
        ASSERT_TRUE(Until([&] { return FindKind("CSplitSquadWnd") != nullptr; }, kWindowFrames))
            << Describe();
        Look("split_squad");
        ASSERT_TRUE(TapIn(FindKind("CSplitSquadWnd"), "BtnCancel"));
        ASSERT_TRUE(Until([&] { return FindKind("CSplitSquadWnd") == nullptr; }, kWindowFrames))
            << Describe();
    }
    {
        // The battle's help from the bottom panel's help button, page by page.
        CWindow* panel = Find("BottomPanel");
        CWindow* help = nullptr;
        for (CWindow* c = panel->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            if (dynamic_cast<CHelpButton*>(c) != nullptr && c->IsVisible())
                help = c;
        ASSERT_NE(help, nullptr) << Describe();
        TapOn(help);
        ASSERT_TRUE(Until([&] { return FindKind("CHelpWnd") != nullptr; }, kWindowFrames)) << Describe();
        auto* window = dynamic_cast<CHelpWnd*>(FindKind("CHelpWnd"));
        ASSERT_NE(window, nullptr);
        const int pages = window->TextWindow()->PageCount();
        EXPECT_GT(pages, 1) << "the battle help runs over pages";
        for (int page = 1; page <= pages; ++page) {
            Look("battle_help" + std::to_string(page));
            if (page < pages)
                TapMore("HelpWnd/PageScroller");
        }
        TapOn(window->CloseButton());
        ASSERT_TRUE(Until([&] { return FindKind("CHelpWnd") == nullptr; }, kWindowFrames)) << Describe();
    }
    ASSERT_TRUE(TapIn(Find("BottomPanel"), "Menu"));
    ASSERT_TRUE(Until([&] { return FindText("End the battle") != nullptr; }, kWindowFrames)) << Describe();
    ASSERT_TRUE(TapText("End the battle"));
    ASSERT_TRUE(Until([&] { return Answer() ? false : Shown("/Main/MainMenu/Battle"); }, kGameComputerFrames))
        << Describe();
    Look("title_after_training");

    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleTrainerTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test

namespace play_test {
namespace {

// Two people share the device. Each attacks the other and sounds the
// retreat at once: the defender's hero wins a battle's experience in the
// attacker's turn, and the rules of this data make one battle worth a level.
// The new level and its skills window come to the defender at the start of
// his own turn, never into the attacker's hands.
class HotSeatTest : public WholeGameTest {
protected:
    void SetUp() override
    {
        WholeGameTest::SetUp();
        // The shipped rules, with a battle worth more than the first level.
        std::ifstream in(std::string(THARN_TEST_SOURCE_DIR) + "/data/rules/Rules/Map/map.rules");
        std::stringstream text;
        text << in.rdbuf();
        std::string rules = text.str();
        const std::string base = "\n20      // experience base";
        const size_t at = rules.find(base);
        ASSERT_NE(at, std::string::npos) << "the battle section of the rules";
        rules.replace(at, base.size(), "\n400     // experience base");
        std::string packed, why;
        ASSERT_TRUE(ConvertSourceText(rules, &packed, &why)) << why;
        PackWriter pack(1201);
        ASSERT_TRUE(pack.AddText("Rules/Map/map", "zkqd", packed)) << pack.error();
        ASSERT_TRUE(pack.WriteFile((DataFolder() / "levels.pak").string()));
    }
    // Answers what comes, as Answer does, noting first whose turn each
    // notice opens and whose hero each skills window shows, with the turn
    // it came in.
    bool Respond()
    {
        if (auto* notice = dynamic_cast<CMessageWnd*>(FindKind("CMessageWnd"))) {
            const std::vector<std::string> lines = Read(notice);
            for (const std::string& line : lines)
                if (const size_t end = line.find(", it is your turn"); end != std::string::npos) {
                    m_turnOf = line.substr(0, end);
                    for (const std::string& title : lines)
                        if (title.rfind("Player ", 0) == 0)
                            m_seatOf[m_turnOf] = title;
                    Look("turn_of_" + m_turnOf.substr(m_turnOf.rfind(' ') + 1));
                }
        }
        if (CWindow* skills = FindKind("CSkillsWnd")) {
            m_skills.push_back({m_turnOf, TextIn(skills, "RtHero")});
            Look("skills_in_the_turn_of_" + m_turnOf.substr(m_turnOf.rfind(' ') + 1));
        }
        return Answer();
    }
    // Answers what comes until the map waits for this person's move.
    bool UntilTurnOf(const std::string& person)
    {
        return Until([&] { return Respond() ? false : m_turnOf == person && Shown("MapTopPanel/BtnTurn"); },
                     kGameComputerFrames);
    }
    // The army marches next to the enemy and attacks; the battle is fought
    // on the battle screen, where the attacker sounds the retreat at once.
    ::testing::AssertionResult AttackAndRetreat(const std::string& over, const std::string& target)
    {
        if (!DoubleTapProvince(over) || !UntilTurnOf(m_turnOf))
            return ::testing::AssertionFailure() << "no march to " << over << "\n" << Describe();
        if (!DoubleTapProvince(target) || !WaitFor("/Map/MapWnd/MapBtlAttackWnd/BtnOk"))
            return ::testing::AssertionFailure() << "no attack on " << target << "\n" << Describe();
        AnswerBattle(false);
        if (!Until([&] { return Respond() ? false : Shown("Start"); }, kGameComputerFrames))
            return ::testing::AssertionFailure() << "no battle for " << target << "\n" << Describe();
        // Each side deploys, the attacker first.
        if (!Until([&] { return (Respond() || Tap("Start")) ? false : Shown("Guard") || Shown("Turn"); },
                   kGameComputerFrames))
            return ::testing::AssertionFailure() << "no battle under way\n" << Describe();
        Look("battle_for_" + target);
        TapIn(Find("BottomPanel"), "Menu");
        if (!Until([&] { return FindText("Retreat") != nullptr; }, kWindowFrames))
            return ::testing::AssertionFailure() << "no retreat in the menu\n" << Describe();
        TapText("Retreat");
        if (!Until([&] { return Respond() ? false : !Shown("/Map/MapWnd/MapBattleWnd"); },
                   kGameComputerFrames))
            return ::testing::AssertionFailure() << "the battle went on\n" << Describe();
        return ::testing::AssertionSuccess();
    }
    // A new game of two people on the first mission, each with the lord's own set-up.
    ::testing::AssertionResult StartHotSeat()
    {
        if (!StartProgram() || !WaitFor("/Main/MainMenu/Map") || !Tap("/Main/MainMenu/Map") ||
            !WaitFor("/Map/NewGameWnd/BtnStart"))
            return ::testing::AssertionFailure() << "no new game\n" << Describe();
        TapMore("/Map/NewGameWnd/ScrHumans");
        Look("new_hot_seat");
        Tap("/Map/NewGameWnd/BtnStart");
        for (int person = 0; person < 2; ++person) {
            if (!WaitFor("/Map/MapWnd/CustPlrWnd/BtnStart"))
                return ::testing::AssertionFailure() << "no set-up of lord " << person + 1 << "\n"
                                                     << Describe();
            Tap("/Map/MapWnd/CustPlrWnd/BtnStart");
            Frames(5);
        }
        return ::testing::AssertionSuccess();
    }
    const std::string first = "Lord Edric Reedwater", second = "Baron Osric Thane";
    struct SkillsShown {
        std::string turnOf, hero;
    };
    std::string m_turnOf;
    // The title of the last turn notice of each person: the number of his seat.
    std::map<std::string, std::string> m_seatOf;
    std::vector<SkillsShown> m_skills;

    // The person of that name falls as a lost capital would fell him: his
    // provinces go to the person whose turn it is, and he is out.
    void KnockOut(const std::string& name)
    {
        OnProgramThread([name] {
            CGameWorld* world = GameWorld();
            PlayerRecord* out = nullptr;
            for (int i = 0; i < world->PlayerCount(); ++i)
                if (name == world->Player(i).name.Chars())
                    out = &world->Player(i);
            ASSERT_NE(out, nullptr) << name;
            for (int i = 0; i < world->ProvinceCount(); ++i)
                if (world->Province(i).owner == out)
                    world->Province(i).SetOwner(CurrentPlayer());
            PlayerEliminated(out);
        });
    }
    // The knocked-out person's end: told who he is, his defeat and his
    // statistics, each read, and OK. What the help of his end says comes back.
    ::testing::AssertionResult LeavesTheGame(const std::string& name, const std::string& seat,
                                             std::string& help)
    {
        std::vector<std::string> told;
        if (!Until(
                [&] {
                    if (auto* notice = dynamic_cast<CMessageWnd*>(FindKind("CMessageWnd"))) {
                        told = Read(notice);
                        return true;
                    }
                    return false;
                },
                kWindowFrames))
            return ::testing::AssertionFailure() << name << " was not told\n" << Describe();
        Look("out_" + name.substr(name.rfind(' ') + 1));
        std::string all;
        for (const std::string& line : told)
            all += line + "|";
        if (all.find(seat + "|") == std::string::npos ||
            all.find(name + ", your game is over") == std::string::npos)
            return ::testing::AssertionFailure() << "the notice of the end reads " << all;
        AnswerMessage();
        if (!WaitFor("/Map/MapWnd/DefeatWnd/RtMessage"))
            return ::testing::AssertionFailure() << "no defeat for " << name << "\n" << Describe();
        help = ReadHelp(Find("/Map/MapWnd/DefeatWnd"), "out_" + name.substr(name.rfind(' ') + 1));
        Tap("/Map/MapWnd/DefeatWnd/RtMessage");
        if (!WaitFor("/Map/MapWnd/DefeatWnd/BtnExit"))
            return ::testing::AssertionFailure() << "no statistics for " << name << "\n" << Describe();
        Look("statistics_of_" + name.substr(name.rfind(' ') + 1));
        Tap("/Map/MapWnd/DefeatWnd/BtnExit");
        return ::testing::AssertionSuccess();
    }
    // The map is whole for whoever plays on: shown, its provinces found by
    // taps, and shown in the domains and in the recruiting too.
    ::testing::AssertionResult MapWhole(const std::string& step)
    {
        if (!Until([&] { return Respond() ? false : Shown("MapTopPanel/BtnTurn"); }, kWindowFrames))
            return ::testing::AssertionFailure() << step << ": no map\n" << Describe();
        Look("map_" + step);
        if (!Shown("/Map/MapWnd/MapFrame"))
            return ::testing::AssertionFailure() << step << ": the map is not shown\n" << Describe();
        if (!ProvincePoint("Gullhaven").IsDefined())
            return ::testing::AssertionFailure() << step << ": a tap on the map selects nothing";
        for (const char* mode : {"Domain", "Recruit"}) {
            Tap(std::string("MapTopPanel/Btn") + mode);
            const std::string back =
                std::string(mode) == "Domain" ? "DomainTopPanel/BtnReturn" : "RecruitTopPanel/BtnTurn";
            if (!WaitFor(back))
                return ::testing::AssertionFailure() << step << ": no " << mode << " panel\n" << Describe();
            Look(std::string(mode) + "_" + step);
            const bool shown = Shown("/Map/MapWnd/MapFrame");
            Tap(back);
            if (!shown)
                return ::testing::AssertionFailure() << step << ": " << mode << " shows no map";
            if (!Until([&] { return Respond() ? false : Shown("MapTopPanel/BtnTurn"); }, kWindowFrames))
                return ::testing::AssertionFailure() << step << ": no way back from " << mode << "\n"
                                                     << Describe();
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(HotSeatTest, ALevelWonInDefenceIsShownInItsOwnersTurn)
{
    ASSERT_TRUE(StartHotSeat());
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();
    ASSERT_TRUE(AttackAndRetreat("Alderwick", "Swanmere"));
    ASSERT_TRUE(UntilTurnOf(second)) << Describe();
    ASSERT_TRUE(AttackAndRetreat("Swanmere", "Alderwick"));
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();
    // Each attacker sounded the retreat: his battle is lost, and said to be
    // a retreat.
    EXPECT_EQ(m_results, std::vector<std::string>(2, "Defeat: You retreated from the battle."));

    ASSERT_EQ(m_skills.size(), 2u) << "one new level for each defender";
    EXPECT_EQ(m_skills[0].hero, second);
    EXPECT_EQ(m_skills[1].hero, first);
    for (const SkillsShown& shown : m_skills)
        EXPECT_EQ(shown.hero, shown.turnOf) << "a skills window in another person's turn";
    EXPECT_EQ(Describe(TextFaults()), "");
}

// Three people and a computer lord: the second person is knocked out in the
// first one's turn, reads his end and leaves; the others play on with the
// map whole, each turn notice naming the seat a person was set up in, until
// the third, left alone, wins; a hot seat's win is not entered.
TEST_P(HotSeatTest, APersonKnockedOutLeavesAndTheOthersPlayOnToTheEnd)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();
    ASSERT_TRUE(Tap("/Main/MainMenu/Map"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnSelMiss")) << Describe();
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnSelMiss"));
    ASSERT_TRUE(WaitFor("SelScenarioWnd/BtnOk")) << Describe();
    std::vector<CWindow*> missions;
    for (const SeenWindow& seen : Visible())
        if (seen.path.size() >= 10 && seen.path.compare(seen.path.size() - 10, 10, "MissionBtn") == 0)
            missions.push_back(seen.window);
    ASSERT_GE(missions.size(), 2u) << Describe();
    TapOn(missions[1]);
    Frames(5);
    ASSERT_NE(TextOf("FrameRight/RtMission").find("Saltmere"), std::string::npos) << Describe();
    ASSERT_TRUE(Tap("SelScenarioWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnStart")) << Describe();
    // The mission offers a number of people first; three are chosen.
    // Its outer buttons jump to the ends: the one inside the last steps on.
    std::vector<CWindow*> buttons;
    for (CWindow* c = Find("/Map/NewGameWnd/ScrHumans")->GetFirstChild(); c != nullptr;
         c = c->GetNextSibling())
        if (c->IsVisible())
            buttons.push_back(c);
    std::sort(buttons.begin(), buttons.end(), [](CWindow* a, CWindow* b) {
        return a->GetNode()->screenRect.Left() < b->GetNode()->screenRect.Left();
    });
    ASSERT_GE(buttons.size(), 3u);
    for (int tap = 0; tap < 4 && TextOf("/Map/NewGameWnd/ScrHumans") != "3"; ++tap) {
        TapOn(buttons[buttons.size() - 2]);
        Frames(5);
    }
    ASSERT_EQ(TextOf("/Map/NewGameWnd/ScrHumans"), "3") << Describe();
    Look("new_hot_seat_of_three");
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnStart"));
    for (int person = 0; person < 3; ++person) {
        ASSERT_TRUE(WaitFor("/Map/MapWnd/CustPlrWnd/BtnStart")) << Describe();
        ASSERT_TRUE(Tap("/Map/MapWnd/CustPlrWnd/BtnStart"));
        Frames(5);
    }
    const CStr mission = Game().missionPath;
    const int entered = HallOfFameCount(mission);
    const std::string first = "Lady Wenna Tide", second = "Ser Halden Brine", third = "Mother Gorse";
    // A round in which each ends his turn, told his seat.
    const std::string seats[] = {first, second, third};
    for (int seat = 0; seat < 3; ++seat) {
        ASSERT_TRUE(UntilTurnOf(seats[seat])) << Describe();
        EXPECT_EQ(m_seatOf[seats[seat]], "Player " + std::to_string(seat + 1));
        ASSERT_TRUE(Tap("MapTopPanel/BtnTurn"));
    }
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();

    // The second falls in the first one's turn.
    KnockOut(second);
    std::string help;
    ASSERT_TRUE(LeavesTheGame(second, "Player 2", help));
    EXPECT_NE(help.find("others play on"), std::string::npos) << help;
    EXPECT_EQ(help.find("campaign is over"), std::string::npos) << help;
    ASSERT_TRUE(MapWhole("after_the_second_left"));
    ASSERT_TRUE(Tap("MapTopPanel/BtnTurn"));
    ASSERT_TRUE(UntilTurnOf(third)) << Describe();
    EXPECT_EQ(m_seatOf[third], "Player 3") << "the seat a person was set up in";
    ASSERT_TRUE(MapWhole("in_the_third_ones_turn"));

    // The computer falls, and then the first, in the third one's turn: the
    // third is left alone and wins.
    KnockOut("Captain Rusk");
    KnockOut(first);
    ASSERT_TRUE(LeavesTheGame(first, "Player 1", help));
    ASSERT_TRUE(MapWhole("after_the_first_left"));
    ASSERT_TRUE(Tap("MapTopPanel/BtnTurn"));
    ASSERT_TRUE(Until([&] { return Respond() ? false : Shown("/Map/MapWnd/VictoryWnd/RtMessage"); },
                      kGameComputerFrames))
        << Describe();
    Look("victory_of_the_third");
    EXPECT_EQ(TextOf("/Map/MapWnd/VictoryWnd"), third);
    help = ReadHelp(Find("/Map/MapWnd/VictoryWnd"), "victory");
    EXPECT_NE(help.find("campaign is over"), std::string::npos) << help;
    ASSERT_TRUE(Tap("/Map/MapWnd/VictoryWnd/RtMessage"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/VictoryWnd/BtnExit")) << Describe();
    ASSERT_TRUE(Tap("/Map/MapWnd/VictoryWnd/BtnExit"));
    bool named = false, hall = false;
    ASSERT_TRUE(Until(
        [&] {
            named = named || Shown("/Main/PlayerNameWnd");
            hall = hall || Shown("/Main/HallOfFameWnd");
            return Respond() ? false : Shown("/Main/MainMenu/ResumeGame");
        },
        kWindowFrames))
        << Describe();
    EXPECT_FALSE(named || hall) << "a hot seat's win is not entered";
    EXPECT_EQ(HallOfFameCount(mission), entered);
    EXPECT_FALSE(Find("/Main/MainMenu/ResumeGame")->IsEnabled()) << "the ended game's save is gone";
    EXPECT_EQ(Describe(TextFaults()), "");
}

// The lord of Lowfield leads his capital's whole garrison out to take a
// province of nobody's; the other lord, next door, besieges the empty
// capital. The trebuchet is paid as the siege window said, and the top
// bar shows what it left while the notice tells of the capital taken
// without a fight; its lord is then told of his end alone.
TEST_P(HotSeatTest, AnEmptyCapitalTakenShowsWhatTheSiegeLeft)
{
    ASSERT_TRUE(StartHotSeat());
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();
    // Next door to Lowfield: Swanmere taken in a quick battle.
    ASSERT_TRUE(DoubleTapProvince("Alderwick")) << Describe();
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();
    m_armyAt = "Alderwick";
    ASSERT_TRUE(March({"Swanmere"}, 1)) << "Swanmere attacked\n" << Describe();
    ASSERT_TRUE(UntilTurnOf(second)) << Describe();
    GarrisonIntoArmy();
    ASSERT_TRUE(DoubleTapProvince("Fordham")) << Describe();
    ASSERT_TRUE(UntilTurnOf(first)) << Describe();
    ASSERT_EQ(m_armyAt, "Swanmere") << "Swanmere won";
    ASSERT_TRUE(Besiege(kEnemyCapital, 1)) << "the empty capital attacked\n" << Describe();
    ASSERT_TRUE(Until(
        [&] {
            if (m_siegesPaid == 0)
                Respond();
            return m_siegesPaid > 0;
        },
        kGameComputerFrames))
        << Describe();
    EXPECT_EQ(m_siegePaidAt, "the notice of a province taken without a fight");
    // The capital taken, its lord's end is told to him alone: nothing of
    // the other lord's shows behind it, his treasury neither.
    ASSERT_TRUE(Until(
        [&] {
            for (const std::string& line : Read(FindKind("CMessageWnd")))
                if (line.find("your game is over") != std::string::npos)
                    return true;
            return false;
        },
        kWindowFrames))
        << Describe();
    Look("capital_taken");
    EXPECT_EQ(Treasury(), "(no treasury shown)");
    std::string help;
    ASSERT_TRUE(LeavesTheGame(second, m_seatOf[second], help));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/VictoryWnd/RtMessage")) << Describe();
    EXPECT_EQ(TextOf("/Map/MapWnd/VictoryWnd"), first) << "his rival gone, the other lord has won";
    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, HotSeatTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
