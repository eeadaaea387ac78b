#pragma once
// Which CMapWnd launcher answers each dialog request kind. The signal
// carries the record untyped; the table hands it on as the one type the
// kind is posted with (UiRequestKinds), which the build checks row by row.

#include <cstdint>

class CMapWnd;
enum class UiRequestKind : uint32_t;

class LauncherTable {
public:
    // Calls the launcher of a kind; false for a kind without one (the three
    // unused kinds and kinds past the last), whose record is left as the
    // poster filled it.
    static bool Run(CMapWnd& map, UiRequestKind kind, void* record);
    // True for the invasion question, which a quit leaves unanswered and the
    // game as last saved: its refusal gives the province up, and it comes
    // after the turn's save point. A quit answers any other question as
    // refused, and the game is saved as it is left.
    static bool QuitLeavesTheLastSave(UiRequestKind kind);
};
