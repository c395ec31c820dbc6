/*
 * Keeps a leader as a start point plus an owned array of further points, with a comment text and
 * an optional balloon. The geometry methods first join start and array through LeaderPoints and
 * then draw, mark or measure that one list. Copying is split: CopyValues takes the plain fields,
 * while the point array, its count and the text are handled by each caller. AdjustCommentPosition
 * sets the text's origin from the balloon or the last point, and BuildShape draws the text from
 * its own fields.
 */
#include "outside/entcore/Arrow.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/PointArray.h"

IMPLEMENT_DYNCREATE(CArrow, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CArrow, CEntity)

CArrow::CArrow()
{
    m_nType = ENTITY_ARROW;
    m_Text.m_dHeight = GetCurrentArrowTextSize();
}

CArrow::CArrow(const CArrow& src)
    : CEntity(src), m_pPoints(KvCopyPoints(src.m_pPoints, src.m_nCount)), m_Text(src.m_Text)
{
    CopyValues(src);
    // The count follows the array: if no copy was made it stays 0, so loops over m_nCount never
    // run on a null pointer.
    m_nCount = m_pPoints ? src.m_nCount : 0;
}

CArrow::~CArrow()
{
    delete[] m_pPoints;
}

CArrow& CArrow::operator=(const CArrow& src)
{
    // Without this test KvReplacePoints would be handed the very array it is to replace.
    if (this == &src)
        return *this;
    CEntity::operator=(src);
    CopyValues(src);
    m_Text = src.m_Text;
    KvReplacePoints(m_pPoints, m_nCount, src.m_pPoints, src.m_nCount);
    return *this;
}

// Leaves out m_pPoints, m_nCount and m_Text, which the callers copy themselves. A new plain field
// belongs here and in operator==.
void CArrow::CopyValues(const CArrow& s)
{
    m_nStyle = s.m_nStyle;
    m_ptStart = s.m_ptStart;
    m_bBoth = s.m_bBoth;
    m_nLineForm = s.m_nLineForm;
    m_dArrowSize = s.m_dArrowSize;
    m_nArrowKind = s.m_nArrowKind;
    m_nCommentKind = s.m_nCommentKind;
    m_dBaloonR = s.m_dBaloonR;
    m_ptBaloon = s.m_ptBaloon;
    m_bComment = s.m_bComment;
    m_ptRef2 = s.m_ptRef2;
    m_nArrowType = s.m_nArrowType;
}

void CArrow::SetPoints(const CDoublePoint* points, int n)
{
    // m_nCount is a WORD, so 65536 points would wrap to a count of 0.
    if (n > 0xFFFF)
        n = 0xFFFF;
    KvReplacePoints(m_pPoints, m_nCount, points, n);
}

bool CArrow::operator==(const CArrow& o) const
{
    if (m_nCount != o.m_nCount)
        return false;
    // The counts are equal by now, so one length serves both arrays.
    if (m_pPoints && o.m_pPoints && !KvSamePoints(m_pPoints, o.m_pPoints, m_nCount))
        return false;
    return m_nStyle == o.m_nStyle && m_ptStart == o.m_ptStart && m_bBoth == o.m_bBoth &&
           m_nLineForm == o.m_nLineForm && m_dArrowSize == o.m_dArrowSize && m_nArrowKind == o.m_nArrowKind &&
           m_nCommentKind == o.m_nCommentKind && m_dBaloonR == o.m_dBaloonR && m_ptBaloon == o.m_ptBaloon &&
           m_bComment == o.m_bComment && m_Text == o.m_Text && m_ptRef2 == o.m_ptRef2 &&
           m_nArrowType == o.m_nArrowType;
}

// ---- Geometry: the leader, its balloon and its comment ----

