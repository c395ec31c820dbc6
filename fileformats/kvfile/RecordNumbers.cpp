#include "fileformats/kvfile/RecordNumbers.h"

#include "fileformats/kvfile/DimensionBuilder.h"
#include "platform/core/CheckedNumber.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951;

bool FitsDword(double value)
{
    return KvFitsTruncated<DWORD>(value);
}

}  // namespace

bool ArcSweepWholeDegrees(double sweepAngle, long long& degrees)
{
    return KvTruncate(sweepAngle * kDegreesPerRadian, degrees);
}

bool PlacedItemNumbersFit(const entity& record)
{
    if (record.type == kRecPlacedItemA) {
        const auto& a = static_cast<const PlacedItemARecord&>(record);
        return FitsDword(a.value5) && FitsDword(a.values2[0]) && FitsDword(a.values2[1]);
    }
    if (record.type == kRecPlacedItemB) {
        const auto& b = static_cast<const PlacedItemBRecord&>(record);
        return FitsDword(b.values2[0]) && FitsDword(b.values2[1]) && FitsDword(b.values3[0]) &&
               FitsDword(b.values3[1]);
    }
    return true;
}

bool RecordNumbersReadable(const entity& record, const wchar_t** why)
{
    const wchar_t* fault = nullptr;
    long long degrees = 0;
    if (record.type == kRecArc && !ArcSweepWholeDegrees(static_cast<const ArcRecord&>(record).sweepAngle, degrees))
        fault = L"arc whose sweep angle is not a number in range";
    else if (record.type == kRecDimension2 &&
             !CDimensionBuilder::IsConvertible(static_cast<const dimension2&>(record)))
        fault = L"dimension whose points give no direction";
    else if (!PlacedItemNumbersFit(record))
        fault = L"circuit line whose pattern or cross state is not a whole number in range";
    if (fault && why)
        *why = fault;
    return fault == nullptr;
}
