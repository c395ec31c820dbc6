#pragma once
// Every class-wide current value that new entities take, as one value: the
// program saves it before a command changes the current attributes for a
// while and puts it back afterwards (CEntity::SaveCurrentState and
// CEntity::RestoreCurrentState). CEntity keeps its own live copy of it.

#include "outside/entcore/FaceName.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntityCurrentState {
public:
    // Drawing attributes.
    WORD m_nCurrentLayer = 0;
    COLORREF m_nCurrentColor = 0;
    WORD m_nCurrentLst = 0;
    WORD m_nCurrentPen = 0;
    BOOL m_bCurrentColorByLayer = FALSE;
    BOOL m_bCurrentLstByLayer = FALSE;
    BOOL m_bCurrentPenByLayer = FALSE;

    // Page scale and symbol angle (degrees).
    double m_dCurrentScale = 1.0;
    double m_dCurrentSymAngle = 0.0;

    // Texts.
    CFaceName m_strCurrentTextFontName = L"MS Mincho";
    BYTE m_nCurrentTextCharSet = 0;
    double m_dCurrentTextSize = 100.0;
    double m_dCurrentTextAngle = 0.0;
    double m_dCurrentTextSlant = 0.0;
    BOOL m_bCurrentTextBold = FALSE;
    BOOL m_bCurrentTextUnderLine = FALSE;
    WORD m_nCurrentTextPosiH = 0;
    WORD m_nCurrentTextPosiV = 1;
    double m_dCurrentTextWratio = 1.0;
    double m_dCurrentTextPratio = 0.0;
    double m_dCurrentTextPitch = 10.0;

    // Dimensions.
    double m_dCurrentMMHeight = 100.0;
    double m_dCurrentMMTextSize = 40.0;
    double m_dCurrentMMDist = 10.0;
    double m_dCurrentMMAmount = 10.0;
    double m_dCurrentMMChgVal = 100.0;
    double m_dCurrentMMMimi = 50.0;
    double m_dCurrentMMArrow = 20.0;
    WORD m_nCurrentMMKeta = 2;
    WORD m_nCurrentMMDecimalCut = 0;
    WORD m_nCurrentMMMark = 1;

    // Leaders and balloons.
    double m_dCurrentArrowSize = 20.0;
    double m_dCurrentArrowTextSize = 60.0;
    int m_nCurrentArrowKind = 1;
    double m_dCurrentArrowBaloonR = 40.0;
    double m_dCurrentBaloonTextSize = 60.0;

    // Balloon comments (flows).
    double m_dCurrentFlowTextSize = 60.0;
    int m_nCurrentFlowKind = 0;
    BOOL m_bCurrentFlowFill = TRUE;
    double m_dCurrentFlowRatio = 0.25;
    double m_dCurrentFlowArcRectRatio = 0.2;

    // Marks and switches.
    WORD m_nCurrentMark2R = 10;
    BOOL m_bAutoLineCut = FALSE;
    BOOL m_bUseVectorFont = FALSE;
    DWORD m_nCurrentCrossStateStart = 0;
    DWORD m_nCurrentCrossStateEnd = 0;

    bool operator==(const CEntityCurrentState&) const = default;
};
