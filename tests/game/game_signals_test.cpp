// The single-binding game signals and the dialog-request poster.
#include <gtest/gtest.h>

#include "game/game_signals.h"
#include "game/ui_request.h"

namespace {

// Records every mode it is handed and answers dialog requests: a Message request gets
// MessageResultYes written into its record, and every request returns kUiResultOk, so the tests
// can see both the return value and the changed record.
struct Screen {
    int modes = 0;
    int lastMode = -1;
    void OnMode(int32_t mode)
    {
        ++modes;
        lastMode = mode;
    }
    uint32_t OnRequest(UiRequestKind kind, void* record)
    {
        if (kind == UiRequestKind::Message)
            static_cast<MessageRequest*>(record)->result = MessageResultYes;
        return kUiResultOk;
    }
};

TEST(GameSignals, TheLastConnectionWins)
{
    Screen first, second;
    // The second Connect replaces the first binding rather than adding to it, so only `second`
    // sees the fire below.
    SigMapMode.Connect(&first, &Screen::OnMode);
    SigMapMode.Connect(&second, &Screen::OnMode);
    SigMapMode.Fire(kModeComputer);
    EXPECT_EQ(first.modes, 0);
    EXPECT_EQ(second.modes, 1);
    EXPECT_EQ(second.lastMode, int32_t(kModeComputer));
    // After Disconnect the slot is empty, so firing kModeMap reaches nobody and second.modes stays
    // at 1.
    SigMapMode.Disconnect();
    SigMapMode.Fire(kModeMap);
    EXPECT_EQ(second.modes, 1);
}

TEST(GameSignals, AnEmptySlotDoesNothingAndAnswersNothing)
{
    SigControllerQuery.Disconnect();
    // With nothing bound, the query answers 0 instead of failing.
    EXPECT_EQ(QueryController(), 0);
    SigUiRequest.Disconnect();
    MessageRequest message;
    message.result = 7;
    // An unanswered request returns 0 and leaves the record untouched, so a caller can pre-fill
    // the answer it wants on no dispatcher.
    EXPECT_EQ(PostUiRequest(message), 0u);
    EXPECT_EQ(message.result, 7u) << "the record comes back as the poster filled it";
    // Firing the empty pump slot must simply return.
    RunUiPumpHook();
}

TEST(GameSignals, RequestsReachTheDispatcherWithTheirRecord)
{
    Screen screen;
    SigUiRequest.Connect(&screen, &Screen::OnRequest);
    MessageRequest message;
    EXPECT_EQ(PostUiRequest(message), kUiResultOk);
    // The dispatcher gets the same record the poster passed, so its write is seen here.
    EXPECT_EQ(message.result, MessageResultYes);
    SigUiRequest.Disconnect();
}

TEST(GameSignals, AHandlerMayReconnectItsOwnSlotWhileFiring)
{
    int calls = 0;
    // The handler rebinds its own slot while that slot is firing: the first pump adds 1 and
    // installs the new handler, and the second pump runs only the new one, adding 10, for 11 in
    // all.
    SigPumpUi.Connect([&] {
        ++calls;
        SigPumpUi.Connect([&] { calls += 10; });
    });
    RunUiPumpHook();
    RunUiPumpHook();
    EXPECT_EQ(calls, 11);
    SigPumpUi.Disconnect();
}

TEST(GameSignals, TheEndOfASessionKeepsOnlyTheGameOverHandler)
{
    int overs = 0, pumps = 0;
    SigGameOver.Connect([&](uint8_t, PlayerRecord*) { ++overs; });
    SigPumpUi.Connect([&] { ++pumps; });
    // The session clear empties the pump slot but leaves the game-over slot bound, so the pump
    // below counts nothing and the fire counts once.
    ClearSessionSignals();
    RunUiPumpHook();
    SigGameOver.Fire(1, nullptr);
    EXPECT_EQ(pumps, 0);
    EXPECT_EQ(overs, 1);
    SigGameOver.Disconnect();
}

TEST(GameSignals, MapUiFlagsSetAndClearBits)
{
    std::vector<uint32_t> seen;
    SigUiStateFlags.Connect([&](const MapUiState& s) { seen.push_back(s.bits); });
    // Clearing every bit still fires, with bits 0, which gives the first value in `seen`; each
    // later set or clear fires with the whole resulting bit set, not just the bit changed.
    ClearMapUiFlags(0xFFFFFFFFu);
    SetMapUiFlags(kMapUiHumanTurn);
    SetMapUiFlags(kMapUiRunning);
    ClearMapUiFlags(kMapUiHumanTurn);
    EXPECT_EQ(seen,
              (std::vector<uint32_t>{0, kMapUiHumanTurn, kMapUiHumanTurn | kMapUiRunning, kMapUiRunning}));
    EXPECT_EQ(CurrentMapUiState().bits, uint32_t(kMapUiRunning));
    SigUiStateFlags.Disconnect();
}

}  // namespace
