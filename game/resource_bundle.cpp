/*
 * Implements the resource bundle, an array of bounded amounts indexed by a kind's position in the
 * active world's kind list. When no world is active, gold, metl and ston sit at indexes 0, 1 and
 * 2. Lookups by four-character code go through that list, and arithmetic goes through Amount, so
 * each change stops at kMaxAmount either way. Element-wise operations and comparisons walk this
 * bundle's own count from the last index down and read a shorter other bundle as zeros. Stream
 * saves and loads the count and the amounts, and ResourceKindName gives the text used for icons.
 */
#include "game/resource_bundle.h"

#include <algorithm>
#include <cstdlib>

#include "game/game_world.h"
#include "game/stream_util.h"

namespace {
constexpr uint32_t kGold = FourCC("gold");
constexpr uint32_t kMetal = FourCC("metl");
constexpr uint32_t kStone = FourCC("ston");
constexpr int kDefaultKinds = 3;

// Widened to 64 bits so that INT32_MIN gives 2147483648 instead of overflowing.
int64_t Abs(int32_t k)
{
    return k < 0 ? -int64_t(k) : int64_t(k);
}
}  // namespace

// Reads exactly four bytes, the first as the lowest byte, which gives the same code as FourCC for
// the same letters.
uint32_t FourCCFromChars(const char* four)
{
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code |= uint32_t(uint8_t(four[i])) << (8 * i);
    return code;
}

// Reverses FourCCFromChars: the lowest byte becomes the first character, and the string always has
// length 4.
CStr FourCCToText(uint32_t code)
{
    char text[5];
    for (int i = 0; i < 4; ++i)
        text[i] = char((code >> (8 * i)) & 0xFF);
    text[4] = '\0';
    return CStr(text, 4);
}

CResourceBundle::CResourceBundle()
{
    const CGameWorld* world = ActiveWorld();
    SetSize(world ? int32_t(world->kinds.size()) : kDefaultKinds);
}

int32_t CResourceBundle::IndexOf(uint32_t kind) const
{
    // Scans from the last kind down, so a kind listed twice resolves to its highest index. A kind
    // not in the list gives 0, the first kind's index.
    if (const CGameWorld* world = ActiveWorld()) {
        for (int i = int(world->kinds.size()) - 1; i >= 0; --i)
            if (world->kinds[size_t(i)] == kind)
                return i;
        return 0;
    }
    // With no world, metl maps to 1, ston to 2 and every other code to 0.
    return kind == kMetal ? 1 : kind == kStone ? 2 : 0;
}

int32_t CResourceBundle::Get(uint32_t kind) const
{
    int index = -1;
    // This scan runs from the first kind, and an unknown kind reads as amount 0 rather than as the
    // first kind's amount.
    if (const CGameWorld* world = ActiveWorld()) {
        for (size_t i = 0; i < world->kinds.size(); ++i)
            if (world->kinds[i] == kind) {
                index = int(i);
                break;
            }
        if (index < 0)
            return 0;
    } else {
        // With no world, any code other than metl or ston reads index 0, the gold amount.
        index = kind == kMetal ? 1 : kind == kStone ? 2 : 0;
    }
    // An index past this bundle's count reads as 0. That can happen when the bundle was sized for
    // a different world.
    return index < Count() ? int32_t((*this)[index]) : 0;
}

void CResourceBundle::Set(uint32_t kind, int32_t amount)
{
    int index = -1;
    if (const CGameWorld* world = ActiveWorld()) {
        for (size_t i = 0; i < world->kinds.size(); ++i)
            if (world->kinds[i] == kind) {
                index = int(i);
                break;
            }
    } else {
        // Unlike Get, an unknown code with no world is ignored rather than written to index 0.
        index = kind == kGold ? 0 : kind == kMetal ? 1 : kind == kStone ? 2 : -1;
    }
    if (index >= 0 && index < Count())
        (*this)[index] = amount;
}

// Goes through Amount, so the result stops at the bounds: 67108860 plus 10 gives 67108864, which
// is kMaxAmount.
int32_t AddAmount(int32_t amount, int64_t n)
{
    Amount sum = amount;
    sum.Add(n);
    return sum;
}

