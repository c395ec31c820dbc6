#pragma once
// Kind 45: a balloon comment (flow box) with its text. A new one takes the
// current balloon-comment settings.

#include "outside/entcore/Text.h"

class CFlow : public CEntity {
    DECLARE_DYNCREATE(CFlow)
    KV_ENTITY_COPY_DECLARE(CFlow)
public:
    CFlow();

    CDoublePoint GetFirstPoint() const override { return m_rcFrame.TopLeft(); }

    KV_ENTITY_GEOMETRY_DECLARE(CFlow)
    // Centres the text in the frame.
    void RecalcTextLauout();

    CDoubleRect m_rcFrame;         // x1, y1 start; x2, y2 end
    CDoublePoint m_ptTail;
    CDoublePoint m_ptCorner;
    double m_dAngle = 0.0;
    CDoublePoint m_ptCenter;
    double m_dTailRatio = GetCurrentFlowRatio();
    double m_dCornerRatio = GetCurrentFlowArcRectRatio();  // corner arc / frame
    double m_dBodyRatio = 0.0;
    int m_nShape = GetCurrentFlowKind();  // 0 box with rounded corners, 1 ellipse
    int m_bFill = GetCurrentFlowFill();
    CText m_Text;
    CString m_strComment;
};
