#pragma once
// Squad strength plates of the battle field: a left border, one picture per
// decimal digit and a right border, in two sets ("L" for the side whose
// plates stand left of its squads, "R" for the other). A count of five
// figures or more is written in whole thousands with a "K" after them. The
// pictures live in "/Images/Battle/": "LNumBorderL", "LNumBorderR",
// "LNum0".."LNum9", "LNumK" and the same with "R".

#include <cstdint>
#include <vector>

#include "core/dyn_array.h"
#include "core/image_data.h"
#include "core/packed_geometry.h"
#include "core/ref_string.h"

class CDrawContext;

// The plates' pictures by name within the battle field's folder, in the
// order of the display's slots; the start checks the same.
std::vector<CStr> SquadNumberPictureNames();

// Decimal digits, least significant first, where the first may be the
// thousands mark; empty means no plate.
using SquadDigits = CDynArray<uint8_t>;

class CSquadNumberDisplay {
public:
    static constexpr int kSetSize = 13;  // left border, right border, ten digits, thousands
    // The entry of a digit list that stands for "K".
    static constexpr uint8_t kThousands = 10;

    // Loads the 26 pictures, the "L" set first. Missing ones draw nothing
    // and measure 0.
    CSquadNumberDisplay();
    ~CSquadNumberDisplay();
    CSquadNumberDisplay(const CSquadNumberDisplay&) = delete;
    CSquadNumberDisplay& operator=(const CSquadNumberDisplay&) = delete;

    // Rebuilds the digit list for a value; 0 gives an empty list.
    static void SetDigits(uint32_t value, SquadDigits& digits);
    // The list a squad's plate shows: below 10,000 every digit; from there
    // the whole thousands and the mark, so that no plate is wider than four
    // figures and even a squad of hundreds of thousands keeps its plate to
    // its own cell, clear of its neighbours'. The thousands are cut, not
    // rounded, so they read as the start of the count the panels give.
    static void SetPlateDigits(uint32_t value, SquadDigits& digits);
    // Draws one plate with its top-left corner at (x, y).
    void Draw(const SquadDigits& digits, CDrawContext& dc, int32_t x, int32_t y, bool leftSet) const;
    // Width of the plate: both borders and every digit.
    int16_t MeasureWidth(const SquadDigits& digits, bool leftSet) const;
    // The pixels a plate drawn at (x, y) covers: its pictures where their
    // hot spots put them. Undefined when none of them is there.
    PackedRect Area(const SquadDigits& digits, int32_t x, int32_t y, bool leftSet) const;

    // Picture of a set: 0 left border, 1 right border, 2 + d digit d (the
    // thousands mark at 2 + kThousands).
    const ImageData& Picture(bool leftSet, int index) const
    {
        return m_images[(leftSet ? 0 : kSetSize) + index];
    }

private:
    ImageData m_images[2 * kSetSize];
};
