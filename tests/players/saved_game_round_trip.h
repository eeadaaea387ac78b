// The running game of a test saved as the game saves it and read back as
// loading does, with the mission's data and texts in a pack of their own.
#pragma once

#include <gtest/gtest.h>

#include <memory>

class FixtureData;

class SavedGameRoundTrip {
public:
    // Writes the running game's world as the mission's data, and its texts
    // (its name, players and provinces), into a mounted pack; the running
    // game takes the mission's title as its name, as a game begun from it does.
    SavedGameRoundTrip();
    ~SavedGameRoundTrip();
    SavedGameRoundTrip(const SavedGameRoundTrip&) = delete;
    SavedGameRoundTrip& operator=(const SavedGameRoundTrip&) = delete;

    // Saves the running game and reads the save into a world of its own, as
    // a start that loads it would; the running game is left as it was.
    // Fails with what the writer or the reader refused.
    ::testing::AssertionResult SavesAndLoads() const;

private:
    std::unique_ptr<FixtureData> m_data;
};
