// The text engine of the renderer: texts of kind 10 and every text the other
// drawers build on the stack (dimension values, option labels, circum
// characters in vector mode ...).

#include "render/EntityRenderer.h"

#include "common/FrameTextLayout.h"
#include "document/LentraxDoc.h"
#include "files/DrawingScans.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/entcore/Text.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "render/PaintState.h"
#include "render/RenderPens.h"
#include "render/RenderViewSource.h"
#include "render/TextResolution.h"
#include "render/VectorGlyphs.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr double kTextDegToRad = 0.017453292;

// Pitch factor of the line that follows: full-width lines take a whole
// height, half-width ones 0.6; the text's override wins.
double KvTextLineFactor(const CStringEx& nextLine, int override)
{
    if (override == 1)
        return 1.0;
    if (override == 2)
        return 0.6;
    return nextLine.ExistZenkaku() ? 1.0 : 0.6;
}

int KvTextLineCount(const CStringEx& text)
{
    return text.GetRowCount();
}

CStringEx KvTextLine(const CStringEx& text, int index)
{
    CStringEx line;
    text.GetParagraphText(index, line);
    return line;
}

// KvTextLine into a buffer the caller keeps: the same paragraph, without a
// new string per line of every text at each paint.
void KvTextLineInto(const CStringEx& text, int index, CStringEx& out)
{
    std::wstring& b = out.str();
    b.clear();
    const std::wstring& s = text.str();
    if (s.empty() || index < 0)
        return;
    size_t start = 0;
    for (int count = 0;; ++count) {
        const size_t lf = s.find(L'\n', start);
        if (lf == std::wstring::npos) {
            if (count == index && start < s.size())
                b.assign(s, start, std::wstring::npos);
            return;
        }
        if (count == index) {
            // The character before the line feed (the CR of a pair) is not
            // part of the paragraph.
            if (lf > start)
                b.assign(s, start, lf - start - 1);
            return;
        }
        start = lf + 1;
    }
}

// The entity's fields a drawing pass may replace, put back on every return.
// The string is kept in a buffer per depth of texts drawn within texts, so
// that the copy of every text at each paint reuses its memory.
struct KvTextFieldsGuard {
    static CStringEx& KeptText(size_t depth)
    {
        thread_local std::vector<std::unique_ptr<CStringEx>> kept;
        while (kept.size() <= depth)
            kept.push_back(std::make_unique<CStringEx>());
        return *kept[depth];
    }
    static size_t& Depth()
    {
        thread_local size_t depth = 0;
        return depth;
    }
    CText* t;
    CStringEx& text;
    CDoublePoint origin;
    CDoubleRect area;
    double angle, height, ratio;
    int lineFactor;
    explicit KvTextFieldsGuard(CText* e)
        : t(e), text(KeptText(Depth()++)), origin(e->m_ptOrigin), area(e->m_rcArea), angle(e->m_dAngle),
          height(e->m_dHeight), ratio(e->m_dWratio), lineFactor(e->m_nLineFactor)
    {
        text.str().assign(e->m_Text.str());
    }
    KvTextFieldsGuard(const KvTextFieldsGuard&) = delete;
    KvTextFieldsGuard& operator=(const KvTextFieldsGuard&) = delete;
    ~KvTextFieldsGuard()
    {
        --Depth();
        t->m_Text = text;
        t->m_ptOrigin = origin;
        t->m_rcArea = area;
        t->m_dAngle = angle;
        t->m_dHeight = height;
        t->m_dWratio = ratio;
        t->m_nLineFactor = lineFactor;
    }
};

// Coil and contact comments of a ladder page stand off their symbol by its
// comment offset: across the rows on an exchanged page, along them otherwise.
CDoublePoint KvCommentShift(const CText* text, const CSymbol* symbol, CRenderViewSource* view)
{
    const CPageInfo* record = view != nullptr ? view->GetRenderPageRecord() : nullptr;
    if (symbol == nullptr || record == nullptr || record->pageKind > 6 || symbol->m_dCommentOffset == 0.0)
        return CDoublePoint();
    const CString code = CString(text->m_Text).Left(3);
    if (code != L"*GC" && code != L"*GS")
        return CDoublePoint();
    return record->gridLayout == 1 ? CDoublePoint(0.0, symbol->m_dCommentOffset)
                                   : CDoublePoint(symbol->m_dCommentOffset, 0.0);
}

