/*
 * Works out the box a text covers and serves it as shape, bounds and marks. The text is split into
 * lines, each line is measured for a character height of 1, and the box is then scaled, anchored
 * and turned about the insertion point. Measures are kept twice: in the text itself for its
 * current lines, and in a per-thread cache shared by texts with equal lines. A frame text skips
 * the measuring and takes its stored frame as the box.
 */
#include "outside/entcore/Text.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"
#include "outside/entcore/PointArray.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CText, CEntity)
KV_ENTITY_DEFAULT_COPY_IMPLEMENT(CText, CEntity)

CText::CText() : CText(ForReading{})
{
    // The delegated constructor leaves the face unset, so it is filled in here.
    m_FontName = GetCurrentTextFace();
}

CText::CText(ForReading)
{
    m_nType = ENTITY_TEXT;
    m_nPosiH = GetCurrentTextPosiH();
    m_nPosiV = GetCurrentTextPosiV();
    m_dLineSpace = GetCurrentTextPitch();
    m_dHeight = GetCurrentTextSize();
    m_dAngle = GetCurrentTextAngle();
    m_dSlant = GetCurrentTextSlant();
    m_bBold = GetCurrentTextBold();
    m_dWratio = GetCurrentTextWratio();
    m_dPitch = GetCurrentTextPratio();
    m_bUnderLine = GetCurrentTextUnderLine() ? 1 : 0;
    m_nCharSet = GetCurrentTextCharSet();
}

bool CText::operator==(const CText& o) const
{
    // The kept measures are left out: they derive from fields compared here, and two equal texts
    // may differ in whether they have been measured yet.
    return m_nAreaKind == o.m_nAreaKind && m_rcArea.x1 == o.m_rcArea.x1 && m_rcArea.y1 == o.m_rcArea.y1 &&
           m_rcArea.x2 == o.m_rcArea.x2 && m_rcArea.y2 == o.m_rcArea.y2 && m_ptOrigin == o.m_ptOrigin &&
           m_bVertical == o.m_bVertical && m_nPosiH == o.m_nPosiH && m_nPosiV == o.m_nPosiV &&
           m_dLineSpace == o.m_dLineSpace && m_dHeight == o.m_dHeight && m_dAngle == o.m_dAngle &&
           m_dSlant == o.m_dSlant && m_bBold == o.m_bBold && m_dWratio == o.m_dWratio && m_dPitch == o.m_dPitch &&
           m_nLayoutMode == o.m_nLayoutMode && m_bUnderLine == o.m_bUnderLine && m_Text == o.m_Text &&
           m_FontName == o.m_FontName && m_nCharSet == o.m_nCharSet && m_nVertLineDir == o.m_nVertLineDir &&
           m_nLineFactor == o.m_nLineFactor && m_nOldFontKind == o.m_nOldFontKind && m_bOwnFont == o.m_bOwnFont &&
           m_nOrder == o.m_nOrder && m_bImported == o.m_bImported && m_bProportional == o.m_bProportional &&
           m_dIntervalRatio == o.m_dIntervalRatio && m_dLfInterval == o.m_dLfInterval &&
           m_nLeMethod == o.m_nLeMethod && m_bLfLeft == o.m_bLfLeft && m_strTag == o.m_strTag &&
           m_nTagValue == o.m_nTagValue;
}

// ---- Geometry: the text's box ----

namespace {
constexpr double kDegree = 0.017453292519943295;
// Fonts are made at this height and the widths scaled down.
constexpr int kMeasureHeight = 100;

// Breaks at CR, LF or CR LF. The result has at least one line: an empty text gives one empty line,
// and "A\n" gives "A" and an empty line, so a trailing break adds to the box height.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    CString cur;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            lines.push_back(cur);
            cur = CString();
            // Skips the LF of a CR LF pair, which would otherwise count as a second, empty line.
            if (c == L'\r' && i + 1 < n && text[i + 1] == L'\n')
                ++i;
            continue;
        }
        cur += c;
    }
    lines.push_back(cur);
    return lines;
}

// Measures of lines at kMeasureHeight, by face, character set, weight and
// line; per thread, since pages are read and searched on more than one.
constexpr size_t kMeasuresKept = 65536;
std::unordered_map<std::wstring, double>& MeasureCache()
{
    thread_local std::unordered_map<std::wstring, double> cache;
    return cache;
}

// Without a usable device: full-width characters square, the rest half.
double EstimateLine(const CString& line)
{
    // Half-width katakana (0xFF61 to 0xFF9F) lie above 0x2E80 but count as half. Two Latin letters
    // and one kanji give 0.5 + 0.5 + 1.0 = 2.0.
    double w = 0.0;
    for (int i = 0; i < line.GetLength(); ++i)
        w += line[i] >= 0x2E80 && !(line[i] >= 0xFF61 && line[i] <= 0xFF9F) ? 1.0 : 0.5;
    return w;
}
} // namespace

