// What a buyer reads of a squad type holds of the shipped types: every claim
// a description makes is in the table below, in the words it is made in,
// and each holds of the numbers or of the equal-price battles, one squad
// against one bought for 150, 300, 1,000 and 3,000 gold, attacking and
// defending, on three layouts with five seeds each. A description that says
// more than the table checks is refused as surely as one the battles belie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_flow.h"
#include "battle/battle_rules.h"
#include "battle/equal_price_battles.h"
#include "battle/side_ai.h"
#include "core/resource_mgr.h"
#include "game/squad_type.h"
#include "tests/support/build_folder.h"

namespace {

// One table of battles is fought per price, in this order. A claim drawn from the battles must
// hold at all four prices, so a result that changes at 3,000 gold already makes it false.
constexpr int32_t kPrices[] = {150, 300, 1000, 3000};
constexpr int32_t kLayouts = 3;
// Three layouts and five seeds give a pair 15 battles per role and price. Fifteen is odd, so "more
// than half" means at least 8 wins, and a tie cannot occur.
constexpr int32_t kRounds = 5;
// A pair's battles in one role at one price.
constexpr int32_t kPerRole = kLayouts * kRounds;

// Picks which of the two win tables a check reads: attackingWins or defendingWins.
enum class Role {
    Attacking,
    Defending
};

// A type shoots when the low four bits of rangedAttack are non-zero. The claims compare shot
// weight through the same mask, so the higher bits never count.
bool IsShooter(const CSquadType* t)
{
    return (t->rangedAttack & 0x0F) != 0;
}

// Riders are recognised by id alone. Only the types named Horseman and Knight count, whatever
// their numbers.
bool IsRider(const CSquadType* t)
{
    return t->typeId == CStr("Horseman") || t->typeId == CStr("Knight");
}

// Foot that fight hand to hand: neither riders nor shooters.
bool IsFoot(const CSquadType* t)
{
    return !IsShooter(t) && !IsRider(t);
}

// The equal-price battles of every field type against every other, fought
// once for the whole test program.
class Battles {
public:
    // Every pair is fought at every price here, at construction. The object is built once, in
    // SetUpTestSuite, and shared by every test.
    Battles()
    {
        for (int32_t price : kPrices)
            m_byPrice.push_back(FightEveryTypeAgainstEveryOther(price, kLayouts, kRounds));
    }
    // Positions in the first price's type list are used as indices into every price's win tables.
    // front() needs m_byPrice to be non-empty, and the four entries of kPrices ensure that.
    const std::vector<const CSquadType*>& Types() const { return m_byPrice.front().types; }
    // Whether `a` wins more than half its battles against `b` in the role,
    // at every price.
    bool Beats(const CSquadType* a, const CSquadType* b, Role role) const
    {
        const size_t i = Index(a), j = Index(b);
        for (const EqualPriceDuels& d : m_byPrice) {
            const int32_t won = role == Role::Attacking ? d.attackingWins[i][j] : d.defendingWins[i][j];
            // Doubling the wins avoids integer division. For example, 8 of 15 gives 16 > 15 and
            // passes, while 7 gives 14, and the check fails at that price and so overall.
            if (2 * won <= kPerRole)
                return false;
        }
        return true;
    }
    // Needs a win in both roles at every price, which is eight separate majorities.
    bool BeatsEitherWay(const CSquadType* a, const CSquadType* b) const
    {
        return Beats(a, b, Role::Attacking) && Beats(a, b, Role::Defending);
    }
    // Whether, in the role, `a` beats more than half the other types that
    // pass `among`, at every price; and whether more than half of them beat it.
    bool BeatsMost(const CSquadType* a, Role role, const std::function<bool(const CSquadType*)>& among) const
    {
        // Most does the counting. This lambda only says whether `a` won its majority against one
        // rival `b` at one price index.
        return Most(a, among, [&](const CSquadType* b, size_t price) {
            const EqualPriceDuels& d = m_byPrice[price];
            const int32_t won = role == Role::Attacking ? d.attackingWins[Index(a)][Index(b)]
                                                        : d.defendingWins[Index(a)][Index(b)];
            return 2 * won > kPerRole;
        });
    }
    bool LosesToMost(const CSquadType* a, Role role,
                     const std::function<bool(const CSquadType*)>& among) const
    {
        // The same battles are read from the rival's side. When `a` defends, `b` attacks, so the
        // opposite role's table is read with the indices swapped.
        const Role theirs = role == Role::Attacking ? Role::Defending : Role::Attacking;
        return Most(a, among, [&](const CSquadType* b, size_t price) {
            const EqualPriceDuels& d = m_byPrice[price];
            const int32_t won = theirs == Role::Attacking ? d.attackingWins[Index(b)][Index(a)]
                                                          : d.defendingWins[Index(b)][Index(a)];
            return 2 * won > kPerRole;
        });
    }
    // Whether `a` wins more than half of all its battles in the role, at
    // every price.
    bool WinsMoreThanHalf(const CSquadType* a, Role role) const
    {
        const size_t i = Index(a);
        for (const EqualPriceDuels& d : m_byPrice) {
            int32_t won = 0, fought = 0;
            for (size_t j = 0; j < Types().size(); ++j) {
                if (j == i)
                    continue;
                won += role == Role::Attacking ? d.attackingWins[i][j] : d.defendingWins[i][j];
                fought += kPerRole;
            }
            // Wins are summed over all rivals rather than judged pair by pair. For example, with
            // 12 types a price gives 11 × 15 = 165 battles, and `a` needs at least 83 wins,
            // however they are spread.
            if (2 * won <= fought)
                return false;
        }
        return true;
    }

private:
    size_t Index(const CSquadType* t) const
    {
        // Finds the position of `t` in Types() by a linear search on every call.
        return size_t(std::find(Types().begin(), Types().end(), t) - Types().begin());
    }
    bool Most(const CSquadType* a, const std::function<bool(const CSquadType*)>& among,
              const std::function<bool(const CSquadType*, size_t)>& counts) const
    {
        // Each price is judged on its own, and failing at any one price fails the whole check.
        for (size_t price = 0; price < m_byPrice.size(); ++price) {
            int32_t of = 0, yes = 0;
            for (const CSquadType* b : Types()) {
                if (b == a || !among(b))
                    continue;
                ++of;
                yes += counts(b, price);
            }
            // An empty group fails instead of passing vacuously. For example, of 5 rivals, 3 yes
            // gives 6 > 5 and passes, while 2 yes gives 4 and fails.
            if (of == 0 || 2 * yes <= of)
                return false;
        }
        return true;
    }
    // Holds one duel table per entry of kPrices, in the same order. An index into it is the price
    // index that Most passes to its counter.
    std::vector<EqualPriceDuels> m_byPrice;
};

class SquadDescriptions : public ::testing::Test {
protected:
    // The order matters: resources come before squad types, types before rules, and the AI player
    // is installed before Battles fights anything. A failing ASSERT returns from this function at
    // once, so the steps after it are skipped.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        LoadSquadTypes();
        ASSERT_TRUE(LoadBattleRules("/rules/battle/battle"));
        // Keeps the AI installed before the suite, so teardown can restore it.
        s_saved = InstalledBattleAi();
        InstallBattleAiPlayer();
        s_battles = new Battles;
    }
    static void TearDownTestSuite()
    {
        // Setup is undone in reverse, with the battles, built last, freed first.
        delete s_battles;
        s_battles = nullptr;
        InstallBattleAi(s_saved);
        UnloadBattleRules();
        FreeSquadTypes();
        CResourceMgr::Shutdown();
    }
    // A missing id records a failure naming the id but still returns null. FaultsOf checks for
    // that null before using the type.
    static const CSquadType* Type(const char* id)
    {
        const CSquadType* t = FindSquadType(CStr(id));
        EXPECT_NE(t, nullptr) << id;
        return t;
    }
    // Scans every registered type, whereas EveryOther scans only the fought types. The claims
    // built on it are strict, because another type that ties already passes `rivals` and makes the
    // claim false.
    static bool NoOther(const CSquadType* t, const std::function<bool(const CSquadType*)>& rivals)
    {
        for (const CSquadType* other : SquadTypeRegistry())
            if (other != t && rivals(other))
                return false;
        return true;
    }
    // Returns true vacuously when no other fought type passes `among`, unlike Most.
    static bool EveryOther(const CSquadType* t, const std::function<bool(const CSquadType*)>& among,
                           const std::function<bool(const CSquadType*)>& holds)
    {
        for (const CSquadType* other : s_battles->Types())
            if (other != t && among(other) && !holds(other))
                return false;
        return true;
    }

