#pragma once
// Kind 100: a connect line or a power line between two points, with its
// phase wires, end shapes and connection patterns.

#include "outside/entcore/Entity.h"

class CElecLine : public CEntity {
    DECLARE_DYNCREATE(CElecLine)
    KV_ENTITY_COPY_DECLARE(CElecLine)
public:
    // Takes the current dot size and cross point states.
    CElecLine();

    CDoublePoint GetFirstPoint() const override { return m_ptStart; }
    // Exchanges the ends together with every per-end member.
    void PointReverse();
    // Puts the start at the left end of a horizontal line and at the upper
    // end of a vertical one.
    void Normalize();

    KV_ENTITY_GEOMETRY_DECLARE(CElecLine)
    bool QuickBounds(CDoubleRect& out) const override;
    // The ends of every phase wire as drawn: one row (start, end) per wire,
    // the wires spaced by the phase pitch; the number of rows (at most max).
    int GetRealEdgePos(CDoublePoint (*rows)[2], int max = 10) const;

    CDoublePoint m_ptStart;
    CDoublePoint m_ptEnd;
    int m_nLineKind = 1;          // 1 connect line, 0 power line
    WORD m_bHorizontal = 1;
    // The circuit-setting members, in the order the settings fill them.
    WORD m_nPhaseStart = 1;       // phase wires at each end, 1 to 4
    WORD m_nPhaseEnd = 1;
    WORD m_nShapeStart = 0;       // cross point shape at each end
    WORD m_nShapeEnd = 0;
    WORD m_nMarkSize = GetCurrentMark2R();  // junction dot size
    DWORD m_nPatternStart = 1;    // digit k: the phase wire k meets, e.g. 123
    DWORD m_nPatternEnd = 1;
    WORD m_nPitchX = 0;           // phase pitch across a horizontal line
    WORD m_nPitchY = 0;           // across a vertical line
    WORD m_nPitchT = 0;           // at a terminal
    DWORD m_bConnectStart = 0;
    DWORD m_bConnectEnd = 0;
    DWORD m_nCrossStateStart = GetCurrentCrossStateStart();  // the start/end point state toggles
    DWORD m_nCrossStateEnd = GetCurrentCrossStateEnd();
    int m_nStateStart = 0;
    int m_nStateEnd = 0;
    int m_nPatternGroup = 0;
    DWORD m_nJointPattern = 1234; // phase pattern at inner joints
    int m_bReverse = 0;           // reversal mark
    DWORD m_nEndFlagStart = 0;
    DWORD m_nEndFlagEnd = 0;
};