// Without the program's font cache (tools, tests, views outside the program)
// a text's font is kept by its values for the texts after it, the last used
// first: a font object made, selected and freed per text cost a tenth of a
// dense page's texts. Fonts never change once made, so a kept one is the font
// these values make.
HFONT KvKeptTextFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE italic, BYTE charSet,
                     const CString& face)
{
    struct Kept {
        int height, width, escapement, orientation;
        BOOL bold;
        BYTE italic, charSet;
        CString face;
        std::unique_ptr<CFont> font;
    };
    constexpr std::size_t kKept = 16;
    thread_local std::vector<Kept> kept;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Kept& k = kept[i];
        if (k.height == height && k.width == width && k.escapement == escapement && k.orientation == orientation &&
            k.bold == bold && k.italic == italic && k.charSet == charSet && k.face == face) {
            if (i != 0)
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                            kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return static_cast<HFONT>(kept.front().font->GetSafeHandle());
        }
    }
    auto font = std::make_unique<CFont>();
    if (!font->CreateFont(height, width, escapement, orientation, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0, charSet,
                          0, 0, 0, 0, face))
        return nullptr;
    // A font dropped while a device still holds it is freed when the device
    // lets go of it.
    if (kept.size() == kKept)
        kept.pop_back();
    kept.insert(kept.begin(), Kept{height, width, escapement, orientation, bold, italic, charSet, face,
                                   std::move(font)});
    return static_cast<HFONT>(kept.front().font->GetSafeHandle());
}

} // namespace

CDoublePoint CEntityRenderer::PlaceTextForLines(CText* text, const CDoublePoint* offset, int angle,
                                        const CDoublePoint* rotationOrigin, double scale,
                                        const CDoublePoint* scaleOrigin, double ownAngle) const
{
    CDoublePoint placedOrigin = text->m_ptOrigin;
    PlacePoint(placedOrigin, offset, angle, rotationOrigin, scale, scaleOrigin, FALSE);
    text->m_ptOrigin = placedOrigin;
    text->m_dAngle = m_pSymbol ? text->m_dAngle + ownAngle : angle + ownAngle;
    return placedOrigin;
}

CDoublePoint CEntityRenderer::AlignedLineStart(CDC* dc, CText* text, const CStringEx& line,
                                               const CDoublePoint& placedOrigin, double xShift, double pitch,
                                               double placeScale)
{
    CDoublePoint start = placedOrigin;
    if (xShift != 0.0)
        start.x += xShift;
    if (text->m_bVertical)
        start.x += text->m_nVertLineDir == 1 ? -pitch : pitch;
    else
        start.y -= pitch;
    start.Offset(KvCommentShift(text, m_pSymbol, m_pView));
    AlignTextLine(dc, text, line, &start, placeScale);
    return start;
}

void CEntityRenderer::TextBoxOnDevice(CDC* dc, const CText& text, const CDoublePoint* offset, double degrees,
                                      const CDoublePoint* rotationOrigin, double scale,
                                      const CDoublePoint* scaleOrigin, POINT out[4]) const
{
    CDoublePoint corners[4];
    text.GetBoxCorners(corners, dc);
    for (int i = 0; i < 4; ++i) {
        PlacePoint(corners[i], offset, degrees, rotationOrigin, scale, scaleOrigin);
        CPoint p;
        WorldToDevicePoint(&corners[i], p);
        out[i] = p;
    }
}

