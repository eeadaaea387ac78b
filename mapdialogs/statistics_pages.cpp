/*
 * Builds and fills four pages of end-of-game statistics from a hall of fame entry. Build makes
 * each page as a composite window, then its captions and the value controls it keeps as members.
 * Fill copies an entry and writes turns, resources, armies and battle counts into those controls,
 * so Build must run first. ShowPage shows one page by its number from 1 and repaints their parent
 * once.
 */
#include "mapdialogs/statistics_pages.h"

#include <algorithm>
#include <vector>

#include "game/hall_of_fame.h"
#include "game/player_colour.h"
#include "game/resource_bundle.h"
#include "mapdialogs/item_list_wnd.h"
#include "ui/child_path.h"
#include "ui/composite_wnd.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/text_format.h"

namespace {

// Pairs each resource index with its kind name and hands both arrays with their length; an empty
// bundle passes a count of 0. The vectors outlive the call, so the data() pointers stay valid
// while SetAmounts runs.
void ShowBundle(CResWnd* control, const CResourceBundle& bundle)
{
    std::vector<CStr> codes;
    std::vector<int32_t> amounts;
    for (int i = 0; i < bundle.Count(); ++i) {
        codes.push_back(ResourceKindName(i));
        amounts.push_back(bundle[i]);
    }
    control->SetAmounts(codes.data(), amounts.data(), static_cast<int32_t>(codes.size()), true);
}

void ShowArmy(CItemListWnd* control, const CArmy& army)
{
    // Squads without units are left out; the strongest types come last.
    control->Fill(army, SquadFaceLeft, true, false, true);
}

}  // namespace

void StatisticsPages::Build(CWindow* window, const CStr& path)
{
    static const char* const kPages[] = {"Page1", "Page2", "Page3", "Page4"};
    // The hall of fame keeps no lord's colour with a result: the end of the
    // game and the hall show the same pages alike, every squad in the
    // colour of no lord, whatever colour the windows around them have.
    for (int32_t i = 0; i < kPageCount; ++i) {
        // A page whose layout gives no window is still kept; it is left uncoloured here, and
        // ShowPage skips it.
        m_pages[i] = new CCompositeWnd(window, ChildPath(path, kPages[i]), true);
        if (m_pages[i]->Window() != nullptr)
            m_pages[i]->Window()->SetSideColour(kNeutralColour, false);
    }
    const CStr p1 = ChildPath(path, "Page1"), p2 = ChildPath(path, "Page2");
    const CStr p3 = ChildPath(path, "Page3"), p4 = ChildPath(path, "Page4");
    CWindow* w1 = m_pages[0]->Window();
    CWindow* w2 = m_pages[1]->Window();
    CWindow* w3 = m_pages[2]->Window();
    CWindow* w4 = m_pages[3]->Window();
    // Captions and heading icons are made and not kept; only the controls that Fill writes to are
    // stored in members.
    new CLabel(w1, ChildPath(p1, "LblGame"), true);
    new CIconWnd(w1, ChildPath(p1, "HLGame"));
    turns = new CMarkupWnd(w1, ChildPath(p1, "RtTurns"), true);
    difficulty = new CMarkupWnd(w1, ChildPath(p1, "RtDifficulty"), true);
    score = new CMarkupWnd(w1, ChildPath(p1, "RtScore"), true);
    hero = new CMarkupWnd(w1, ChildPath(p1, "RtHero"), true);
    new CLabel(w2, ChildPath(p2, "LblRes"), true);
    new CIconWnd(w2, ChildPath(p2, "HLRes"));
    new CLabel(w2, ChildPath(p2, "RLblTaxes"), true);
    taxes = new CResWnd(w2, ChildPath(p2, "ResTaxes"), true);
    new CLabel(w2, ChildPath(p2, "RLblSpent"), true);
    spent = new CResWnd(w2, ChildPath(p2, "ResSpent"), true);
    new CLabel(w2, ChildPath(p2, "RLblStolen"), true);
    stolen = new CTextWnd(w2, ChildPath(p2, "RtStolen"), true);
    new CLabel(w2, ChildPath(p2, "RLblTheft"), true);
    theft = new CTextWnd(w2, ChildPath(p2, "RtTheft"), true);
    new CLabel(w2, ChildPath(p2, "RLblFinal"), true);
    finalResources = new CResWnd(w2, ChildPath(p2, "ResFinal"), true);
    new CLabel(w3, ChildPath(p3, "LblArmies"), true);
    new CIconWnd(w3, ChildPath(p3, "HLArmies"));
    new CLabel(w3, ChildPath(p3, "ALblRecr"), true);
    recruited = new CItemListWnd(w3, ChildPath(p3, "ArmyRecr"), true);
    new CLabel(w3, ChildPath(p3, "ALblJoin"), true);
    joined = new CItemListWnd(w3, ChildPath(p3, "ArmyJoin"), true);
    new CLabel(w3, ChildPath(p3, "BLblAssasin"), true);
    assassinated = new CItemListWnd(w3, ChildPath(p3, "ArmyAssasin"), true);
    new CLabel(w3, ChildPath(p3, "BLblFinal"), true);
    finalArmy = new CItemListWnd(w3, ChildPath(p3, "ArmyFinal"), true);
    new CLabel(w4, ChildPath(p4, "LblBattle"), true);
    new CIconWnd(w4, ChildPath(p4, "HLBattle"));
    totalBattles = new CMarkupWnd(w4, ChildPath(p4, "RtTotalNum"), true);
    victories = new CMarkupWnd(w4, ChildPath(p4, "RtVictNum"), true);
    defeats = new CMarkupWnd(w4, ChildPath(p4, "RtDeftNum"), true);
    retreats = new CMarkupWnd(w4, ChildPath(p4, "RtRetrNum"), true);
    // All eight markup texts and the three resource controls get the same statistics ink.
    for (CMarkupWnd* text : {turns, difficulty, score, hero, totalBattles, victories, defeats, retreats})
        text->foreground = kStatisticsInk;
    for (CResWnd* amounts : {taxes, spent, finalResources})
        amounts->amountColour = kStatisticsInk;
    new CLabel(w4, ChildPath(p4, "BLblKilled"), true);
    killed = new CItemListWnd(w4, ChildPath(p4, "ArmyKilled"), true);
    new CLabel(w4, ChildPath(p4, "BLblLost"), true);
    lost = new CItemListWnd(w4, ChildPath(p4, "ArmyLost"), true);
}

