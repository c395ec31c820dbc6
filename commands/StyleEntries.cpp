/*
 * Turns typed text into usable numbers and turns a rectangle's corner about a base point. Both
 * entry readers share one helper that drops the sign and makes a non-finite number 0; each then
 * applies its own rule to the result.
 */
#include "commands/StyleEntries.h"

#include "common/NumberText.h"

#include <cmath>

namespace {

constexpr double kDegreeToRadian = 0.017453292;

double StyleEntryNumber(const CString& text)
{
    const double value = std::fabs(ParseLeadingDouble(text.GetString(), nullptr));
    return std::isfinite(value) ? value : 0.0;
}

}  // namespace

double KvTextSizeEntry(const CString& text)
{
    const double value = StyleEntryNumber(text);
    return value == 0.0 ? 1.0 : value;
}

double KvTextAngleEntry(const CString& text)
{
    double value = StyleEntryNumber(text);
    while (value <= -360.0)
        value += 360.0;
    // 765 goes to 405 and then 45, and exactly 360 gives 0.
    while (value >= 360.0)
        value -= 360.0;
    return value;
}

CDoubleRect KvTurnedTextArea(const CDoubleRect& area, const CDoublePoint& base, double degrees)
{
    const double radians = degrees * kDegreeToRadian;
    const double dx = area.x1 - base.x;
    const double dy = area.y1 - base.y;
    // Only the top-left corner is turned: about (0, 0) by 90 degrees, (10, 0) goes to about (0,
    // 10).
    const double x = base.x + dx * std::cos(radians) - dy * std::sin(radians);
    const double y = base.y + dx * std::sin(radians) + dy * std::cos(radians);
    return CDoubleRect(x, y, x + (area.x2 - area.x1), y + (area.y2 - area.y1));
}