void CEntityRenderer::HighlightSearchHit(CDC* dc, CText* text, const KvTextResolution& res, const CStringEx& shown,
                                         CDoublePoint* offset, int angle, CDoublePoint* rotationOrigin, double scale,
                                         CDoublePoint* scaleOrigin)
{
    CLentraxDoc* doc = m_pView != nullptr ? m_pView->GetRenderDocument() : nullptr;
    const auto* hit = doc != nullptr ? static_cast<const CTextSearch*>(doc->m_pCurrentSearchHit.get()) : nullptr;
    if (hit == nullptr || hit->m_nPage != m_pView->GetRenderPageNumber())
        return;
    CStringEx flat = res.bDeviceNamePrefix ? CStringEx(res.beforePrefix) : shown;
    flat.RemoveLfCode();
    if (CString(flat) != hit->m_strFound)
        return;
    if (m_pSymbol != nullptr) {
        if (m_pSymbol->m_nSymNo != hit->m_nSymNo || m_pSymbol->m_ptOrigin != hit->m_ptPos ||
            res.attributeNumber != hit->m_nAttIndex)
            return;
    } else if (text->m_ptOrigin != hit->m_ptPos) {
        return;
    }
    CText copy(*text);
    copy.m_Text = shown;
    POINT pts[4];
    TextBoxOnDevice(dc, copy, offset, angle, rotationOrigin, scale, scaleOrigin, pts);
    CBrush red(static_cast<COLORREF>(255));
    CPen edge(PS_SOLID, 1, static_cast<COLORREF>(255));
    CBrush* oldBrush = dc->SelectObject(&red);
    CPen* oldPen = dc->SelectObject(&edge);
    dc->Polygon(pts, 4);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

double CEntityRenderer::PixelsPerWorldUnit() const
{
    if (!m_pWofP)
        return 1.0;
    const double shown = std::fabs(m_pWofP->top - m_pWofP->bottom);
    return shown > 0.0 ? static_cast<double>(m_pWofP->cy) / shown : 1.0;
}

void CEntityRenderer::DrawTextEntity(CDC* dc, CText* text, CDoublePoint* offset, int angle,
                                     CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                     int color)
{
    if (!dc || !text || !BeginText(dc, text, text->m_Text.IsEmpty(), color))
        return;
    const CProgramSettings& s = TheProgramSettings();

    KvTextFieldsGuard guard(text);
    const CDoublePoint callerOffset = offset ? *offset : CDoublePoint();
    struct OffsetBack {
        CDoublePoint* p;
        CDoublePoint v;
        ~OffsetBack()
        {
            if (p)
                *p = v;
        }
    } offsetBack{offset, callerOffset};

    KvTextResolution res;
    // A rubber band draws no sign symbols.
    if (!ResolveText(text, res, dc->GetROP2() == R2_XORPEN ? nullptr : dc))
        return;
    CTextResolveSource& src = KvTextResolveSource();
    // The resolution's string is not read again: taken, not copied.
    CStringEx shown;
    shown.str().swap(res.text.str());
    if (res.lineFactor)
        text->m_nLineFactor = res.lineFactor;
    if (text->m_nAreaKind == 1 && res.bExpanded) {
        shown.RemoveLfCode();
        const CDoublePoint before = text->m_ptOrigin;
        text->m_Text = shown;
        LayoutAreaText(*text);
        shown = text->m_Text;
        text->m_Text = guard.text;
        if (text->m_dAngle != 0.0)
            text->m_ptOrigin = before;
    }
    if (shown.IsEmpty())
        return;

    // Rubber band: the outline only.
    if (dc->GetROP2() == R2_XORPEN) {
        if (m_bMeasureText || res.bReference)
            return;
        text->m_Text = shown;
        POINT pts[5];
        TextBoxOnDevice(dc, *text, offset, angle, rotationOrigin, scale, scaleOrigin, pts);
        text->m_Text = guard.text;
        pts[4] = pts[0];
        CPen pen(PS_SOLID, 1, 0xFFFFFF);
        CPen* old = dc->SelectObject(&pen);
        dc->Polyline(pts, 5);
        dc->SelectObject(old);
        return;
    }

    // The search windows' current hit is filled red.
    HighlightSearchHit(dc, text, res, shown, offset, angle, rotationOrigin, scale, scaleOrigin);

    // Device size.
    const double perUnit = PixelsPerWorldUnit();
    double P = text->m_dHeight / 1.1 * perUnit * scale;
    if (P < 1.2)
        return;
    const int smallText = P < 3.5 ? 1 : 0;

    // Font.
    int E = static_cast<int>((angle + text->m_dAngle) * 10);
    int W = text->m_dWratio != 1.0 ? static_cast<int>(P / 2 * text->m_dWratio) : 0;
    // The text's own face unless a header font or a vertical face stands in.
    CString otherFace;
    const CString* face = &text->m_FontName.Get();
    BYTE charSet = text->m_nCharSet;
    {
        CString f;
        BYTE c = 0;
        if (src.IsOldVersion()) {
            const int slot = text->m_nOldFontKind == 1 ? 2 : text->m_nOldFontKind == 2 ? 3 : res.fontSlot;
            if (src.GetHeaderFont(slot, f, c)) {
                otherFace = f;
                face = &otherFace;
                charSet = c;
            }
        } else if ((m_pView || m_bOutputOnly) && res.secondFontSlot >= 0 && src.IsCommentFontOn() &&
                   src.GetHeaderFont(res.secondFontSlot, f, c)) {
            otherFace = f;
            face = &otherFace;
            charSet = c;
        }
    }
    int verticalFace = 0;
    double verticalShift = 0.0;
    if (!src.IsOldVersion() && text->m_bVertical == 1 && s.font.usevertfont && !s.font.useVect && !m_bMetafile &&
        !shown.ExistAscii()) {
        // Vertical faces turn every glyph; texts with ASCII keep the plain face.
        const CString atFace = L"@" + *face;
        if (src.IsFaceInstalled(atFace)) {
            otherFace = atFace;
            face = &otherFace;
            verticalFace = 1;
            E -= 900;
            P *= text->m_dWratio;
            if (text->m_dWratio != 0.0)
                W = static_cast<int>(W / text->m_dWratio);
            verticalShift = text->m_dHeight * scale * text->m_dWratio;
        }
    }

    HGDIOBJ oldFont = nullptr;
    COLORREF oldColor = 0;
    int oldBk = 0;
    const COLORREF entityColor = GetEntityColor(text, color);
    if (!s.font.useVect) {
        const int orientation = m_bMetafile ? E : static_cast<int>(text->m_dSlant * 10);
        const BYTE italic = m_bMetafile && text->m_dSlant != 0.0 ? 1 : 0;
        // The application's font cache first; fonts kept here without it.
        HFONT cached = KvRenderCachedFont(-static_cast<int>(P), -W, E, orientation, text->m_bBold, charSet, *face,
                                          italic);
        if (cached == nullptr)
            cached = KvKeptTextFont(-static_cast<int>(P), -W, E, orientation, text->m_bBold, italic, charSet, *face);
        if (cached != nullptr)
            oldFont = dc->SelectObject(static_cast<HGDIOBJ>(cached));
        oldColor = dc->SetTextColor(entityColor);
        oldBk = dc->SetBkMode(TRANSPARENT);
    }

    // Attribute texts take the symbol placement into their own fields.
    const double ownAngle = text->m_dAngle;
    int drawAngle = angle;
    double drawScale = scale;
    if (m_pSymbol) {
        CDoublePoint o = text->m_ptOrigin;
        PlacePoint(o, offset, angle, rotationOrigin, scale, scaleOrigin, FALSE);
        text->m_ptOrigin = o;
        CDoublePoint tl(text->m_rcArea.x1, text->m_rcArea.y1);
        const double w = text->m_rcArea.x2 - text->m_rcArea.x1, h = text->m_rcArea.y2 - text->m_rcArea.y1;
        PlacePoint(tl, offset, angle, rotationOrigin, 1.0, nullptr, FALSE);
        CDoublePoint br(tl.x + w, tl.y + h);
        if (scaleOrigin) {
            tl.Scaling(*scaleOrigin, scale);
            br.Scaling(*scaleOrigin, scale);
        }
        text->m_rcArea = CDoubleRect(tl.x, tl.y, br.x, br.y);
        if (offset)
            *offset = CDoublePoint();
        if (color == 10)
            text->m_dHeight *= scale;
        text->m_dAngle = angle;
        drawAngle = 0;
        drawScale = 1.0;
    }

    // The frame of a frame text.
    if (s.disp.areatextframe && text->m_nAreaKind == 1) {
        CDoublePoint tl(text->m_rcArea.x1, text->m_rcArea.y1), br(text->m_rcArea.x2, text->m_rcArea.y2);
        if (offset) {
            tl.Offset(*offset);
            br.Offset(*offset);
        }
        if (scaleOrigin) {
            tl.Scaling(*scaleOrigin, drawScale);
            br.Scaling(*scaleOrigin, drawScale);
        }
        const double total = drawAngle + text->m_dAngle;
        CDoublePoint c[5] = {tl, CDoublePoint(br.x, tl.y), br, CDoublePoint(tl.x, br.y), tl};
        if (total != 0.0) {
            for (CDoublePoint& p : c)
                p.Rotate(total * kTextDegToRad, tl);
            // A turned frame text is anchored from its frame again, as the
            // search finds it.
            if (text->m_dAngle != 0.0)
                PlaceFrameTextAnchor(*text, text->m_rcArea.TopLeft(), text->m_dAngle);
        }
        if (color == 10) {
            for (int i = 0; i < 4; ++i)
                InvalidateWorldLineBand(&c[i], &c[i + 1], 1);
        } else if (!m_bMetafile) {
            POINT pts[5];
            for (int i = 0; i < 5; ++i) {
                CPoint p;
                WorldToDevicePoint(&c[i], p);
                pts[i] = p;
            }
            CPen pen(PS_SOLID, 1, 0x808080);
            CPen* old = dc->SelectObject(&pen);
            dc->Polyline(pts, 5);
            dc->SelectObject(old);
        }
    }

    // Lines, and the columns of a reference text.
    const UINT oldAlign = dc->GetTextAlign();
    double pitch = 0.0;
    const bool byCharacter = s.font.useVect || text->m_nLayoutMode != 1;
    const double totalAngle = drawAngle + text->m_dAngle;
    const double symScale = m_pSymbol ? m_dSymScale : 1.0;
    // Cells and line pitch follow the caller's placement scale (an attribute
    // text's symbol scale) within the enclosing one, as its font does; the
    // drawing at scale 1 from here on only places the points. The erase pass
    // has put that scale into the height already.
    const double placeScale = (m_pSymbol && color == 10 ? drawScale : scale) * symScale;
    // Columns only for a symbol's reference text; any other is one block.
    const int lineCount = KvTextLineCount(shown);
    std::vector<int> columns;
    if (res.bReference && m_pSymbol) {
        int maxLines = 0, perColumn = 0;
        src.GetReferenceLayout(*m_pSymbol, maxLines, perColumn);
        columns = KvSplitTextColumns(lineCount, maxLines, perColumn);
    }
    auto drawBlock = [&](const CStringEx& block) {
        pitch = 0.0;
        if (byCharacter)
            DrawTextCharacters(dc, text, offset, drawAngle, rotationOrigin, drawScale, scaleOrigin, color, block,
                               ownAngle, pitch, placeScale, E, verticalFace, verticalShift,
                               res.bContactComment, smallText, entityColor, totalAngle, text->m_dHeight,
                               res.emptyLineFactor);
        else
            DrawTextLines(dc, text, offset, drawAngle, rotationOrigin, drawScale, scaleOrigin, color, block,
                          ownAngle, pitch, placeScale, E);
    };
    if (columns.empty() || (columns.size() == 1 && columns[0] == lineCount)) {
        drawBlock(shown);
    } else {
        const CDoublePoint start = text->m_ptOrigin;
        const double angleBefore = text->m_dAngle;
        int first = 0;
        for (int count : columns) {
            CStringEx block;
            double width = 0.0;
            for (int i = 0; i < count; ++i) {
                const CStringEx line = KvTextLine(shown, first + i);
                if (i)
                    block += L"\r\n";
                block += line;
                const double lw = line.GetTextWidth(text->m_dHeight * drawScale, text->m_dWratio, text->m_dPitch);
                width = std::max(width, static_cast<double>(static_cast<int>(lw)));
            }
            first += count;
            text->m_dAngle = angleBefore;
            drawBlock(block);
            // The next column starts a column width plus 30 further along the text.
            const CDoublePoint previous = text->m_ptOrigin;
            CDoublePoint next(previous.x + width + 30.0, previous.y);
            next.Rotate(ownAngle * kTextDegToRad, previous);
            text->m_ptOrigin = next;
        }
        text->m_ptOrigin = start;
    }

    dc->SetTextAlign(oldAlign);
    if (!s.font.useVect) {
        dc->SetBkMode(oldBk);
        dc->SetTextColor(oldColor);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }

    // Marks.
    if (!m_pSymbol && m_pView && s.posmark.text && !m_bTextPart)
        DrawPositionMarks(dc, text, color);
    // While texts are typed in (the text command of kind 6, no interrupt)
    // the selected text shows no marks.
    if ((text->m_nSelect || text->m_bSelChange) && !m_bTextPartNoMarks &&
        !KvRenderCommandSource().IsTextInputRunning())
        DrawSelectionMarks(dc, text);

    // The edit mark of an attribute being edited.
    if (res.editMark == 1 || res.editMark == 2) {
        const double minM = DeviceLengthToWorld(8), maxN = DeviceLengthToWorld(5);
        double M = std::max(guard.height * scale, minM);
        double N = std::min(M / 4, maxN);
        CDoublePoint corner = guard.origin;
        PlacePoint(corner, &callerOffset, angle, rotationOrigin, scale, scaleOrigin, FALSE);
        corner.Offset(KvCommentShift(text, m_pSymbol, m_pView));
        const CDoublePoint placed = corner;
        if (text->m_nPosiH == 0)
            corner.x -= M / 2;
        else if (text->m_nPosiH == 2)
            corner.x -= M;
        if (text->m_nPosiV == 1)
            corner.y -= N / 2;
        else if (text->m_nPosiV != 2)
            corner.y -= N;
        CDoublePoint r[4] = {corner, CDoublePoint(corner.x + M, corner.y), CDoublePoint(corner.x + M, corner.y + N),
                             CDoublePoint(corner.x, corner.y + N)};
        POINT pts[4];
        for (int i = 0; i < 4; ++i) {
            if (angle != 0)
                r[i].Rotate(angle * kTextDegToRad, placed);
            CPoint p;
            WorldToDevicePoint(&r[i], p);
            pts[i] = p;
        }
        if (res.editMark == 1) {
            CBrush brush(static_cast<COLORREF>(s.color.symattchg));
            CBrush* oldBrush = dc->SelectObject(&brush);
            CPen pen(PS_SOLID, 1, static_cast<COLORREF>(s.color.symattchg));
            CPen* oldPen = dc->SelectObject(&pen);
            dc->Polygon(pts, 4);
            dc->SelectObject(oldPen);
            dc->SelectObject(oldBrush);
        } else {
            CDoubleRect box(r[0].x, r[0].y, r[2].x, r[2].y);
            InvalidateWorldRect(box);
        }
    }
}

namespace {

// Underline of one line: total angle 0 runs along x one height h below the
// start; other angles start h from it at angle - 90 and run w along angle.
void KvUnderlineEnds(const CDoublePoint& start, double w, double h, double degrees, CDoublePoint& a, CDoublePoint& b)
{
    if (degrees == 0.0) {
        a = CDoublePoint(start.x, start.y - h);
        b = CDoublePoint(start.x + w, start.y - h);
        return;
    }
    double down = degrees - 90.0;
    while (down < 0.0)
        down += 360.0;
    const double r = down * kTextDegToRad, along = degrees * kTextDegToRad;
    a = CDoublePoint(start.x + h * std::cos(r), start.y + h * std::sin(r));
    b = CDoublePoint(a.x + w * std::cos(along), a.y + w * std::sin(along));
}

// What a line of width w and height h drawn from start (its top-left)
// covers when turned by degrees about start: erasing a turned text must
// repaint where it lay, not where it would lie unturned.
CDoubleRect KvTurnedLineBounds(const CDoublePoint& start, double w, double h, double degrees)
{
    if (degrees == 0.0)
        return CDoubleRect(start.x, start.y, start.x + w, start.y - h);
    const double along = degrees * kTextDegToRad;
    const double c = std::cos(along), s = std::sin(along);
    // Along the writing (c, s); down the line (s, -c).
    const CDoublePoint corners[4] = {start,
                                     {start.x + w * c, start.y + w * s},
                                     {start.x + w * c + h * s, start.y + w * s - h * c},
                                     {start.x + h * s, start.y - h * c}};
    double x1 = start.x, x2 = start.x, y1 = start.y, y2 = start.y;
    for (const CDoublePoint& p : corners) {
        x1 = std::min(x1, p.x);
        x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y);
        y2 = std::max(y2, p.y);
    }
    return CDoubleRect(x1, y2, x2, y1);
}

// One character into a cell of the given width (pixels). Where the face in
// use gives the letter more room than the cell (a proportional face standing
// in for a fixed-pitch one), the letter is narrowed to the cell rather than
// run into its neighbour.
void KvTextOutInCell(CDC* dc, const CPoint& p, const CString& ch, double cell)
{
    const int wide = dc->GetTextExtent(ch).cx;
    CFont* current = dc->GetCurrentFont();
    LOGFONTW lf{};
    TEXTMETRIC tm{};
    if (cell < 1.0 || wide <= cell + 1.0 || current == nullptr || !current->GetLogFont(&lf) ||
        !dc->GetTextMetrics(&tm)) {
        dc->TextOut(p.x, p.y, ch);
        return;
    }
    const double average = lf.lfWidth != 0 ? std::abs(static_cast<double>(lf.lfWidth)) : tm.tmAveCharWidth;
    lf.lfWidth = -std::max(1, static_cast<int>(average * cell / wide));
    CFont narrow;
    if (!narrow.CreateFontIndirect(&lf)) {
        dc->TextOut(p.x, p.y, ch);
        return;
    }
    CFont* old = dc->SelectObject(&narrow);
    dc->TextOut(p.x, p.y, ch);
    dc->SelectObject(old);
}

// The characters of one line, each with its place and cell (pixels).
struct KvCellLine {
    std::vector<CPoint> at;
    std::vector<wchar_t> chars;
    std::vector<double> cells;
    void Clear()
    {
        at.clear();
        chars.clear();
        cells.clear();
    }
};

// Draws a line's characters as one call per character would, but each level
// run of characters that fit their cells goes out in one call with the
// advances between their places (shaping and painting each character alone
// was two thirds of a dense page's repaint). A character narrowed to its cell
// goes alone.
void KvTextOutCells(CDC* dc, const KvCellLine& line)
{
    const size_t n = line.chars.size();
    if (n == 0)
        return;
    LOGFONTW lf{};
    CFont* font = dc->GetCurrentFont();
    // Turned fonts lay a run along their own baseline, and an opaque
    // background would fill the gaps between cells too.
    const bool runs = font != nullptr && font->GetLogFont(&lf) && lf.lfEscapement == 0 &&
                      dc->GetBkMode() == TRANSPARENT && (dc->GetTextAlign() & (TA_CENTER | TA_UPDATECP)) == 0;
    auto fits = [dc](const wchar_t& ch, double cell, int& wide) {
        wide = dc->GetTextExtent(&ch, 1).cx;
        return cell < 1.0 || wide <= cell + 1.0;
    };
    thread_local std::wstring text;
    thread_local std::vector<INT> dx;
    for (size_t i = 0; i < n;) {
        int wide = 0;
        if (!runs || !fits(line.chars[i], line.cells[i], wide)) {
            KvTextOutInCell(dc, line.at[i], CString(line.chars[i]), line.cells[i]);
            ++i;
            continue;
        }
        text.assign(1, line.chars[i]);
        dx.clear();
        size_t j = i + 1;
        for (int next = 0; j < n; ++j) {
            if (line.at[j].y != line.at[i].y || line.at[j].x < line.at[j - 1].x ||
                !fits(line.chars[j], line.cells[j], next))
                break;
            dx.push_back(line.at[j].x - line.at[j - 1].x);
            text.push_back(line.chars[j]);
            wide = next;
        }
        dx.push_back(wide);
        if (text.size() == 1)
            dc->TextOut(line.at[i].x, line.at[i].y, text.c_str(), 1);
        else
            dc->ExtTextOut(line.at[i].x, line.at[i].y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()),
                           dx.data());
        i = j;
    }
}

} // namespace