    // One claim: the exact words, case and punctuation included, that the type's description must
    // contain, and the test that must hold of the type.
    struct Claim {
        const char* id;
        const char* words;
        std::function<bool(const CSquadType*)> holds;
    };
    // Every claim the shipped descriptions make.
    static std::vector<Claim> Claims();
    // What is wrong with `text` as the description of type `id`.
    struct Faults {
        std::vector<std::string> unsaid;     // claims of the type the text does not make
        std::vector<std::string> untrue;     // claims it makes that do not hold
        std::vector<std::string> unchecked;  // words of it that are in no claim
    };
    static Faults FaultsOf(const char* id, const std::string& text);

    // Owned by the suite: created last in setup and deleted first in teardown. The claims' lambdas
    // keep this address, so they are only valid between the two.
    static Battles* s_battles;
    static BattleAiInstall s_saved;
};

Battles* SquadDescriptions::s_battles = nullptr;
BattleAiInstall SquadDescriptions::s_saved;

// The list is rebuilt on every call. The claims of one id are matched in the order listed here.
std::vector<SquadDescriptions::Claim> SquadDescriptions::Claims()
{
    // Claims outlive this call: they hold what they use, the battles by address.
    const Battles* const b = s_battles;
    auto price = [](const CSquadType* x) { return UnitPrice(x); };
    // Riders beat a type only if Horseman and Knight each beat it in both roles at every price.
    auto ridersBeat = [=](const CSquadType* t) {
        return b->BeatsEitherWay(Type("Horseman"), t) && b->BeatsEitherWay(Type("Knight"), t);
    };
    auto ridersAndWardensBeat = [=](const CSquadType* t) {
        return ridersBeat(t) && b->BeatsEitherWay(Type("Warden"), t);
    };
    // Shooters left to defend lose at equal price: a buyer who means to hold
    // a province with them alone must know it.
    auto defendingLosesToMost = [=](const CSquadType* t) {
        // The filter accepts every rival, so in defence `t` must lose to more than half of all
        // other fought types at each price.
        return b->LosesToMost(t, Role::Defending, [](const CSquadType*) { return true; });
    };
    // Every other shooter must lose to `t` in both roles at every price. With no other shooter,
    // the claim holds vacuously.
    auto ridesDownShooters = [=](const CSquadType* t) {
        return EveryOther(t, IsShooter, [&](const CSquadType* s) { return b->BeatsEitherWay(t, s); });
    };
    // The reverse direction: every other hand-to-hand foot type must beat `t` in both roles.
    auto footBeat = [=](const CSquadType* t) {
        return EveryOther(t, IsFoot, [&](const CSquadType* f) { return b->BeatsEitherWay(f, t); });
    };
    return {
        {"Archer", "Attacking, they shoot most foot soldiers down before they arrive",
         [=](const CSquadType* t) { return b->BeatsMost(t, Role::Attacking, IsFoot); }},
        {"Archer", "riders and wardens reach them", ridersAndWardensBeat},
        {"Archer", "defending the open field, they lose to most squads", defendingLosesToMost},

        {"Axeman", "They cut through shield walls",
         [=](const CSquadType* t) {
             // Needs both a positive melee bonus and the battles to agree. Neither a bonus that
             // loses nor a win without the bonus passes.
             return t->MeleeBonusAgainst(Type("Swordsman")) > 0 && b->BeatsEitherWay(t, Type("Swordsman")) &&
                    b->BeatsEitherWay(t, Type("Warden"));
         }},

        {"Crossbowman", "The slowest on the field",
         [=](const CSquadType* t) {
             // Strict: another type with an equal moveSpeed already makes the claim false.
             return NoOther(t, [&](const CSquadType* o) { return o->moveSpeed <= t->moveSpeed; });
         }},
        {"Crossbowman", "the heaviest shot",
         [=](const CSquadType* t) {
             return NoOther(t, [&](const CSquadType* o) {
                 // Compares the low four bits only, strictly, as for speed above.
                 return (o->rangedAttack & 0x0F) >= (t->rangedAttack & 0x0F);
             });
         }},
        {"Crossbowman", "hits knights and wardens hardest",
         [=](const CSquadType* t) {
             return t->RangedBonusAgainst(Type("Knight")) > 0 && t->RangedBonusAgainst(Type("Warden")) > 0;
         }},
        {"Crossbowman", "riders beat them", ridersBeat},
        {"Crossbowman", "defending the open field, they lose to most squads", defendingLosesToMost},

        {"Fenrunner", "The fastest of the shooters",
         [=](const CSquadType* t) {
             // Only other shooters are compared, so a faster rider does not matter. An equal speed
             // among shooters fails the claim.
             return NoOther(
                 t, [&](const CSquadType* o) { return IsShooter(o) && o->moveSpeed >= t->moveSpeed; });
         }},
        {"Fenrunner", "riders run them down", ridersBeat},
        {"Fenrunner", "defending the open field, they lose to most squads", defendingLosesToMost},

        {"Horseman", "They run down every kind of shooter", ridesDownShooters},
        {"Horseman", "foot that fight hand to hand beat them", footBeat},

        {"Knight", "They ride down every kind of shooter", ridesDownShooters},
        {"Knight", "few for their price",
         [=](const CSquadType* t) {
             // Needs strictly the highest UnitPrice among all registered types.
             return NoOther(t, [&](const CSquadType* o) { return price(o) >= price(t); });
         }},
        {"Knight", "they lose to all foot that fight hand to hand", footBeat},

        {"Militia", "Cheap and many",
         [=](const CSquadType* t) {
             // Needs strictly the lowest UnitPrice, the mirror of the knights' claim.
             return NoOther(t, [&](const CSquadType* o) { return price(o) <= price(t); });
         }},
        {"Militia", "for the same gold they beat riders",
         [=](const CSquadType* t) {
             return b->BeatsEitherWay(t, Type("Horseman")) && b->BeatsEitherWay(t, Type("Knight"));
         }},
        {"Militia", "defending, they hold off most foot soldiers",
         [=](const CSquadType* t) { return b->BeatsMost(t, Role::Defending, IsFoot); }},
        {"Militia", "every shooter cuts them down when they defend",
         [=](const CSquadType* t) {
             // Each shooter, attacking, must beat the militia, so the militia must lose in defence
             // to every shooter at every price.
             return EveryOther(t, IsShooter,
                               [&](const CSquadType* s) { return b->Beats(s, t, Role::Attacking); });
         }},

        {"Ranger", "Arrows hurt them less", [](const CSquadType* t) { return t->rangedDefence > 0; }},
        {"Ranger", "their own shots are light",
         [=](const CSquadType* t) {
             return NoOther(t, [&](const CSquadType* o) {
                 // Not strict: only a shooter with a lighter shot refutes the claim, so a ranger
                 // tied for lightest passes.
                 return IsShooter(o) && (o->rangedAttack & 0x0F) < (t->rangedAttack & 0x0F);
             });
         }},
        {"Ranger", "riders and wardens beat them", ridersAndWardensBeat},
        {"Ranger", "defending the open field, they lose to most squads", defendingLosesToMost},

        {"Slinger", "Cheap to raise",
         [=](const CSquadType* t) {
             // Likewise, only a cheaper shooter refutes the claim, and ties with other shooters
             // pass.
             return NoOther(t, [&](const CSquadType* o) { return IsShooter(o) && price(o) < price(t); });
         }},
        {"Slinger", "their stones are light and their feet slow",
         [=](const CSquadType* t) {
             return NoOther(t, [&](const CSquadType* o) {
                 // Either a lighter shooter or a slower type refutes the claim. Crossbowman is
                 // left out of the speed test, so this claim and the crossbowmen's "slowest on the
                 // field" can both hold.
                 return (IsShooter(o) && (o->rangedAttack & 0x0F) < (t->rangedAttack & 0x0F)) ||
                        (o->moveSpeed < t->moveSpeed && o->typeId != CStr("Crossbowman"));
             });
         }},
        {"Slinger", "riders and wardens beat them", ridersAndWardensBeat},
        {"Slinger", "defending the open field, they lose to most squads", defendingLosesToMost},

        {"Spearman", "Riders break on their points",
         [=](const CSquadType* t) {
             // Four conditions: a positive melee bonus against each rider, and a win over each
             // rider in both roles.
             return t->MeleeBonusAgainst(Type("Horseman")) > 0 && t->MeleeBonusAgainst(Type("Knight")) > 0 &&
                    b->BeatsEitherWay(t, Type("Horseman")) && b->BeatsEitherWay(t, Type("Knight"));
         }},

        {"Swordsman", "Shields turn blows and arrows alike",
         [](const CSquadType* t) { return t->meleeDefence > 0 && t->rangedDefence > 0; }},
        {"Swordsman", "riders break on them",
         [=](const CSquadType* t) {
             return b->BeatsEitherWay(t, Type("Horseman")) && b->BeatsEitherWay(t, Type("Knight"));
         }},
        {"Swordsman", "axes cut through",
         [=](const CSquadType* t) {
             return Type("Axeman")->MeleeBonusAgainst(t) > 0 && b->BeatsEitherWay(Type("Axeman"), t);
         }},

        {"Warden", "Stubborn", [=](const CSquadType* t) { return b->WinsMoreThanHalf(t, Role::Defending); }},
        {"Warden", "hard to wound",
         [=](const CSquadType* t) {
             return NoOther(t, [&](const CSquadType* o) {
                 // Strict in both defences: any other type that matches or exceeds either value
                 // refutes the claim.
                 return o->meleeDefence >= t->meleeDefence || o->rangedDefence >= t->rangedDefence;
             });
         }},
        {"Warden", "two blows for every one",
         [](const CSquadType* t) { return (t->meleeSecond & 0x0F) == 2; }},
    };
}

