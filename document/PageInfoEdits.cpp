/*
 * Compares two copies of a page record and sets a flag for each kind of follow-up work the
 * differences call for. One difference can set several flags, and redraw goes with each of the
 * others. The origin flag says that the grid's origin moved, and KvPageOriginShift then tells by
 * how much. The property sheet itself is reached through a replaceable link held in a host slot.
 */
#include "document/PageInfoEdits.h"

#include "common/HostSlot.h"
#include "platform/win/WinApi.h"

#include <type_traits>

namespace {

bool GridDiffers(const CPageInfo& a, const CPageInfo& b)
{
    // Takes single values and arrays alike. Arrays are compared element by element, because != on
    // two arrays would compare their addresses.
    auto differs = [](const auto& x, const auto& y) {
        if constexpr (std::is_array_v<std::remove_reference_t<decltype(x)>>) {
            for (size_t i = 0; i < std::extent_v<std::remove_reference_t<decltype(x)>>; ++i)
                if (x[i] != y[i])
                    return true;
            return false;
        } else {
            return x != y;
        }
    };
    return differs(a.gridLayout, b.gridLayout) || differs(a.rowCount, b.rowCount)
           || differs(a.columnCount, b.columnCount) || differs(a.rowPitch, b.rowPitch)
           || differs(a.columnPitch, b.columnPitch) || differs(a.labelShown, b.labelShown)
           || differs(a.labelStart, b.labelStart) || differs(a.labelNumeric, b.labelNumeric)
           || differs(a.labelStep, b.labelStep) || differs(a.leftRows, b.leftRows)
           || differs(a.rightOffset, b.rightOffset);
}

}  // namespace

KvPageInfoChanges KvComparePageInfo(const CPageInfo& before, const CPageInfo& after)
{
    KvPageInfoChanges c;
    bool commentsDiffer = false;
    for (int i = 1; i < 5; ++i)
        commentsDiffer = commentsDiffer || before.m_strComment[i] != after.m_strComment[i];
    const bool deviceDiffers = before.m_strDeviceCode != after.m_strDeviceCode;
    const bool sheetDiffers = before.m_strSheetName != after.m_strSheetName;
    // A changed sheet name alone ends up with names, grid and redraw set: the first two through
    // separate conditions here and below.
    if (before.m_strPageName != after.m_strPageName || before.m_strComment[0] != after.m_strComment[0]
        || commentsDiffer || sheetDiffers || before.pageKind != after.pageKind
        || before.m_nProgramNo != after.m_nProgramNo || deviceDiffers)
        c.names = c.redraw = true;
    // The format's file name is compared without regard to case, so a change of case alone asks
    // for no redraw. The symbol library is treated the same way.
    if (before.paperKind != after.paperKind || before.m_nFormatValue != after.m_nFormatValue
        || before.m_strFormatText != after.m_strFormatText
        || before.m_strFormatName.CompareNoCase(after.m_strFormatName) != 0
        || before.m_nChangingNo != after.m_nChangingNo || before.rightOffset != after.rightOffset
        || before.m_bGridShow != after.m_bGridShow)
        c.redraw = true;
    if (deviceDiffers)
        c.deviceCode = c.grid = c.redraw = true;
    if (deviceDiffers || sheetDiffers || GridDiffers(before, after))
        c.grid = c.redraw = true;
    if (before.m_strSymbolLibrary.CompareNoCase(after.m_strSymbolLibrary) != 0)
        c.symbol = c.redraw = true;
    if (before.gridOriginX != after.gridOriginX || before.gridOriginY != after.gridOriginY)
        c.origin = c.grid = c.redraw = true;
    return c;
}

void KvPageOriginShift(const CPageInfo& before, const CPageInfo& after, int& dx, int& dy)
{
    // The y difference is taken the other way round because the origin's y grows downwards. Moving
    // the origin from (50, 100) to (60, 120) gives dx = 10 and dy = -20.
    dx = after.gridOriginX - before.gridOriginX;
    dy = before.gridOriginY - after.gridOriginY;
}

// Leaves the record untouched and reports a cancelled edit, so callers need no special case when
// no sheet is installed.
INT_PTR CPagePropertySheetLink::RunPageProperties(CWnd*, const CString&, CPageInfo&, ZbnHeaderED*, CFile*, int)
{
    return IDCANCEL;
}

CPagePropertySheetLink& PagePropertySheetLink() { return TheHostSlot<CPagePropertySheetLink>().Get(); }
void SetPagePropertySheetLink(CPagePropertySheetLink* link) { TheHostSlot<CPagePropertySheetLink>().Install(link); }