void CEntityRenderer::DrawTextLines(CDC* dc, CText* text, CDoublePoint* offset, int angle,
                                    CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin, int color,
                                    const CStringEx& shown, double ownAngle, double& pitch, double placeScale,
                                    int escapement)
{
    const CDoublePoint origin = text->m_ptOrigin;
    const double angleBefore = text->m_dAngle;
    const CDoublePoint placedOrigin =
        PlaceTextForLines(text, offset, angle, rotationOrigin, scale, scaleOrigin, ownAngle);
    const double lineHeight = text->m_dHeight * placeScale * (text->m_bVertical ? text->m_dWratio : 1.0);
    const int lines = KvTextLineCount(shown);
    for (int i = 0; i < lines; ++i) {
        CStringEx line = KvTextLine(shown, i);
        line.TrimHead(nullptr);
        if (!line.IsEmpty()) {
            // Lines are laid out in the text's own frame from the placed
            // origin; the alignment turns them by the total angle.
            CDoublePoint start = AlignedLineStart(dc, text, line, placedOrigin, 0.0, pitch, placeScale);
            CPoint p;
            WorldToDevicePoint(&start, p);
            dc->TextOut(p.x, p.y, line);
            if (text->m_bUnderLine) {
                const CSize ext = dc->GetTextExtent(line);
                const double w = DeviceLengthToWorld(ext.cx), h = DeviceLengthToWorld(ext.cy);
                // The escapement is in tenths of a degree.
                const double degrees = escapement / 10.0;
                CDoublePoint a, b;
                KvUnderlineEnds(start, w, h, degrees, a, b);
                if (degrees == 0.0 && text->m_nPosiV == 2) {
                    const double y = origin.y + (offset ? offset->y : 0.0);
                    a.y = b.y = y;
                }
                HGDIOBJ old = CreateEntityPen(dc, text, color);
                DrawWorldSegment(dc, a, b);
                RestorePen(dc, old);
                if (color == 10)
                    InvalidateWorldLineBand(&a, &b, 1);
            }
            if (color == 10 && m_pView)
                InvalidateWorldRect(KvTurnedLineBounds(start, DeviceLengthToWorld(dc->GetTextExtent(line).cx),
                                                       lineHeight, escapement / 10.0));
        }
        if (i + 1 < lines) {
            const double f = KvTextLineFactor(KvTextLine(shown, i + 1), text->m_nLineFactor);
            pitch += lineHeight * f + text->m_dLineSpace;
        }
    }
    text->m_ptOrigin = origin;
    text->m_dAngle = angleBefore;
}