// Looks in the thread's cache first, then measures with a temporary font on the given device or on
// a screen-compatible one. When the device context, the font or the extent fails, the estimate is
// returned but not cached, so a later call can still get a real measure.
double CText::MeasureLine(const CString& line, const CString& face, BYTE charSet, BOOL bold, CDC* dc)
{
    if (line.IsEmpty())
        return 0.0;
    const CString name = face.IsEmpty() ? GetCurrentTextFontName() : face;
    // Searches measure every text of a page per click: keep each face's
    // measure of a line. A printer's resolution may hint differently, so
    // its measures are not kept.
    const bool keep = !dc || !dc->IsPrinting();
    std::wstring key;
    if (keep) {
        key.reserve(static_cast<size_t>(name.GetLength() + line.GetLength()) + 4);
        key.append(name.GetString(), static_cast<size_t>(name.GetLength()));
        // The NUL ends the face name, so that face and line cannot run together into the key of
        // another pair. Character set and weight take one character each, and the line comes last.
        key.push_back(L'\0');
        key.push_back(static_cast<wchar_t>(charSet + 1));
        key.push_back(bold ? L'b' : L'n');
        key.append(line.GetString(), static_cast<size_t>(line.GetLength()));
        const auto it = MeasureCache().find(key);
        if (it != MeasureCache().end())
            return it->second;
    }
    CDC own;
    if (!dc || !dc->GetSafeHdc()) {
        if (!own.CreateCompatibleDC(nullptr))
            return EstimateLine(line);
        dc = &own;
    }
    CFont font;
    // A negative height asks GDI for the character height without internal leading, which makes
    // the division by kMeasureHeight below a width per unit of height.
    if (!font.CreateFont(-kMeasureHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, 0,
                         name.GetString()))
        return EstimateLine(line);
    CFont* old = dc->SelectObject(&font);
    const CSize size = dc->GetTextExtent(line);
    // The old font must go back before the temporary one is destroyed, since the device context
    // may outlive this call.
    dc->SelectObject(old);
    if (size.cx <= 0)
        return EstimateLine(line);
    // An extent of 250 pixels gives 2.5, which is 250 world units for a text of height 100.
    const double measure = static_cast<double>(size.cx) / kMeasureHeight;
    if (keep) {
        auto& cache = MeasureCache();
        // A full cache is emptied as a whole, which bounds its memory without tracking the age of
        // entries.
        if (cache.size() >= kMeasuresKept)
            cache.clear();
        cache.emplace(std::move(key), measure);
    }
    return measure;
}

// Returns one pair per line: width at height 1 and character count. The reference holds only until
// the next measuring, which refills the same vector.
const std::vector<std::pair<double, int>>& CText::LineMeasures(CDC* dc) const
{
    // A printer measures apart and is not kept; its lines go to a scratch.
    const bool keep = !dc || !dc->IsPrinting();
    // No copy of the face on the way: a search asks this of every text.
    const CString& face = m_FontName.IsEmpty() ? GetCurrentTextFace().Get() : m_FontName.Get();
    MeasureMemo::Data* d = m_measures.data.get();
    // Height, width ratio and pitch are not compared, because the measures do not depend on them.
    // The face compared is the resolved one, so a text without its own face is measured again when
    // the current face changes.
    if (keep && d && d->charSet == m_nCharSet && d->bold == m_bBold && d->vertical == m_bVertical &&
        d->text == m_Text && d->face == face)
        return d->lines;
    thread_local MeasureMemo::Data scratch;
    if (keep) {
        if (!d) {
            m_measures.data = std::make_unique<MeasureMemo::Data>();
            d = m_measures.data.get();
        }
    } else {
        d = &scratch;
    }
    d->text = m_Text;
    d->face = face;
    d->charSet = m_nCharSet;
    d->bold = m_bBold;
    d->vertical = m_bVertical;
    d->lines.clear();
    // Vertical writing needs only the character count, so no device is asked and the width stays
    // 0.
    for (const CString& line : SplitLines(m_Text))
        d->lines.emplace_back(m_bVertical ? 0.0 : MeasureLine(line, m_FontName, m_nCharSet, m_bBold, dc),
                              line.GetLength());
    return d->lines;
}

