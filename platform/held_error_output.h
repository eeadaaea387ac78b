#pragma once
// What the process writes to its standard error, held back for a while: from
// construction until Release, anything written there (by us or by a library
// we call) goes to a temporary file instead of the terminal. Release puts the
// terminal back and, when asked to, shows what was held, in the order it was
// written; otherwise it is dropped. Destroyed without a Release, it shows it.
// Only for a short span on one thread: whatever another thread writes in the
// meantime is held too.

#include <cstdio>

class HeldErrorOutput {
public:
    HeldErrorOutput();
    ~HeldErrorOutput();
    HeldErrorOutput(const HeldErrorOutput&) = delete;
    HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

    // False when nothing could be held back (no temporary file): what is
    // written then goes to the terminal as ever.
    bool Holding() const { return m_saved >= 0; }
    void Release(bool show);

private:
    std::FILE* m_held = nullptr;
    int m_saved = -1;
};
