// Option areas (kind 15): the area's outline, crossed out while its
// condition is false, with the option's name and comments beside it.

#include "render/EntityRenderer.h"

#include "common/OptionMap.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "render/TextResolution.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <vector>

namespace {

// The corners of an option area, the first repeated at the end.
std::vector<CDoublePoint> KvOptionCorners(const COption& option)
{
    std::vector<CDoublePoint> c;
    // Without points the area's rectangle supplies four corners, so there is a first corner to
    // repeat below.
    if (option.m_nPointCount == 0 || !option.m_pPoints) {
        const CDoubleRect& r = option.m_rcArea;
        c = {CDoublePoint(r.x1, r.y1), CDoublePoint(r.x2, r.y1), CDoublePoint(r.x2, r.y2), CDoublePoint(r.x1, r.y2)};
    } else {
        c.assign(option.m_pPoints, option.m_pPoints + option.m_nPointCount);
    }
    c.push_back(c.front());
    return c;
}

} // namespace

// Draws the outline and the cross with the entity pen, puts the old pen back, then draws name,
// comments and selection marks. The placement arguments go unchanged to the segments and label
// texts alike, so all of them move together.
void CEntityRenderer::DrawOption(CDC* dc, COption* option, CDoublePoint* offset, int angle,
                                 CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color)
{
    if (!dc || !option)
        return;
    const CProgramSettings& s = TheProgramSettings();
    CTextResolveSource& src = KvTextResolveSource();
    // A changed selection drawn in its own colour (-1) ends after its marks unless the setting
    // asks for the figure too.
    if (option->m_bSelChange && color == -1) {
        CEntity::SetMovePen(m_pPrevPen);
        DrawSelectionMarks(dc, option);
        if (!s.disp.seldataChangecoloer)
            return;
    }
    const std::vector<CDoublePoint> corners = KvOptionCorners(*option);
    const int width = color == 10 ? GetEraseWidth(option) + 1 : 0;
    HGDIOBJ oldPen = CreateEntityPen(dc, option, color);
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        DrawPlacedSegment(dc, &corners[i], &corners[i + 1], offset, angle, rotationOrigin, scale, scaleOrigin, color,
                          width);
    // An option that is off is crossed out.
    const CMapStringToOb* map = src.GetOptionMap();
    // Five entries mean four corners and the repeated first one. A triangle has four entries and
    // gets no cross; with more than four corners the diagonals still join only the first four.
    // Without an option map the condition is not evaluated and nothing is crossed out.
    if (!m_bPattern && m_pView && map && corners.size() >= 5 && !EvaluateOptionCondition(map, option)) {
        DrawPlacedSegment(dc, &corners[0], &corners[2], offset, angle, rotationOrigin, scale, scaleOrigin, color,
                          width);
        DrawPlacedSegment(dc, &corners[1], &corners[3], offset, angle, rotationOrigin, scale, scaleOrigin, color,
                          width);
    }
    RestorePen(dc, oldPen);

    // Labels at the leftmost corner, the upper one on equal x.
    CDoublePoint anchor = corners.front();
    // For corners (10,0), (50,0), (50,30) and (10,30) the anchor becomes (10,30).
    for (const CDoublePoint& p : corners)
        if (p.x < anchor.x || (p.x == anchor.x && p.y > anchor.y))
            anchor = p;
    // The frame size comes from the area's rectangle even when the outline is drawn from a point
    // list.
    const double frameW = option->m_rcArea.x2 - option->m_rcArea.x1;
    const double frameH = std::fabs(option->m_rcArea.y2 - option->m_rcArea.y1);
    const double size = s.option.strsize;
    // Moves a text from the anchor by its position code. With anchor (10,30) and a frame 40 wide
    // and 30 high, 1 gives (10,0), 2 gives (50,30), and 3 stays at (10,30) but changes both
    // alignments. Other codes leave the text as label set it up.
    auto place = [&](CText& t, int position, const CDoublePoint& at) {
        t.m_ptOrigin = at;
        if (position == 1) {
            t.m_ptOrigin.y -= frameH;
        } else if (position == 2) {
            t.m_ptOrigin.x += frameW;
            t.m_nPosiV = 0;
        } else if (position == 3) {
            t.m_nPosiH = 2;
            t.m_nPosiV = 0;
        }
    };
    auto label = [&](const CString& str, int position, CDoublePoint at, int fontSlot) {
        if (str.IsEmpty())
            return;
        CText t;
        t.m_nLayer = option->m_nLayer;
        t.m_Color = option->m_Color;
        t.m_nSelect = option->m_nSelect;
        t.m_bSelChange = option->m_bSelChange;
        t.m_dHeight = size;
        t.m_nPosiH = 1;
        t.m_nPosiV = 2;
        t.m_FontName = L"ＭＳ 明朝";
        t.m_nCharSet = 128;
        t.m_dWratio = 1.0;
        t.m_dAngle = t.m_dSlant = t.m_dPitch = 0.0;
        t.m_nLayoutMode = 1;
        // Slot 0, used for the name, keeps the font set above; so does a comment when comment
        // fonts are off or its slot yields no font.
        if (fontSlot && src.IsCommentFontOn()) {
            CString face;
            BYTE set = 0;
            if (src.GetHeaderFont(fontSlot, face, set)) {
                t.m_FontName = face;
                t.m_nCharSet = set;
            }
        }
        t.SetText(str);
        place(t, position, at);
        // The earlier values are put back, not zeroed, so a caller that had set these flags finds
        // them unchanged.
        const int a = m_bTextPart, b = m_bTextPartNoMarks;
        m_bTextPart = m_bTextPartNoMarks = 1;
        DrawTextEntity(dc, &t, offset, angle, rotationOrigin, scale, scaleOrigin, color);
        m_bTextPart = a;
        m_bTextPartNoMarks = b;
    };
    label(option->m_bAltName ? option->m_strName2 : option->m_strName, option->m_nNamePos, anchor, 0);

    if (s.option.comment != 0 && !option->m_bAltName && map) {
        CString first, second;
        if (GetOptionMapEntry(map, option->m_strName, first, second)) {
            // Setting 4 leaves the choice to the option's own flag; other values serve as the bits
            // themselves: 1 for the first comment, 2 for the second, 3 for both.
            const int bits = s.option.comment == 4 ? option->m_nCommentFlag : s.option.comment;
            CDoublePoint at = anchor;
            const int pos = option->m_nCommentPos;
            // At these positions the name already takes the first line, so the comments start one
            // text height lower. With size 5 and the name at y 30, they stand at 25 and 20.
            if ((pos == 2 || pos == 3) && pos == option->m_nNamePos)
                at.y -= size;
            if (bits & 1)
                label(first, pos, at, 2);
            // Moved down even when the first comment is not drawn, so the second keeps its own
            // line.
            at.y -= size;
            if (bits & 2)
                label(second, pos, at, 3);
        }
    }
    if (option->m_nSelect || option->m_bSelChange)
        DrawSelectionMarks(dc, option);
}
