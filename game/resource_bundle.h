#pragma once
// Quantities of goods: one signed 32-bit amount per resource kind of the world.

#include <cstdint>
#include <vector>

#include "core/bounded_number.h"
#include "core/ref_string.h"

class CByteStream;

// Four-character code of a resource kind, the little-endian word of its letters.
constexpr uint32_t FourCC(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) | (uint32_t(uint8_t(s[1])) << 8) | (uint32_t(uint8_t(s[2])) << 16) |
           (uint32_t(uint8_t(s[3])) << 24);
}
uint32_t FourCCFromChars(const char* four);
CStr FourCCToText(uint32_t code);

// Growable array of values with a signed 16-bit count, as every per-kind or
// per-slot list of the game model is.
template <typename T>
class CValueArrayOf {
public:
    static constexpr int32_t kMaxCount = 32767;

    explicit CValueArrayOf(int16_t growBy = 0) : m_growBy(growBy) {}
    CValueArrayOf(const CValueArrayOf& other) : m_growBy(other.m_growBy) { Assign(other); }
    CValueArrayOf& operator=(const CValueArrayOf& other)
    {
        Assign(other);
        return *this;
    }
    virtual ~CValueArrayOf() = default;

    void Assign(const CValueArrayOf& other) { m_values = other.m_values; }
    // False (and the old size kept) when the count does not fit the array.
    bool SetSize(int32_t count)
    {
        if (count < 0 || count > kMaxCount)
            return false;
        m_values.resize(size_t(count), T(0));
        return true;
    }
    int32_t Append(const T* values, int32_t n)
    {
        const int32_t first = Count();
        if (n < 0 || first + n > kMaxCount)
            return -1;
        m_values.insert(m_values.end(), values, values + n);
        return first;
    }
    int16_t Count() const { return int16_t(m_values.size()); }
    T& operator[](int i) { return m_values[size_t(i)]; }
    T operator[](int i) const { return m_values[size_t(i)]; }

protected:
    std::vector<T> m_values;
    int16_t m_growBy = 0;
};

// Signed 32-bit values: the slot counts of a mission's armies and garrisons.
using CValueArray = CValueArrayOf<int32_t>;

// The most of any one kind a bundle holds (a treasury, the statistics'
// tallies), either way; the hero's experience and the statistics' armies keep
// to it too. The sum over every kind of a bundle (kMaxResourceKinds, 16) and
// a turn's income on top of it stay within 32 bits. Add stops there.
constexpr int32_t kMaxAmount = int32_t(1) << 26;
// An amount of one kind: every change stops at kMaxAmount either way.
using Amount = BoundedNumber<int32_t, -kMaxAmount, kMaxAmount>;
// What only ever grows from 0 (experience, the statistics' tallies, stolen
// gold): stops at kMaxAmount.
using Tally = BoundedNumber<int32_t, 0, kMaxAmount>;
// A hero's experience: it only grows, by gains of 0 or more, up to kMaxAmount.
using Experience = GrowingNumber<int32_t, kMaxAmount>;
// An amount grown (or lowered) by n, within kMaxAmount either way.
int32_t AddAmount(int32_t amount, int64_t n);

class CResourceBundle : public CValueArrayOf<Amount> {
public:
    // Sized to the active world's kinds, or to the default three kinds.
    CResourceBundle();

    int32_t IndexOf(uint32_t kind) const;
    int32_t Get(uint32_t kind) const;
    void Set(uint32_t kind, int32_t amount);
    int32_t GetByChars(const char* four) const { return Get(FourCCFromChars(four)); }
    void SetByChars(const char* four, int32_t amount) { Set(FourCCFromChars(four), amount); }

    int32_t Total() const;
    CResourceBundle& Add(const CResourceBundle& other);
    CResourceBundle& AddToAll(int32_t k);
    CResourceBundle& Subtract(const CResourceBundle& other);
    CResourceBundle& SubtractFromAll(int32_t k);
    CResourceBundle& Multiply(int32_t k);
    CResourceBundle& Divide(int32_t k);
    CResourceBundle& Zero();
    static CResourceBundle MultipliedCopy(const CResourceBundle& b, int32_t k);
    static CResourceBundle DividedCopy(const CResourceBundle& b, int32_t k);
    static CResourceBundle SubtractedCopy(const CResourceBundle& a, const CResourceBundle& b);
    static CResourceBundle AssignCopy(CResourceBundle& dst, const CResourceBundle& src);

    bool Equals(const CResourceBundle& other) const;
    bool Differs(const CResourceBundle& other) const { return !Equals(other); }
    bool AnyLess(const CResourceBundle& other) const;
    bool AnyAtMost(const CResourceBundle& other) const;
    bool AllGreater(const CResourceBundle& other) const;
    bool AllAtLeast(const CResourceBundle& other) const;
    bool IsZero() const;

    int32_t TimesAffordable(const CResourceBundle& cost) const;

    // The count is bounded by what the stream can still hold and by the
    // number of kinds any world can have, so a hostile file cannot make the
    // reader allocate or loop without end.
    void Stream(CByteStream& s);

private:
    // Element-wise operations pair indexes over this bundle's count; a
    // shorter other bundle reads as zeros.
    int32_t At(const CResourceBundle& b, int i) const { return i < b.Count() ? int32_t(b[i]) : 0; }
};

CStr ResourceKindName(int index);
