#pragma once
// Kind 40: a leader line with heads, optionally ending in a comment text or
// a balloon. A new leader takes the current arrow and balloon settings.

#include "outside/entcore/Text.h"

class CArrow : public CEntity {
    DECLARE_DYNCREATE(CArrow)
    KV_ENTITY_COPY_DECLARE(CArrow)
public:
    CArrow();
    ~CArrow() override;

    // A copy of the n points after the start point.
    void SetPoints(const CDoublePoint* points, int n);
    CDoublePoint GetFirstPoint() const override { return m_ptStart; }

    KV_ENTITY_GEOMETRY_DECLARE(CArrow)
    int GetPositionMark(CDoublePoint* points) override;
    // Puts the comment text beside the last point, on the side the leader runs to.
    void AdjustCommentPosition();

    int m_nStyle = 0;              // 0 plain, 1 comment, 2 balloon
    CDoublePoint m_ptStart;        // the point the head marks
    WORD m_nCount = 0;
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]
    int m_bBoth = 0;               // heads at both ends
    int m_nLineForm = 0;           // 0 straight, 1 curve, 2 indication points
    double m_dArrowSize = GetCurrentArrowSize();
    int m_nArrowKind = GetCurrentArrowKind();
    int m_nCommentKind = 0;        // 1 text, 2 balloon
    double m_dBaloonR = GetCurrentArrowBaloonR();
    CDoublePoint m_ptBaloon;
    int m_bComment = 0;
    CText m_Text;                  // the comment
    CDoublePoint m_ptRef2;
    int m_nArrowType = 0;          // 2: a list of moving points

private:
    void CopyValues(const CArrow& src);
};