SquadDescriptions::Faults SquadDescriptions::FaultsOf(const char* id, const std::string& text)
{
    Faults faults;
    const CSquadType* t = Type(id);
    if (t == nullptr)
        return faults;
    // Claims are cut out of a working copy, and whatever remains afterwards is checked word by
    // word.
    std::string rest = text;
    for (const Claim& c : Claims()) {
        if (std::string(c.id) != id)
            continue;
        // find is case-sensitive and takes the first occurrence. For example, "They shoot most
        // foot soldiers…" lacks "Attacking, they shoot…", so that archer claim is unsaid and its
        // words stay in rest.
        const size_t at = rest.find(c.words);
        if (at == std::string::npos) {
            faults.unsaid.push_back(c.words);
            continue;
        }
        // The claim is replaced by a space rather than erased, so the words on either side cannot
        // fuse into one word, and a later claim cannot match across the cut.
        rest.replace(at, std::string(c.words).size(), " ");
        // A claim is judged only if its words were found. An unsaid claim is never evaluated.
        if (!c.holds(t))
            faults.untrue.push_back(c.words);
    }
    // Between the claims only the words that join them.
    const std::set<std::string> joining = {"and", "but", "yet", "with", "which"};
    std::string word;
    // Runs one position past the end, reading a space there, so the final word is flushed like the
    // others.
    for (size_t i = 0; i <= rest.size(); ++i) {
        const char c = i < rest.size() ? rest[i] : ' ';
        // Only letters build words, lowercased, and other characters end a word. For example,
        // after the Militia claims are cut from "Cheap and many; they hold a line for a while.",
        // the leftover words they, hold, a, line, for, a, while are all reported as unchecked.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += char(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (!word.empty() && joining.count(word) == 0)
            faults.unchecked.push_back(word);
        word.clear();
    }
    return faults;
}

