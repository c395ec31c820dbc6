#pragma once
// Kind 12: a dimension with its value text. A new dimension takes the
// current dimension settings.

#include "outside/entcore/Text.h"

class CMeasurement : public CEntity {
    DECLARE_DYNCREATE(CMeasurement)
    KV_ENTITY_COPY_DECLARE(CMeasurement)
public:
    CMeasurement();
    ~CMeasurement() override;

    // A copy of the n measured points.
    void SetPoints(const CDoublePoint* points, int n);
    CDoublePoint GetFirstPoint() const override { return m_ptMid; }

    KV_ENTITY_GEOMETRY_DECLARE(CMeasurement)
    // The feet of the measured points on the dimension line; false for kinds without one.
    bool GetDimensionLineEnds(CDoublePoint& a, CDoublePoint& b) const;

    // 0 aligned, 1 horizontal, 2 vertical, 3 diameter, 4 radius, 5 angle of
    // two segments, 6 angle of an arc (the entity kind is CEntity::m_nType).
    WORD m_nKind = 0;
    WORD m_nMark = GetCurrentMMMark();  // terminator mark code
    double m_dDist = GetCurrentMMDist();  // gap before the extension lines
    double m_dHeight = GetCurrentMMHeight();  // offset of the dimension line
    double m_dAmount = GetCurrentMMAmount();  // overshoot of the extension lines
    double m_dChgVal = GetCurrentMMChgVal();  // shorter than this: marks outside
    WORD m_nKeta = GetCurrentMMKeta();  // decimals
    CDoublePoint m_ptMid;
    CDoublePoint m_ptPos;
    int m_bDecimalCut = GetCurrentMMDecimalCut();  // keep trailing zeros
    double m_dAngle = 0.0;         // degrees
    int m_bFree = 0;
    CDoublePoint m_ptCenter;
    double m_dRadius = 0.0;
    double m_dStartAngle = 0.0;    // radians
    double m_dSweepAngle = 0.0;
    WORD m_nPointCount = 0;
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]
    CText m_Text;                  // the value text
    int m_nRadiusMode = 0;
    // Per-end mark: 0 an open arrow, 1 a filled dot, -1 (a new dimension)
    // or any other value the dimension's mark.
    int m_bOuterArrow1 = 0;
    int m_bOuterArrow2 = 0;
    int m_bWork = 0;
    int m_bNoCenterMark = 0;
    CString m_strUpper;            // deviation texts
    CString m_strLower;
    double m_dArrow = GetCurrentMMArrow();  // mark size
    double m_dMimi = GetCurrentMMMimi();  // overhang outside
    double m_dScale = GetCurrentScale();  // page scale at creation
    int m_bFromDefinition = 0;     // read from a definition record: saved as one again
    int m_nChainIndex = 0;         // link of a chain read from one definition
    int m_nChainLength = 0;        // links of that chain, 0 when none
    int m_bIsometric = 0;          // kind 0 drawn as an isometric dimension
    int m_nIsoDirection = 0;       // its slant direction (0 or not)
    int m_bExtLine1 = 1;           // first extension line drawn
    int m_bExtLine2 = 1;           // second extension line drawn
    double m_dTolHeight = 1.0;     // tolerance text height to the value text's

private:
    void CopyValues(const CMeasurement& src);
};