int32_t CResourceBundle::Total() const
{
    // Amounts read from files can be anything; the sum saturates instead of wrapping.
    int64_t sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += (*this)[i];
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

CResourceBundle& CResourceBundle::Add(const CResourceBundle& other)
{
    // Kinds the other bundle lacks add 0, and each sum stops at kMaxAmount.
    for (int i = Count() - 1; i >= 0; --i)
        (*this)[i].Add(At(other, i));
    return *this;
}

CResourceBundle& CResourceBundle::AddToAll(int32_t k)
{
    for (int i = Count() - 1; i >= 0; --i)
        (*this)[i].Add(k);
    return *this;
}

CResourceBundle& CResourceBundle::Subtract(const CResourceBundle& other)
{
    // Each amount is floored at 0 after the subtraction: 5 gold less 8 leaves 0, not -3.
    for (int i = Count() - 1; i >= 0; --i) {
        (*this)[i].Add(-int64_t(At(other, i)));
        if ((*this)[i] < 0)
            (*this)[i] = 0;
    }
    return *this;
}

CResourceBundle& CResourceBundle::SubtractFromAll(int32_t k)
{
    // Same floor at 0 as Subtract, with one amount taken from every kind.
    for (int i = Count() - 1; i >= 0; --i) {
        (*this)[i].Add(-int64_t(k));
        if ((*this)[i] < 0)
            (*this)[i] = 0;
    }
    return *this;
}

CResourceBundle& CResourceBundle::Multiply(int32_t k)
{
    // Uses the magnitude of k, so multiplying by -3 triples each amount without flipping its sign.
    // The product is formed in 64 bits before it is stored.
    for (int i = Count() - 1; i >= 0; --i)
        (*this)[i] = int64_t((*this)[i]) * Abs(k);
    return *this;
}

CResourceBundle& CResourceBundle::Divide(int32_t k)
{
    if (k == 0)
        return *this;  // nothing sensible to divide by; the amounts stay
    // Divides by the magnitude of k and truncates toward zero: -7 divided by 2 or by -2 gives -3.
    for (int i = Count() - 1; i >= 0; --i)
        (*this)[i] = (*this)[i] / Abs(k);
    return *this;
}

CResourceBundle& CResourceBundle::Zero()
{
    for (int i = Count() - 1; i >= 0; --i)
        (*this)[i] = 0;
    return *this;
}

CResourceBundle CResourceBundle::MultipliedCopy(const CResourceBundle& b, int32_t k)
{
    CResourceBundle r = b;
    r.Multiply(k);
    return r;
}

CResourceBundle CResourceBundle::DividedCopy(const CResourceBundle& b, int32_t k)
{
    CResourceBundle r = b;
    r.Divide(k);
    return r;
}

CResourceBundle CResourceBundle::SubtractedCopy(const CResourceBundle& a, const CResourceBundle& b)
{
    CResourceBundle r = a;
    r.Subtract(b);
    return r;
}

// Assigns src into dst and returns a further copy of the result.
CResourceBundle CResourceBundle::AssignCopy(CResourceBundle& dst, const CResourceBundle& src)
{
    dst = src;
    return dst;
}

bool CResourceBundle::Equals(const CResourceBundle& other) const
{
    // Kinds beyond this bundle's count are not compared. A shorter bundle can therefore equal a
    // longer one whose extra amounts are non-zero, and an empty bundle equals any bundle.
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] != At(other, i))
            return false;
    return true;
}

bool CResourceBundle::AnyLess(const CResourceBundle& other) const
{
    // True as soon as one kind is below the other's; an empty bundle gives false.
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] < At(other, i))
            return true;
    return false;
}

bool CResourceBundle::AnyAtMost(const CResourceBundle& other) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] <= At(other, i))
            return true;
    return false;
}

bool CResourceBundle::AllGreater(const CResourceBundle& other) const
{
    // An empty bundle passes, having no kind to fail.
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] <= At(other, i))
            return false;
    return true;
}

bool CResourceBundle::AllAtLeast(const CResourceBundle& other) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] < At(other, i))
            return false;
    return true;
}

bool CResourceBundle::IsZero() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if ((*this)[i] != 0)
            return false;
    return true;
}

// Works out how many times cost fits into this bundle. Each kind with a non-zero cost gives this
// amount divided by that cost, and the least quotient wins. Gold 100 and metal 30 against a cost
// of 20 and 10 give quotients 5 and 3, so the result is 3. A quotient of 0 ends the scan with 0. A
// cost of all zeros leaves r at -1, and a negative quotient leaves r below 1; both yield 0.
int32_t CResourceBundle::TimesAffordable(const CResourceBundle& cost) const
{
    int32_t r = -1;
    for (int i = Count() - 1; i >= 0; --i) {
        const int32_t c = At(cost, i);
        if (c == 0)
            continue;
        const int32_t q = (*this)[i] / c;
        if (q == 0)
            return 0;
        if (r == -1 || q < r)
            r = q;
    }
    return r >= 1 ? r : 0;
}

void CResourceBundle::Stream(CByteStream& s)
{
    uint32_t count = uint32_t(Count());
    s.U32(count);
    if (!s.IsStoring()) {
        // The count must fit kMaxResourceKinds and four bytes per amount still left in the stream.
        // On failure, the bundle keeps its old size and amounts.
        if (!CheckCount(s, count, kMaxResourceKinds, 4))
            return;
        // The amounts are zeroed first, so any that the stream fails to supply stay 0.
        SetSize(int32_t(count));
        for (uint32_t i = 0; i < count; ++i)
            (*this)[int(i)] = 0;
    }
    // Stops at the first failure. On save, each amount is written as a signed 32-bit value.
    for (int i = 0; i < int(count) && !StreamFailed(s); ++i)
        s.I32((*this)[i].StreamedValue());
}

CStr ResourceKindName(int index)
{
    if (const CGameWorld* world = ActiveWorld()) {
        // An index outside the world's kinds gives "gold".
        if (index >= 0 && size_t(index) < world->kinds.size())
            return FourCCToText(world->kinds[size_t(index)]);
        return CStr("gold");
    }
    static const char* const names[] = {"gold", "metl", "ston"};
    return CStr(index >= 0 && index < 3 ? names[index] : "gold");
}