// Puts each item on its own indented line, ready to append to a failure message.
std::string Listed(const std::vector<std::string>& items)
{
    std::string list;
    for (const std::string& item : items)
        list += "\n  " + item;
    return list;
}

TEST_F(SquadDescriptions, EveryClaimOfEveryShippedDescriptionHolds)
{
    int32_t described = 0;
    for (const CSquadType* t : s_battles->Types()) {
        // Attaches the type's id and its whole text to any failure below.
        SCOPED_TRACE(std::string(t->typeId.Chars()) + ": " + t->extras.Chars());
        const Faults faults = FaultsOf(t->typeId.Chars(), t->extras.Chars());
        // Counts the fought types whose text is non-empty; each bool adds 0 or 1.
        described += !t->extras.IsEmpty();
        EXPECT_TRUE(faults.unsaid.empty()) << "claims it does not make:" << Listed(faults.unsaid);
        EXPECT_TRUE(faults.untrue.empty()) << "claims that do not hold:" << Listed(faults.untrue);
        EXPECT_TRUE(faults.unchecked.empty()) << "words in no claim:" << Listed(faults.unchecked);
    }
    EXPECT_EQ(described, int32_t(SquadTypeRegistry().size()))
        << "every type is described, and takes the field";
}

// Words the battles belie, and words that claim what nothing checks: each
// once shipped.
TEST_F(SquadDescriptions, WordsTheBattlesDoNotBearOutAreRefused)
{
    // Pairs an id with a text that must be refused.
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        // Crossbowmen win some battles against them.
        {"Knight",
         "No shooter outlives their charge, but few for their price, they lose to foot and horse alike."},
        {"Knight", "No archer outlives their charge, but spears stop them."},
        {"Knight", "A charge that few can stand."},
        // Attacking, they beat axemen and swordsmen; defending, every
        // shooter does.
        {"Militia",
         "Cheap and many: for the same gold they wear down foot and horse, but most shooters cut them down."},
        {"Militia", "Cheap and many; they hold a line for a while."},
        // Attacking, they beat wardens at 1,000 gold and more.
        {"Crossbowman", "The slowest on the field, with the heaviest shot. It hits knights and wardens "
                        "hardest, yet alone they lose "
                        "to both."},
        {"Crossbowman", "Slow to load, but a bolt pierces plate."},
        // Defending, swordsmen and spearmen beat them.
        {"Archer",
         "They shoot most foot soldiers down before they arrive, but riders and wardens reach them."},
        {"Archer", "They thin an enemy before it arrives, and fall if it does."},
        // Attacking, they win more than they lose.
        {"Ranger",
         "Arrows hurt them less, but their own shots are light: alone, they lose more often than they win."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.text);
        // Refused for what it says, not merely for what it leaves out.
        const Faults faults = FaultsOf(c.id, c.text);
        // Leaving claims out is not enough to be refused: at least one claim made must be false,
        // or at least one word must be left over outside every claim.
        EXPECT_FALSE(faults.untrue.empty() && faults.unchecked.empty());
    }
}

}  // namespace
