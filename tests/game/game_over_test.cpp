// The end of a game for one player as the model decides it: who is told of a
// person's defeat, and when the game is finished for everybody.
#include "game/game_over.h"
#include "game/ui_request.h"
#include "tests/game/model_fixture.h"

namespace {

class GameOverTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        BuildWorld(3, {{0, {1}, true}, {1, {2}, true}, {2, {}, true}}, {0, 1, 2});
    }
    // People are the listed players; the players listed as out have lost
    // their controllers.
    void Seat(const std::vector<int>& people, const std::vector<int>& out)
    {
        GiveTestControllers(people);
        for (int i : out)
            Player(i).DeleteController();
    }
};

TEST_F(GameOverTest, ADefeatedPersonIsToldOnlyWhileAnotherPersonPlaysOn)
{
    struct Case {
        const char* what;
        uint8_t victory;
        std::vector<int> people, out;
        bool told;
    };
    const Case cases[] = {
        {"a person's victory", 1, {0, 1}, {}, false},
        {"a computer player's defeat", 0, {1, 2}, {0}, false},
        {"two people still hold controllers", 0, {0, 1}, {}, true},
        {"the one person left, with his controller", 0, {0}, {}, false},
        {"out, while another person plays on", 0, {0, 1}, {0}, true},
        {"out, and no person plays on", 0, {0, 1}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seat(c.people, c.out);
        PlayerTurnNotice notice;
        EXPECT_EQ(DefeatNotice(c.victory, &Player(0), notice), c.told);
        if (c.told) {
            EXPECT_EQ(notice.player, &Player(0));
            EXPECT_EQ(notice.gameFinished, 1);
            EXPECT_EQ(notice.hotSeat, 1) << "the notice waits for its Ok button";
        }
    }
}

TEST_F(GameOverTest, TheGameIsFinishedWithOnePlayerOrNoPersonLeft)
{
    struct Case {
        const char* what;
        std::vector<int> people, out;
        bool finished;
    };
    const Case cases[] = {
        {"three players and a person", {0}, {}, false},
        {"two players and a person", {0}, {2}, false},
        {"one player left, a person", {0}, {1, 2}, true},
        {"two computer players left", {0}, {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seat(c.people, c.out);
        EXPECT_EQ(IsGameFinished(), c.finished);
    }
}

}  // namespace
