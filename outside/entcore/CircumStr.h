#pragma once
// Kind 11: a text laid along a circle. A new one takes the current text
// settings.

#include "outside/entcore/Entity.h"
#include "uitools/StringEx.h"

class CCircumStr : public CEntity {
    DECLARE_DYNCREATE(CCircumStr)
    KV_ENTITY_COPY_DECLARE(CCircumStr)
public:
    CCircumStr();

    void SetText(const wchar_t* text) { m_Text = CString(text ? text : L""); }
    // The centre of the circle.
    void SetPoint(const CDoublePoint& point) { m_ptCenter = point; }
    CDoublePoint GetFirstPoint() const override { return m_ptCenter; }

    KV_ENTITY_GEOMETRY_DECLARE(CCircumStr)
    int GetPositionMark(CDoublePoint* points) override;

    CStringEx m_Text;
    int m_bInner = 0;             // characters inside the circle, counter-clockwise
    CDoublePoint m_ptCenter;
    double m_dRadius = 0.0;
    double m_dStartAngle = 0.0;   // radians
    double m_dSweepAngle = 0.0;   // central angle; 2 pi a full circle
    double m_dHeight = GetCurrentTextSize();  // character size
    double m_dSlant = GetCurrentTextSlant();
    int m_bBold = GetCurrentTextBold();
    CFaceName m_FontName = GetCurrentTextFace();
    BYTE m_nCharSet = GetCurrentTextCharSet();
    double m_dWratio = GetCurrentTextWratio();  // written back by the format printer
    double m_dIntervalRatio = 0.0;
    double m_dLfInterval = 0.0;
};
