/*
 * Keeps the values a cached pen was made from and tells whether a new request has the same ones.
 * Each constructor fills the fields of its own kind, and the matching compare reads those.
 */
#include "settings/UsePen.h"

#include <cstring>

CUsePen::CUsePen(int extStyle, int width, const LOGBRUSH& brush, int dashCount, const DWORD* dashes, CPen* pen)
    : m_pPen(pen),
      m_nExtStyle(extStyle),
      m_nWidth(width),
      m_nBrushStyle(static_cast<int>(brush.lbStyle)),
      m_nBrushColor(static_cast<int>(brush.lbColor)),
      m_nBrushHatch(static_cast<int>(brush.lbHatch)),
      m_nDashCount(dashCount)
{
    // The copy takes six entries whatever dashCount says: a caller with four lengths still has to
    // pass an array of six.
    if (dashes != nullptr)
        std::memcpy(m_dashes, dashes, sizeof m_dashes);
}

CUsePen::CUsePen(int plainStyle, int width, COLORREF color, CPen* pen)
    : m_pPen(pen), m_nWidth(width), m_nPlainStyle(plainStyle), m_plainColor(color)
{
}

CUsePen::~CUsePen() = default;

int CUsePen::IsSameExtPen(int extStyle, int width, const LOGBRUSH& brush, int dashCount, const DWORD* dashes) const
{
    // lbHatch can be wider than int; it is narrowed the same way on both sides, so equal hatches
    // stay equal.
    if (extStyle != m_nExtStyle || width != m_nWidth || static_cast<int>(brush.lbStyle) != m_nBrushStyle ||
        static_cast<int>(brush.lbColor) != m_nBrushColor || static_cast<int>(brush.lbHatch) != m_nBrushHatch ||
        dashCount != m_nDashCount)
        return 0;
    // The whole array counts, not just dashCount entries: a pen without
    // dashes is six zeros and never matches a dashed one.
    DWORD given[kDashes] = {};
    if (dashes != nullptr)
        std::memcpy(given, dashes, sizeof given);
    return std::memcmp(given, m_dashes, sizeof given) == 0 ? 1 : 0;
}

int CUsePen::IsSamePlainPen(int plainStyle, int width, COLORREF color) const
{
    return plainStyle == m_nPlainStyle && width == m_nWidth && color == m_plainColor ? 1 : 0;
}
