#pragma once
// A number held between two limits. Every way to change it stops at them:
// there is no arithmetic on the number itself (no +=, ++ or -=), so a writer
// that forgets a limit does not compile. It reads as its plain value.

#include <algorithm>
#include <cstdint>

template <typename T, int64_t Low, int64_t High>
class BoundedNumber {
public:
    static_assert(Low <= 0 && 0 <= High, "a bounded number starts at 0");
    static constexpr T kLow = T(Low);
    static constexpr T kHigh = T(High);

    constexpr BoundedNumber() = default;
    // Set from a plain value, which stops at the limits.
    constexpr BoundedNumber(int64_t value) : m_value(Clamp(value)) {}
    constexpr BoundedNumber& operator=(int64_t value)
    {
        m_value = Clamp(value);
        return *this;
    }
    constexpr operator T() const { return m_value; }

    // Grown (or lowered) by n, stopping at either limit.
    constexpr void Add(int64_t n) { m_value = Clamp(int64_t(m_value) + n); }
    // A gain: only what is 0 or more is added, up to the upper limit. A
    // negative gain changes nothing.
    constexpr void Gain(int64_t n) { Add(std::max<int64_t>(n, 0)); }
    // Whether a value read from a file is one this number can hold; the
    // reader refuses any other.
    static constexpr bool Holds(int64_t value) { return value >= Low && value <= High; }
    constexpr bool WithinLimits() const { return Holds(m_value); }
    // Only a stream's reader and writer go through this: what a file holds
    // is read as it stands, and the reader's check above refuses what lies
    // beyond the limits.
    constexpr T& StreamedValue() { return m_value; }

private:
    static constexpr T Clamp(int64_t value) { return T(std::clamp<int64_t>(value, Low, High)); }

    T m_value = T(0);
};

// A number that only ever grows from 0: its one change is a gain, which adds
// only what is 0 or more and stops at the limit. It is copied whole (a
// record assigned from another) and read as its plain value.
template <typename T, int64_t High>
class GrowingNumber {
public:
    static constexpr T kHigh = T(High);

    constexpr operator T() const { return m_value; }
    constexpr void Gain(int64_t n) { m_value.Gain(n); }
    static constexpr bool Holds(int64_t value) { return BoundedNumber<T, 0, High>::Holds(value); }
    constexpr bool WithinLimits() const { return m_value.WithinLimits(); }
    // Only a stream's reader and writer go through this (see BoundedNumber).
    constexpr T& StreamedValue() { return m_value.StreamedValue(); }

private:
    BoundedNumber<T, 0, High> m_value;
};
