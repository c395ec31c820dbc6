#pragma once
// Kind 101: an OR branch of three or four points.

#include "outside/entcore/Entity.h"

class COR : public CEntity {
    DECLARE_DYNCREATE(COR)
    KV_ENTITY_COPY_DECLARE(COR)
public:
    // Takes the current dot size and cross point states.
    COR();

    CDoublePoint GetFirstPoint() const override { return m_Points[0]; }

    KV_ENTITY_GEOMETRY_DECLARE(COR)
    // The corners of every phase wire as drawn: one row of m_nCount corners
    // per wire, the wires spaced by the phase pitch; the number of rows.
    int GetRealEdgePos(CDoublePoint (*rows)[4], int max = 10) const;

    CDoublePoint m_Points[4];
    WORD m_nCount = 0;            // 2 while only the start is known, then 3 or 4
    WORD m_nDir = 1;              // first segment: 1 horizontal
    // The circuit-setting members, in the order the settings fill them.
    WORD m_nPhase = 1;
    WORD m_nShapeStart = 0;
    WORD m_nShapeEnd = 0;
    WORD m_nMarkSize = GetCurrentMark2R();
    DWORD m_nPattern[4] = {1, 1, 1, 1};  // first, second, third and end point
    WORD m_nPitchX = 0;
    WORD m_nPitchY = 0;
    WORD m_nPitchT = 0;
    DWORD m_bConnectStart = 0;
    DWORD m_bConnectEnd = 0;
    DWORD m_nCrossStateStart = GetCurrentCrossStateStart();
    DWORD m_nCrossStateEnd = GetCurrentCrossStateEnd();
    int m_nEndCount = 0;
    int m_nPatternGroup = 0;
    int m_nPickSegment = 0;       // the segment and side picked last
    int m_nPickSide = 0;
};
