/*
 * Builds, measures and draws squad strength plates from 26 pictures loaded once into fixed slots.
 * SetDigits and SetPlateDigits fill a digit list least significant first. Draw and Area walk that
 * list from its end, so the most significant digit comes right after the left border. MeasureWidth
 * adds up the widths of the same pictures, and Area repeats Draw's layout to give the covered
 * pixels.
 */
#include "battlescreen/squad_number_display.h"

#include "battlescreen/image_metrics.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/ref_string.h"

std::vector<CStr> SquadNumberPictureNames()
{
    std::vector<CStr> names;
    // Each side yields 13 names in slot order: two borders, ten digits and then "K". With the "L"
    // set first, name i lands in m_images[i]; for example, digit 7 of side "L" is "LNum7" in slot
    // 9.
    for (const char* side : {"L", "R"}) {
        names.push_back(CStr(side) + "NumBorderL");
        names.push_back(CStr(side) + "NumBorderR");
        for (int digit = 0; digit < 10; ++digit) {
            const char name[] = {side[0], 'N', 'u', 'm', char('0' + digit), '\0'};
            names.push_back(CStr(name));
        }
        names.push_back(CStr(side) + "NumK");
    }
    return names;
}

CSquadNumberDisplay::CSquadNumberDisplay()
{
    const CStr& folder = CPathMgr::Path(CPathMgr::kImagesBattle);
    // In the order of the slots, a set of each side.
    const std::vector<CStr> names = SquadNumberPictureNames();
    for (size_t i = 0; i < names.size(); ++i)
        LoadImage((folder + names[i]).Chars(), m_images[i]);
}

// The views borrow the pack images; there is nothing to give back.
CSquadNumberDisplay::~CSquadNumberDisplay() = default;

// Digits come out least significant first: 305 gives 5, 0, 3. Zero leaves the list empty.
void CSquadNumberDisplay::SetDigits(uint32_t value, SquadDigits& digits)
{
    digits.SetSize(0);
    while (value != 0) {
        digits.Add(uint8_t(value % 10));
        value /= 10;
    }
}

void CSquadNumberDisplay::SetPlateDigits(uint32_t value, SquadDigits& digits)
{
    // For example, 123456 gives kThousands followed by 3, 2, 1 (from 123), drawn as "123K". 9999
    // still shows all four figures.
    constexpr uint32_t kFirstShortened = 10000;
    if (value < kFirstShortened) {
        SetDigits(value, digits);
        return;
    }
    digits.SetSize(0);
    digits.Add(kThousands);
    for (value /= 1000; value != 0; value /= 10)
        digits.Add(uint8_t(value % 10));
}

int16_t CSquadNumberDisplay::MeasureWidth(const SquadDigits& digits, bool leftSet) const
{
    // Both borders are counted even for an empty list.
    int32_t width = WidthOf(Picture(leftSet, 0)) + WidthOf(Picture(leftSet, 1));
    for (int32_t i = 0; i < digits.Count(); ++i) {
        const uint8_t digit = digits[i];
        // Entries above kThousands get no picture, the same as in Draw.
        if (digit <= kThousands)
            width += WidthOf(Picture(leftSet, 2 + digit));
    }
    return int16_t(width);
}

PackedRect CSquadNumberDisplay::Area(const SquadDigits& digits, int32_t x, int32_t y, bool leftSet) const
{
    // The pictures in the order Draw lays them along the plate.
    PackedRect area = UndefinedRect;
    // A picture's rectangle is shifted by its hot spot and block origin. x moves on by the
    // picture's width even when the picture adds no rectangle, so the pictures after it stay where
    // Draw puts them.
    auto add = [&](const ImageData& image) {
        if (image.HasHeader() && image.BlockWidth() > 0 && image.BlockHeight() > 0) {
            const int32_t left = x - image.HotX() + image.BlockX();
            const int32_t top = y - image.HotY() + image.BlockY();
            area.Union(PackedRect(int16_t(left), int16_t(top), int16_t(left + image.BlockWidth() - 1),
                                  int16_t(top + image.BlockHeight() - 1)));
        }
        x += WidthOf(image);
    };
    add(Picture(leftSet, 0));
    // Walks from the end, as Draw does, so the most significant digit comes first.
    for (int32_t i = digits.Count() - 1; i >= 0; --i)
        if (digits[i] <= kThousands)
            add(Picture(leftSet, 2 + digits[i]));
    add(Picture(leftSet, 1));
    return area;
}

void CSquadNumberDisplay::Draw(const SquadDigits& digits, CDrawContext& dc, int32_t x, int32_t y,
                               bool leftSet) const
{
    const ImageData& left = Picture(leftSet, 0);
    DrawImage(dc, x, y, left, UndefinedRect);
    x += WidthOf(left);
    for (int32_t i = digits.Count() - 1; i >= 0; --i) {
        const uint8_t digit = digits[i];
        if (digit > kThousands)
            continue;
        const ImageData& image = Picture(leftSet, 2 + digit);
        DrawImage(dc, x, y, image, UndefinedRect);
        x += WidthOf(image);
    }
    DrawImage(dc, x, y, Picture(leftSet, 1), UndefinedRect);
}