void CEntityRenderer::DrawTextCharacters(CDC* dc, CText* text, CDoublePoint* offset, int angle,
                                         CDoublePoint* rotationOrigin, double scale, CDoublePoint* scaleOrigin,
                                         int color, const CStringEx& shown, double ownAngle, double& pitch,
                                         double placeScale, int /*escapement*/, int verticalFace,
                                         double verticalShift, int contactComment, int smallText,
                                         COLORREF entityColor, double totalAngle, double charSize,
                                         double emptyLineFactor)
{
    const CProgramSettings& s = TheProgramSettings();
    const CDoublePoint origin = text->m_ptOrigin;
    const double angleBefore = text->m_dAngle;
    const CDoublePoint placedOrigin =
        PlaceTextForLines(text, offset, angle, rotationOrigin, scale, scaleOrigin, ownAngle);

    const double c = m_pSymbol ? charSize * scale * 10 * m_pSymbol->m_dScale / 16 : charSize * scale / 16;
    const double sz = charSize * placeScale;
    const double wr = text->m_dWratio;
    const double lineHeight = sz * (text->m_bVertical ? wr : 1.0);
    const double turn = totalAngle * kTextDegToRad;
    const double cosT = std::cos(turn), sinT = std::sin(turn);
    if (!s.font.useVect)
        dc->SetTextAlign(TA_TOP);
    HGDIOBJ oldPen = nullptr;
    CPen strokePen;
    CPen* previousPen = nullptr;
    if (s.font.useVect && !smallText) {
        strokePen.CreatePen(PS_SOLID, 0, entityColor);
        previousPen = dc->SelectObject(&strokePen);
    }
    (void)oldPen;

    const int lines = KvTextLineCount(shown);
    // A character's cell is a whole or a half one: both measured once.
    const double wholeCell = WorldLengthToDeviceExact(1.0 * sz * wr);
    const double halfCell = WorldLengthToDeviceExact(0.5 * sz * wr);
    // Kept between texts: nothing drawn from here back into this drawer.
    thread_local KvCellLine cellLine;
    cellLine.Clear();
    thread_local CStringEx line, next;
    double firstX = 0.0, firstY = 0.0;
    for (int i = 0; i < lines; ++i) {
        KvTextLineInto(shown, i, line);
        line.TrimHead(nullptr);
        if (!line.IsEmpty()) {
            CDoublePoint start =
                AlignedLineStart(dc, text, line, placedOrigin, verticalFace ? verticalShift : 0.0, pitch, placeScale);
            if (contactComment && s.concom.surgesLeft) {
                // Surge-killer comments keep every line flush with the first.
                const int a = static_cast<int>(text->m_dAngle) % 360;
                if (i == 0) {
                    firstX = start.x;
                    firstY = start.y;
                } else if (a == 90 || a == 270 || a == -90 || a == -270) {
                    start.y = firstY;
                } else {
                    start.x = firstX;
                }
            }
            double advance = 0.0;
            int pos = 0;
            CString ch;
            int kind;
            cellLine.Clear();
            while ((kind = line.GetPosString(ch, pos)) != 0) {
                const bool half = kind == 1;
                const double ax = text->m_bVertical ? 0.0 : advance, ay = text->m_bVertical ? advance : 0.0;
                CDoublePoint at(start.x + ax * cosT - ay * sinT, start.y + ax * sinT + ay * cosT);
                CPoint p;
                WorldToDevicePoint(&at, p);
                if (smallText)
                    dc->SetPixel(p.x, p.y, entityColor);
                else if (s.font.useVect)
                    CVectorGlyphs::DrawVectorChar(*this, dc, at, ch[0], half ? 1.2 * c : 0.8 * c, c * wr, at, turn,
                                                  text->m_dSlant, text->m_bVertical ? TRUE : FALSE);
                else if (text->m_bVertical)
                    dc->TextOut(p.x, p.y, ch);
                else {
                    cellLine.at.push_back(p);
                    cellLine.chars.push_back(ch[0]);
                    cellLine.cells.push_back(half ? halfCell : wholeCell);
                }
                if (text->m_bVertical)
                    advance -= sz * text->m_dPitch + sz;
                else
                    advance += (half ? 0.5 : 1.0) * sz * wr + sz * wr * text->m_dPitch;
            }
            KvTextOutCells(dc, cellLine);
            if (text->m_bUnderLine) {
                // Vertical writing runs a quarter turn clockwise of the
                // total angle: its line stands beside the column.
                const double below = s.font.useVect ? sz / 10 : sz;
                CDoublePoint a, b;
                KvUnderlineEnds(start, std::fabs(advance), below, text->m_bVertical ? totalAngle - 90.0 : totalAngle,
                                a, b);
                if (color == 10) {
                    InvalidateWorldLineBand(&a, &b, 1);
                } else {
                    HGDIOBJ old = CreateEntityPen(dc, text, color);
                    DrawWorldSegment(dc, a, b);
                    RestorePen(dc, old);
                }
            }
        }
        if (i + 1 < lines) {
            KvTextLineInto(shown, i + 1, next);
            double f = KvTextLineFactor(next, 0);
            if (contactComment && next.IsEmpty())
                f = emptyLineFactor;
            if (text->m_nLineFactor == 1)
                f = 1.0;
            else if (text->m_nLineFactor == 2)
                f = 0.6;
            double step = lineHeight * f + text->m_dLineSpace;
            pitch += step;
        }
    }
    if (previousPen)
        dc->SelectObject(previousPen);
    text->m_ptOrigin = origin;
    text->m_dAngle = angleBefore;
}

