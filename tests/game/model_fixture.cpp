/*
 * Builds small game worlds directly in the running game's globals so tests of the rules, turn loop
 * and controllers start from exactly the state they name. SetUp registers the two squad types and
 * resets rules, session and map options. BuildWorld then fills the world from a SmallWorld
 * definition and overwrites the live player and province state by hand. Helpers such as
 * GiveTestControllers, SetArmy and Reach need a built world. ScriptedResponder answers UI requests
 * through a signal, SeedForRolls steers the random generator, and TearDown ends the session and
 * undoes the global hooks.
 */
#include "tests/game/model_fixture.h"

#include <algorithm>

#include "core/preferences.h"
#include "core/random.h"
#include "game/controller_factory.h"
#include "game/province_distance_map.h"
#include "game/report_list.h"

namespace {

// Sword: force 2, bought by 5, 10 gold; Bow: force 3, bought by 3, 8 gold and 2 metal.
const TestSquad kSword = {.id = "Sword", .name = "Sword", .buy = 5, .force = 2, .gold = 10};
const TestSquad kBow = {.id = "Bow", .name = "Bow", .buy = 3, .force = 3, .gold = 8, .metal = 2};

}  // namespace

const CSquadType* SwordType()
{
    return RegisterTestSquad(kSword);
}
const CSquadType* BowType()
{
    return RegisterTestSquad(kBow);
}

ScriptedResponder::ScriptedResponder()
{
    // Every request is recorded before the lookup, so Count also sees kinds that had no handler.
    // Unhandled kinds return 0; handled ones run the handler on the request's record and return
    // kUiResultOk.
    SigUiRequest.Connect([this](UiRequestKind kind, void* record) -> uint32_t {
        seen.push_back(kind);
        auto it = m_handlers.find(kind);
        if (it == m_handlers.end())
            return 0;
        it->second(record);
        return kUiResultOk;
    });
}

ScriptedResponder::~ScriptedResponder()
{
    // The connected lambda captures this, so the connection must not outlive the responder.
    SigUiRequest.Disconnect();
}

int ScriptedResponder::Count(UiRequestKind kind) const
{
    return int(std::count(seen.begin(), seen.end(), kind));
}

void ModelFixture::SetUp()
{
    SwordType();
    BowType();
    Rules() = GameRules{};
    BattleResult = 0;
    SessionInit(0);
    RunningGameState& g = Game();
    g.turn = 1;
    g.difficulty = 1;
    g.firstNoticePending = 0;
    // Clears map options so preferences set by an earlier test do not carry over.
    for (uint8_t& option : PrefMapOptions)
        option = 0;
}

void ModelFixture::TearDown()
{
    EndSession();
    SigGameOver.Disconnect();
    SetControllerFactory(nullptr);
    FreeSquadTypes();
}