namespace {
// The list holds at least the start point, so front() and back() are valid even for a leader
// without further points.
std::vector<CDoublePoint> LeaderPoints(const CArrow& a)
{
    std::vector<CDoublePoint> v{a.m_ptStart};
    if (a.m_pPoints)
        v.insert(v.end(), a.m_pPoints, a.m_pPoints + a.m_nCount);
    return v;
}
} // namespace

void CArrow::BuildShape(CEntityShape& shape, CDC* dc) const
{
    const std::vector<CDoublePoint> v = LeaderPoints(*this);
    shape.AddPolyline(v.data(), static_cast<int>(v.size()), false);
    if (m_nStyle == 2 && m_dBaloonR > 0.0)
        shape.AddCircle(m_ptBaloon, m_dBaloonR);
    if (!m_Text.m_Text.IsEmpty())
        m_Text.BuildShape(shape, dc);
}

int CArrow::GetPositionMark(CDoublePoint* points)
{
    if (!points || m_Text.m_Text.IsEmpty())
        return 0;
    points[0] = m_Text.m_ptOrigin;
    return 1;
}

// The head point, then every further point.
int CArrow::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    const std::vector<CDoublePoint> v = LeaderPoints(*this);
    // At most 256 points are written, which bounds the buffer a caller needs. GetEffectPos has no
    // such limit and tests the whole list.
    const int n = std::min(static_cast<int>(v.size()), 256);
    std::copy(v.begin(), v.begin() + n, points);
    return n;
}

int CArrow::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    const std::vector<CDoublePoint> v = LeaderPoints(*this);
    int code = 0;
    // Code 22 stands for the start point, 23 for the further ones.
    for (size_t i = 0; i < v.size(); ++i)
        TakeGrip(pt, tol, v[i], i == 0 ? 22 : 23, code, dist, grip);
    return code;
}

int CArrow::Edge(CDoublePoint* points)
{
    if (!points)
        return 0;
    const std::vector<CDoublePoint> v = LeaderPoints(*this);
    points[0] = v.front();
    // A lone start point counts as one end and is not reported twice.
    if (v.size() == 1)
        return 1;
    points[1] = v.back();
    return 2;
}

void CArrow::AdjustCommentPosition()
{
    // Either field being 2 is enough to put the text at the balloon point; the leader's direction
    // then plays no part.
    if (m_nStyle == 2 || m_nCommentKind == 2) {
        m_Text.m_ptOrigin = m_ptBaloon;
        m_Text.m_nPosiH = 0;
        m_Text.m_nPosiV = 1;
        return;
    }
    const std::vector<CDoublePoint> v = LeaderPoints(*this);
    m_Text.m_ptOrigin = v.back();
    if (v.size() < 2)
        return;
    // The text reads away from the leader: rightwards from a last segment
    // that runs right (or straight up or down), leftwards otherwise.
    const CDoublePoint& a = v[v.size() - 2];
    const CDoublePoint& b = v.back();
    // A last segment from x 10 to x 4 gives 2; one from 4 to 10, or with equal x, gives 1.
    m_Text.m_nPosiH = b.x >= a.x ? 1 : 2;
}

void CArrow::Transform(const CEntityTransform& t, int keepStyle)
{
    t.Apply(m_ptStart);
    for (int i = 0; m_pPoints && i < m_nCount; ++i)
        t.Apply(m_pPoints[i]);
    t.Apply(m_ptBaloon);
    t.Apply(m_ptRef2);
    m_dBaloonR = t.Length(m_dBaloonR);
    // Saved before the text is transformed, so that keepStyle 1 can put both values back. In that
    // mode m_dArrowSize stays as it was too, while the balloon radius above is converted in either
    // mode.
    const double textHeight = m_Text.m_dHeight, lineSpace = m_Text.m_dLineSpace;
    m_Text.ApplyTransform(t, keepStyle);
    if (keepStyle == 1) {
        m_Text.m_dHeight = textHeight;
        m_Text.m_dLineSpace = lineSpace;
    } else {
        m_dArrowSize = t.Length(m_dArrowSize);
    }
}