void CText::GetBoxCorners(CDoublePoint corners[4], CDC* dc) const
{
    // A frame text's box is the frame itself; angle, alignment and line measures play no part.
    if (m_nAreaKind == 1) {
        CDoubleRect r(m_rcArea);
        r.NormalizeRect();
        corners[0] = CDoublePoint(r.x1, r.y1);
        corners[1] = CDoublePoint(r.x2, r.y1);
        corners[2] = CDoublePoint(r.x2, r.y2);
        corners[3] = CDoublePoint(r.x1, r.y2);
        return;
    }
    const double h = m_dHeight;
    const std::vector<std::pair<double, int>>& lines = LineMeasures(dc);
    double longest = 0.0;   // along the writing
    for (const auto& [measure, chars] : lines) {
        // Pitch is added between characters only. Three characters measuring 1.5 at height 100,
        // ratio 0.8 and pitch 0.2 give 1.5 * 100 * 0.8 + 0.2 * 100 * 2 = 160.
        double len = m_bVertical ? chars * h : measure * h * m_dWratio;
        if (chars > 1)
            len += m_dPitch * h * (chars - 1);
        longest = std::max(longest, len);
    }
    // The first line takes the height alone, each further one the height plus the line space: two
    // lines of height 100 with space 50 give 100 + 150 = 250.
    const double across = h + (static_cast<double>(lines.size()) - 1.0) * (h + m_dLineSpace);
    const double w = m_bVertical ? across : longest;
    const double H = m_bVertical ? longest : across;
    // Starts centred on the insertion point. Top alignment puts the box below the point (y0 = -H),
    // bottom alignment above it.
    double x0 = -w / 2, y0 = -H / 2;
    if (m_nPosiH == 1)
        x0 = 0.0;
    else if (m_nPosiH == 2)
        x0 = -w;
    if (m_nPosiV == 0)
        y0 = -H;
    else if (m_nPosiV == 2)
        y0 = 0.0;
    const double local[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + H}, {x0, y0 + H}};
    // Turns the box counter-clockwise about the insertion point: at 90 degrees the local corner
    // (160, 0) lands 160 above it.
    const double c = std::cos(m_dAngle * kDegree), s = std::sin(m_dAngle * kDegree);
    for (int i = 0; i < 4; ++i)
        corners[i] = CDoublePoint(m_ptOrigin.x + local[i][0] * c - local[i][1] * s,
                                  m_ptOrigin.y + local[i][0] * s + local[i][1] * c);
}

void CText::BuildShape(CEntityShape& shape, CDC* dc) const
{
    // An empty free text has no width and stands as its insertion point; an empty frame text still
    // has its frame.
    if (m_Text.IsEmpty() && m_nAreaKind != 1) {
        shape.AddPoint(m_ptOrigin);
        return;
    }
    CDoublePoint corners[4];
    GetBoxCorners(corners, dc);
    shape.AddPolyline(corners, 4, true);
    shape.AddRegion(corners, 4);
}

bool CText::QuickBounds(CDoubleRect& out) const
{
    if (m_Text.IsEmpty() && m_nAreaKind != 1) {
        out.x1 = m_ptOrigin.x;
        out.y1 = m_ptOrigin.y;
        out.x2 = m_ptOrigin.x;
        out.y2 = m_ptOrigin.y;
        return true;
    }
    CDoublePoint c[4];
    GetBoxCorners(c, nullptr);
    // Starting from the first corner keeps the page origin out of the bounds when the other
    // corners are taken in.
    out = CDoubleRect(c[0], c[0]);
    KvTakeInPoints(out, c, 4);
    return true;
}

CDoubleRect CText::GetArea(CDC* dc)
{
    return CEntity::GetArea(dc);
}

int CText::GetPositionMark(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_ptOrigin;
    return 1;
}

// The insertion point, then the box corners; a frame text adds its eight handles.
int CText::GetMarkPos(CDoublePoint* points, CDC* dc)
{
    if (!points)
        return 0;
    points[0] = m_ptOrigin;
    GetBoxCorners(points + 1, dc);
    if (m_nAreaKind != 1)
        return 5;
    // The handles overwrite the corners just written, so the count is 1 + 8 = 9 and the array
    // needs nine places.
    FrameHandles(m_rcArea, points + 1);
    return 9;
}

int CText::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    TakeGrip(pt, tol, m_ptOrigin, 5, code, dist, grip);
    if (m_nAreaKind == 1) {
        CDoublePoint h[8];
        FrameHandles(m_rcArea, h);
        // Codes 14 to 21 tell the frame handles apart; the insertion point has code 5.
        for (int i = 0; i < 8; ++i)
            TakeGrip(pt, tol, h[i], 14 + i, code, dist, grip);
    }
    return code;
}

int CText::Edge(CDoublePoint*)
{
    return 0;
}

void CText::Transform(const CEntityTransform& t, int)
{
    t.Apply(m_ptOrigin);
    if (m_nAreaKind == 1)
        t.Apply(m_rcArea);
    // Only real lengths are scaled. Width ratio and pitch are relative to the height and follow
    // it, and the kept line measures stay valid.
    m_dHeight = t.Length(m_dHeight);
    m_dLineSpace = t.Length(m_dLineSpace);
    m_dAngle = t.Degrees(m_dAngle);
}