void StatisticsPages::Fill(const CHallOfFameEntry& source)
{
    // The entry is copied first, and every field below is read from the copy held in m_entry
    // rather than from the caller's object.
    m_entry.Assign(source);
    const CHallOfFameEntry& entry = m_entry;
    turns->SetText(LocaleFormat("RtStatTurns", entry.turns), true);
    difficulty->SetText(LocaleFormat("RtStatDiff", LocaleText(DifficultyKey(entry.difficulty, "Normal"))),
                        true);
    score->SetText(LocaleFormat("RtStatScore", entry.score), true);
    hero->SetText(LocaleFormat("RtStatHero", entry.heroName, entry.heroBattle, entry.heroBuilder,
                               entry.heroStealth, entry.HeroLevel(), entry.heroExperience),
                  true);
    ShowBundle(taxes, entry.taxes);
    ShowBundle(spent, entry.spent);
    // Stolen and theft show only their gold, found by the kind's name rather than by index.
    FormatTextControl(stolen, entry.stolen.GetByChars("gold"));
    FormatTextControl(theft, entry.theft.GetByChars("gold"));
    ShowBundle(finalResources, entry.finalResources);
    ShowArmy(recruited, entry.recruited);
    ShowArmy(joined, entry.joined);
    ShowArmy(assassinated, entry.assassinated);
    ShowArmy(finalArmy, entry.finalArmy);
    // A battle left by retreat is booked as a defeat and as a retreat. Shown
    // once, among the retreats, every battle stands in one line and the
    // lines add up to the battles fought (the stored total, which adds the
    // retreats again, would count it twice).
    const int32_t heldToTheEnd = std::max<int32_t>(entry.defeats - entry.retreats, 0);
    // Example: 5 victories, 4 defeats, 3 retreats give 1 defeat held to the end and a total of 5 +
    // 1 + 3 = 9; if retreats exceed defeats the held figure clamps to 0. The sum is taken in 64
    // bits.
    totalBattles->SetText(
        LocaleFormat("RtTotalNum", int64_t(entry.victories) + heldToTheEnd + int32_t(entry.retreats)), true);
    victories->SetText(LocaleFormat("RtVictNum", int32_t(entry.victories)), true);
    // The defeats line shows only the battles held to the end, not the stored defeat count.
    defeats->SetText(LocaleFormat("RtDeftNum", heldToTheEnd), true);
    retreats->SetText(LocaleFormat("RtRetrNum", int32_t(entry.retreats)), true);
    ShowArmy(killed, entry.killed);
    ShowArmy(lost, entry.lost);
}

// n counts from 1; each page is shown only when its index plus one equals n, so 0 or any n above
// the page count hides every page.
void StatisticsPages::ShowPage(int32_t n)
{
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (m_pages[i] != nullptr && m_pages[i]->Window() != nullptr)
            m_pages[i]->Window()->Show(i + 1 == n, false);
    }
    // The pages are shown or hidden without repaint, then the first page's parent is invalidated
    // once to redraw them together.
    if (m_pages[0] != nullptr && m_pages[0]->Window() != nullptr &&
        m_pages[0]->Window()->GetParent() != nullptr)
        m_pages[0]->Window()->GetParent()->Invalidate(UndefinedRect, true);
}
