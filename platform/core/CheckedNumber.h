#pragma once
// Numbers read from files become integers only through these. A value that
// is not finite or does not fit the target type is damage to be reported,
// never a conversion with an undefined result; writers ask the same question
// so that they never store what a reader would refuse.

#include <cmath>
#include <limits>
#include <type_traits>

// The value cut toward zero, as a cast would cut it, when the result fits T.
template <class T>
bool KvTruncate(double value, T& out)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    if (!std::isfinite(value))
        return false;
    const double whole = std::trunc(value);
    // Both bounds are powers of two (or zero), so they are exact doubles.
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (whole < low || whole >= high)
        return false;
    out = static_cast<T>(whole);
    return true;
}

// The value rounded to the nearest whole number (halves away from zero),
// when the result fits T.
template <class T>
bool KvRound(double value, T& out)
{
    return std::isfinite(value) && KvTruncate(std::round(value), out);
}

// Whether KvTruncate would take the value.
template <class T>
bool KvFitsTruncated(double value)
{
    T ignored{};
    return KvTruncate(value, ignored);
}