void CEntityRenderer::AlignTextLine(CDC* dc, CText* text, const wchar_t* line, CDoublePoint* start, double scale)
{
    const CProgramSettings& s = TheProgramSettings();
    const bool vect = s.font.useVect != 0;
    // Every line of every text is aligned at each paint: measured in a kept
    // buffer rather than a new string.
    thread_local CStringEx kept;
    kept.str().assign(line ? line : L"");
    const CStringEx& str = kept;
    double h = text->m_dHeight * scale;
    if (!text->m_bVertical) {
        double w;
        if (vect || text->m_nLayoutMode != 1)
            w = str.GetTextWidth(h, text->m_dWratio, text->m_dPitch);
        else
            w = DeviceLengthToWorld(dc->GetTextExtent(CString(line)).cx);
        if (text->m_nPosiH == 0)
            start->x -= w / 2;
        else if (text->m_nPosiH == 2)
            start->x -= w;
        const int v = text->m_nPosiV;
        if (vect) {
            if (v == 1)
                start->y -= h / 1.25 / 2;
            else if (v == 0)
                start->y -= h / 1.25;
        } else if (text->m_nLayoutMode != 0) {
            const bool bottomUp = v == 2 && KvTextResolveSource().IsBottomAligned();
            if (v == 1 || bottomUp) {
                start->y += v == 1 ? h / 1.25 / 2 : h / 1.25;
                dc->SetTextAlign(TA_TOP | TA_LEFT);
            } else if (v == 2) {
                dc->SetTextAlign(TA_BOTTOM);
            } else {
                dc->SetTextAlign(TA_TOP | TA_LEFT);
            }
        } else {
            if (v == 1)
                start->y += h / 1.25 / 2;
            else if (v == 2)
                start->y += h / 1.25;
        }
    } else {
        const double column = str.GetTextHeight(h, text->m_dPitch);
        if (text->m_nPosiH == 0)
            start->y += column / 2;
        else if (text->m_nPosiH == 2)
            start->y += column;
        if (vect)
            start->y -= h;
        if (!vect)
            h *= text->m_dWratio;
        const double e = h / 1.05;
        if (text->m_nPosiV == 0)
            start->x += (h - e) / 2;
        else if (text->m_nPosiV == 1)
            start->x -= str.ExistZenkaku() ? e / 2 : e / 4;
        else if (text->m_nPosiV == 2)
            start->x -= vect ? h * text->m_dWratio / 1.05 : e;
    }
    if (text->m_dAngle != 0.0)
        start->Rotate(text->m_dAngle * kTextDegToRad, text->m_ptOrigin);
}
