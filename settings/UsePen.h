#pragma once
// CUsePen: one entry of the application's pen caches, either an extended
// pen (style bits, width, brush and up to six user dash lengths) or a plain
// pen (style, width, colour). Each cache holds one kind, so an entry is only
// ever asked about its own kind.

#include "platform/core/Object.h"
#include "platform/gdi/GdiTypes.h"

class CPen;

class CUsePen : public CObject {
public:
    static constexpr int kDashes = 6;

    // dashes: null for a pen without a user dash array, else six entries.
    CUsePen(int extStyle, int width, const LOGBRUSH& brush, int dashCount, const DWORD* dashes, CPen* pen);
    CUsePen(int plainStyle, int width, COLORREF color, CPen* pen);
    ~CUsePen() override;

    int IsSameExtPen(int extStyle, int width, const LOGBRUSH& brush, int dashCount, const DWORD* dashes) const;
    int IsSamePlainPen(int plainStyle, int width, COLORREF color) const;

    // Not owned: the cache that drops the entry deletes the pen.
    CPen* m_pPen = nullptr;
    int m_nExtStyle = 0;
    int m_nWidth = 0;
    int m_nBrushStyle = 0;
    int m_nBrushColor = 0;
    int m_nBrushHatch = 0;
    int m_nDashCount = 0;
    DWORD m_dashes[kDashes] = {};
    int m_nPlainStyle = 0;
    COLORREF m_plainColor = 0;
};
