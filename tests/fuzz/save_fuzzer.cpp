// Saved games from arbitrary bytes. The input is read twice: as it is (the
// check byte refuses most of it) and with its last byte sealed again as its
// check byte, as a seed's is, so that the readers behind the check byte see
// the damaged data too. Whatever a load takes must be safe to
// play on: every game taken is saved again and plays a round of computer
// turns, so a value the load lets through that a turn's sums or indexes
// cannot take is found here, not in a person's game.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/saved_game.h"
#include "sim/sim_driver.h"

#ifndef THARN_FUZZ_DATA_DIR
#error "the fuzz build names the folder of the built packs"
#endif

namespace {
const std::string& SaveFile()
{
    static const std::string file = [] {
        char pattern[] = "/tmp/tharn-fuzz-save-XXXXXX";
        char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made) + "/game.sav";
    }();
    return file;
}

void LoadAndPlay(const uint8_t* body, size_t size)
{
    FILE* file = std::fopen(SaveFile().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    const uint8_t version[2] = {uint8_t(kSavedGameVersion & 0xFF), uint8_t(kSavedGameVersion >> 8)};
    const bool written =
        std::fwrite(version, 1, 2, file) == 2 && (size == 0 || std::fwrite(body, 1, size, file) == size);
    std::fclose(file);
    if (!written)
        std::abort();
    std::string error;
    if (SimLoadGame(SaveFile(), 1, error)) {
        // What was taken is sound enough to be saved again, and to be played.
        std::vector<uint8_t> again;
        SimSaveBytes(again);
        SimPlay(1);
    }
    SimEndGame();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string error;
    if (!SimStartEngine(THARN_FUZZ_DATA_DIR, error)) {
        std::fprintf(stderr, "fuzz_save: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    LoadAndPlay(data, size);
    // A byte put behind the input and sealed would lie between the session
    // and the check byte, where the reader refuses any.
    if (size >= 2) {
        std::vector<uint8_t> sealed(data, data + size);
        SealSaveCheckByte(sealed.data(), uint32_t(sealed.size()));
        LoadAndPlay(sealed.data(), sealed.size());
    }
    return 0;
}