void ModelFixture::BuildWorld(int players, const std::vector<ProvinceSpec>& provinces,
                              const std::vector<int>& capitals)
{
    // The definition from the one builder; the live state is set here by
    // hand, without the after-load pass, so each test starts from exactly
    // the armies and owners it names.
    SmallWorld definition(players, int(provinces.size()));
    definition.Squads(kSword, kBow);
    for (int i = 0; i < players; ++i)
        definition.Human(i);
    for (size_t i = 0; i < provinces.size(); ++i) {
        definition.Income(int(i), 0, 0, 0);
        if (provinces[i].owner >= 0)
            definition.Own(int(i), provinces[i].owner);
        if (provinces[i].castle)
            definition.Castle(int(i), 100);
    }
    CGameWorld& w = World();
    // Describe writes the definition into the world; the loops below then overwrite players and
    // provinces, so the definition's values only matter where they are not reset here.
    definition.Describe(w);
    for (int i = 0; i < players; ++i) {
        PlayerRecord& p = w.Player(i);
        p.playerId = uint8_t(i);
        p.flagNumber = uint8_t(i);
        // capitals needs at least one entry per player, and each army starts at its capital.
        p.capital = uint8_t(capitals[size_t(i)]);
        p.armyLocation = int16_t(p.capital);
        // Index 3 and above all get the same name.
        p.name = CStr(i == 0 ? "Alda" : i == 1 ? "Brenn" : i == 2 ? "Corvin" : "Dorn");
        p.hero.owner = &p;
        p.hero.satisfaction.units = 10;
        p.treasury = Bundle(0);
        // Each army holds exactly one Sword and one Bow squad; SetArmy and SetGarrison rely on
        // that layout to set counts.
        p.army.Clear();
        CSquad s;
        s.SetType(SwordType());
        p.army.AddSquadCopy(s);
        s.SetType(BowType());
        p.army.AddSquadCopy(s);
    }
    for (size_t i = 0; i < provinces.size(); ++i) {
        ProvinceRecord& r = w.Province(int(i));
        r.index = uint8_t(i);
        r.name.Format("Prov%ld", long(i));
        r.income = Bundle(0);
        r.neighbours = provinces[i].neighbours;
        r.castleFlag = provinces[i].castle ? 1 : 0;
        r.castle.Reset();
        r.castle.province = &r;
        r.castle.work = kWorkNone;
        if (provinces[i].castle)
            r.castle.percent = 100;
    }
    // Symmetric neighbour lists, as every mission has them.
    for (size_t i = 0; i < provinces.size(); ++i) {
        // Walks the spec's lists, not the live ones, so entries appended here are not walked
        // again. For example, specs {1} and {} leave province 1 listing {0}; find prevents a
        // duplicate when both already list each other.
        for (uint8_t n : provinces[i].neighbours) {
            auto& back = w.Province(n).neighbours;
            if (std::find(back.begin(), back.end(), uint8_t(i)) == back.end())
                back.push_back(uint8_t(i));
        }
    }
    for (size_t i = 0; i < provinces.size(); ++i)
        w.Province(int(i)).SetOwner(provinces[i].owner >= 0 ? &w.Player(provinces[i].owner) : nullptr);
    // The map is rebuilt from this world only after the neighbour lists are final.
    delete Game().distanceMap;
    Game().distanceMap = new CProvinceDistanceMap(&w);
}

void ModelFixture::GiveTestControllers(const std::vector<int>& humans)
{
    for (int i = 0; i < World().PlayerCount(); ++i) {
        PlayerRecord& p = Player(i);
        const bool human = std::find(humans.begin(), humans.end(), i) != humans.end();
        // The old controller is deleted before its replacement is made. For example, humans {0}
        // with two players makes player 0 human and player 1 not.
        p.DeleteController();
        p.human = human ? 1 : 0;
        p.controller = new TestController(&p, human);
    }
}

void ModelFixture::SetArmy(int player, int swords, int bows)
{
    SetSquadCounts(Player(player).army, swords, bows);
}

void ModelFixture::SetGarrison(int province, int swords, int bows)
{
    CArmy& g = Province(province).garrison;
    // The garrison must already hold the two slots; on a mismatch the assertion returns from this
    // helper without setting counts.
    ASSERT_EQ(g.Count(), 2);
    SetSquadCounts(g, swords, bows);
}

void ModelFixture::SetGold(int player, int32_t gold, int32_t metal, int32_t stone)
{
    Player(player).treasury = Bundle(gold, metal, stone);
}

void ModelFixture::Reach(int player)
{
    // A player without a controller is left as is.
    if (Player(player).controller)
        Player(player).controller->UpdateReach();
}

void SeedForRolls(const std::vector<bool>& successes, int32_t chance)
{
    std::vector<std::pair<int32_t, int32_t>> ranges;
    // A success must roll 0..chance-1 and a failure chance..100. For example, chance 30 with
    // {true, false} gives the ranges {0,29} and {30,100}.
    for (bool wanted : successes)
        ranges.push_back(wanted ? std::pair<int32_t, int32_t>{0, chance - 1}
                                : std::pair<int32_t, int32_t>{chance, 100});
    SeedForRollsWithin(ranges);
}

void SeedForRollsWithin(const std::vector<std::pair<int32_t, int32_t>>& ranges)
{
    // States are tried from 0 upwards and the first match wins. Each range is checked against the
    // next successive NextRandom() % 101.
    for (uint32_t state = 0; state < 4000000; ++state) {
        SetRandomState(state);
        bool match = true;
        for (const auto& [low, high] : ranges) {
            const int32_t roll = int32_t(NextRandom() % 101);
            if (roll < low || roll > high) {
                match = false;
                break;
            }
        }
        if (match) {
            // Checking consumed rolls, so the matching state is set again for the test to replay
            // them.
            SetRandomState(state);
            return;
        }
    }
    // Without a match the test fails and the generator is left at the last state tried.
    FAIL() << "no seed gives the wanted rolls";
}
