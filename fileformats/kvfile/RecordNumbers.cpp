/*
 * Turns stored doubles into whole numbers by fixed rules, and tells beforehand whether a record's
 * numbers would pass those rules.
 */
#include "fileformats/kvfile/RecordNumbers.h"

#include "fileformats/kvfile/DimensionBuilder.h"
#include "platform/core/CheckedNumber.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

}  // namespace

bool ArcSweepWholeDegrees(double sweepAngle, long long& degrees)
{
    return KvTruncate(sweepAngle * kDegreesPerRadian, degrees);
}

DWORD PlacedItemWholeNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double kTwo32 = 4294967296.0;
    // fmod of a whole number is exact, whatever its size.
    double wrapped = std::fmod(std::trunc(value), kTwo32);
    // fmod keeps the sign of its first operand, so -2 stays -2 here and becomes 4294967294, within
    // DWORD range for the cast.
    if (wrapped < 0)
        wrapped += kTwo32;
    return static_cast<DWORD>(wrapped);
}

bool RecordNumbersReadable(const entity& record, const wchar_t** why)
{
    const wchar_t* fault = nullptr;
    long long degrees = 0;
    // The type is tested before the cast, since only an arc has this member.
    if (record.type == kRecArc && !ArcSweepWholeDegrees(static_cast<const ArcRecord&>(record).sweepAngle, degrees))
        fault = L"arc whose sweep angle is not a number in range";
    else if (record.type == kRecDimension2 &&
             !CDimensionBuilder::IsConvertible(static_cast<const dimension2&>(record)))
        fault = L"dimension whose points give no direction";
    if (fault && why)
        *why = fault;
    return fault == nullptr;
}
