// CDC: text output, DrawText layout and measuring.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QString>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <vector>

using namespace kvgdi;

namespace {

DCImpl* MeasureDc(const CDC* dc)
{
    DCImpl* d = Dc(dc->m_hAttribDC != nullptr ? dc->m_hAttribDC : dc->m_hDC);
    return d != nullptr ? d : Dc(dc->m_hDC);
}

int Length(LPCTSTR text, int count)
{
    if (text == nullptr)
        return 0;
    return count < 0 ? static_cast<int>(std::wcslen(text)) : count;
}

bool IsFullWidth(wchar_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

struct Measure {
    RealFont rf;
    int Width(const std::wstring& s) const
    {
        return s.empty() ? 0 : TextAdvances(rf, QString::fromStdWString(s), nullptr);
    }
};

// The characters as ToQString gives them, into a string whose buffer is
// reused: a short text of the basic plane is copied unit by unit.
void AssignText(QString& to, const wchar_t* s, int count)
{
    constexpr int kShort = 64;
    if (s != nullptr && count > 0 && count <= kShort) {
        int i = 0;
        while (i < count && static_cast<std::uint32_t>(s[i]) <= 0xFFFF &&
               (static_cast<std::uint32_t>(s[i]) < 0xD800 || static_cast<std::uint32_t>(s[i]) > 0xDFFF))
            ++i;
        if (i == count) {
            to.resize(count);
            QChar* units = to.data();
            for (int k = 0; k < count; ++k)
                units[k] = QChar(static_cast<char16_t>(s[k]));
            return;
        }
    }
    to = ToQString(s, count);
}

// Characters at given advances as one glyph run of the font's own glyphs,
// which is what drawing each character alone puts on the image, without
// shaping each one. False where that does not hold (a character the face
// lacks, a surrogate pair, underlined or struck-out faces): the caller draws
// character by character then.
bool DrawPlacedGlyphs(QPainter& p, const RealFont& rf, const QString& text, const std::vector<int>& dx, int x,
                      int baseline)
{
    if (rf.font->underline() || rf.font->strikeOut() || static_cast<int>(dx.size()) < text.size())
        return false;
    thread_local const QFont* rawOf KV_GDI_TLS = nullptr;
    thread_local QRawFont raw KV_GDI_TLS;
    thread_local std::shared_ptr<const QFont> rawKeep KV_GDI_TLS;
    // The run is kept with its font; a character's glyph in the kept font is
    // kept by the character (a face maps each character alone, without
    // context), for the font in use only.
    thread_local QGlyphRun run KV_GDI_TLS;
    struct GlyphOf {
        char16_t ch = 0;
        quint32 glyph = 0;
        bool known = false;
    };
    thread_local GlyphOf glyphOf[256] KV_GDI_TLS;
    if (rawOf != rf.font.get()) {
        raw = QRawFont::fromFont(*rf.font);
        rawKeep = rf.font;
        rawOf = rf.font.get();
        run = QGlyphRun();
        run.setRawFont(raw);
        for (GlyphOf& g : glyphOf)
            g.known = false;
    }
    if (!raw.isValid())
        return false;
    // The run only points at these while it is drawn: lists handed to it
    // would be shared with it and made again at the next text.
    thread_local std::vector<quint32> glyphs KV_GDI_TLS;
    thread_local std::vector<QPointF> places KV_GDI_TLS;
    glyphs.resize(static_cast<size_t>(text.size()));
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        if (c.isSurrogate())
            return false;
        GlyphOf& g = glyphOf[c.unicode() & 0xFF];
        if (!g.known || g.ch != c.unicode()) {
            const QList<quint32> one = raw.glyphIndexesForString(QString(c));
            if (one.size() != 1)
                return false;
            g = GlyphOf{c.unicode(), one[0], true};
        }
        glyphs[static_cast<size_t>(k)] = g.glyph;
    }
    places.resize(glyphs.size());
    double pos = x;
    for (size_t k = 0; k < glyphs.size(); ++k) {
        if (glyphs[k] == 0)
            return false;
        places[k] = QPointF(pos, baseline);
        pos += dx[k];
    }
    run.setRawData(glyphs.data(), places.data(), static_cast<int>(glyphs.size()));
    p.drawGlyphRun(QPointF(0, 0), run);
    return true;
}

// On paper the glyphs are the font's own for each character, unshaped as
// the screen measures them; a PDF then gives back the characters drawn. The
// printed form of the font printed last is kept (held, so it is never taken
// for another font made at its address): a glyph run keeps its raw font by
// the font it was made from, and a page prints its texts in a few fonts.
std::shared_ptr<const QFont> PrintedFont(const std::shared_ptr<const QFont>& font)
{
    thread_local std::shared_ptr<const QFont> of KV_GDI_TLS;
    thread_local std::shared_ptr<const QFont> printed KV_GDI_TLS;
    if (of != font) {
        auto made = std::make_shared<QFont>(*font);
        made->setStyleStrategy(QFont::StyleStrategy(made->styleStrategy() | QFont::PreferNoShaping));
        printed = std::move(made);
        of = font;
    }
    return printed;
}

// Draws one run of text with its reference point at (x, y) (logical), the
// text alignment given, the font's escapement, and the background per mode.
void DrawRun(DCImpl* d, const RealFont& realized, int escapement, int x, int y, UINT align, UINT options,
             const QRect* rect, const QString& text, const std::vector<int>* dx, int width)
{
    RealFont printed;
    if (d->kind == DevKind::Printer) {
        printed = realized;
        printed.font = PrintedFont(realized.font);
    }
    const RealFont& rf = d->kind == DevKind::Printer ? printed : realized;
    const double angle = escapement / 10.0;
    int startX = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        startX = -width / 2;
    else if (align & TA_RIGHT)
        startX = -width;
    int baseline = rf.ascent;  // TA_TOP
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -rf.descent;
    const QRect cell(startX, baseline - rf.ascent, width, rf.ascent + rf.descent);
    const bool opaqueRect = rect != nullptr && (options & ETO_OPAQUE);
    const bool clipped = rect != nullptr && (options & ETO_CLIPPED);
    const int rop2 = d->st.rop2 == R2_NOP ? R2_NOP : R2_COPYPEN;
    if (angle == 0 && !clipped && dx == nullptr) {
        // Level text, the common case: drawn in place, leaving the painter as
        // it was apart from its pen and font.
        QRect bounds = cell.translated(x, y).adjusted(-2, -2, 2, 2);
        if (opaqueRect)
            bounds |= *rect;
        PaintOn(d, bounds.translated(Offset(d)), rop2, [&](QPainter& p) {
            if (opaqueRect)
                p.fillRect(*rect, ToQColor(d->st.bkColor));
            else if (d->st.bkMode == OPAQUE)
                p.fillRect(cell.translated(x, y), ToQColor(d->st.bkColor));
            SetFontOnce(p, rf);
            SetTextPen(p, d->st.textColor);
            p.drawText(QPointF(x + startX, y + baseline), text);
        }, kPaintKeepsState);
        return;
    }
    if (angle == 0 && !clipped && !opaqueRect && d->st.bkMode != OPAQUE) {
        // Level characters at given advances (a drawing's text in its cells):
        // one paint for the run, each character where its own call would put it.
        // From the leftmost character's place to the widest character past
        // the rightmost one's.
        int lo = 0, hi = 0, at = 0;
        for (size_t k = 0; k + 1 < dx->size(); ++k) {
            at += (*dx)[k];
            lo = std::min(lo, at);
            hi = std::max(hi, at);
        }
        const QRect run(startX + lo, cell.top(), hi - lo + std::max(rf.maxCharWidth, width - hi), cell.height());
        const QRect bounds = run.translated(x, y).adjusted(-2, -2, 2, 2);
        PaintOn(d, bounds.translated(Offset(d)), rop2, [&](QPainter& p) {
            SetFontOnce(p, rf);
            SetTextPen(p, d->st.textColor);
            // One text object per run on paper too, where each character alone
            // made one: the glyphs and their places are the same.
            if (DrawPlacedGlyphs(p, rf, text, *dx, x + startX, y + baseline))
                return;
            double pos = x + startX;
            int k = 0;
            for (int i = 0; i < text.size(); ++k) {
                const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
                p.drawText(QPointF(pos, y + baseline), text.mid(i, n));
                pos += k < static_cast<int>(dx->size()) ? (*dx)[static_cast<size_t>(k)] : 0;
                i += n;
            }
        }, kPaintKeepsState);
        return;
    }
    // Bounds: the cell turned about the reference point, plus the rectangle.
    QTransform turn;
    turn.translate(x, y);
    turn.rotate(-angle);
    QRect bounds = turn.mapRect(QRectF(cell)).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (opaqueRect)
        bounds |= *rect;
    if (clipped)
        bounds &= *rect;
    const QColor textColor = ToQColor(d->st.textColor);
    const QColor bk = ToQColor(d->st.bkColor);
    PaintOn(d, bounds.translated(Offset(d)), rop2, [&](QPainter& p) {
        if (opaqueRect)
            p.fillRect(*rect, bk);
        if (clipped)
            p.setClipRect(*rect, Qt::IntersectClip);
        p.translate(x, y);
        p.rotate(-angle);
        if (d->st.bkMode == OPAQUE && !opaqueRect)
            p.fillRect(cell, bk);
        p.setFont(*rf.font);
        p.setPen(textColor);
        if (dx == nullptr) {
            p.drawText(QPointF(startX, baseline), text);
            return;
        }
        // Given advances: each character at its own place.
        double pos = startX;
        int k = 0;
        for (int i = 0; i < text.size(); ++k) {
            const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            p.drawText(QPointF(pos, baseline), text.mid(i, n));
            pos += k < static_cast<int>(dx->size()) ? (*dx)[static_cast<size_t>(k)] : 0;
            i += n;
        }
    });
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    return ExtTextOut(x, y, 0, nullptr, text, static_cast<UINT>(Length(text, count)), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, const INT* dx)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || (text == nullptr && count > 0))
        return FALSE;
    const RealFont& rf = FontOf(d);
    const FontObj* fo = SelectedFont(d);
    const int escapement = fo != nullptr ? static_cast<int>(fo->lf.lfEscapement) : 0;
    // One string per thread, its buffer kept from text to text.
    thread_local QString qs KV_GDI_TLS;
    AssignText(qs, text, static_cast<int>(count));
    // Per-character advances are only kept when someone reads them.
    thread_local std::vector<int> adv KV_GDI_TLS;
    adv.clear();
    int width = 0;
    if (dx != nullptr) {
        for (UINT i = 0; i < count; ++i)
            width += dx[i];
        adv.assign(dx, dx + count);
    } else {
        width = TextAdvances(rf, qs, d->sink ? &adv : nullptr);
    }
    POINT at{x, y};
    if (d->st.textAlign & TA_UPDATECP)
        at = d->st.cur;
    if (d->sink) {
        GdiCall c = MakeCall(d, "ExtTextOut", {at.x, at.y, static_cast<int>(options)});
        if (r != nullptr)
            c.args.insert(c.args.end(), {r->left, r->top, r->right, r->bottom});
        c.text.assign(text != nullptr ? text : L"", count);
        c.dx = adv;
        Emit(d, std::move(c));
    }
    QRect rect;
    if (r != nullptr)
        rect = QRect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
    DrawRun(d, rf, escapement, at.x, at.y, d->st.textAlign, options, r != nullptr ? &rect : nullptr, qs,
            dx != nullptr ? &adv : nullptr, width);
    if (d->st.textAlign & TA_UPDATECP) {
        // The current position moves along the text for left-aligned text.
        if ((d->st.textAlign & TA_CENTER) == 0)
            d->st.cur.x += width;
        else if ((d->st.textAlign & TA_CENTER) == TA_RIGHT)
            d->st.cur.x -= width;
    }
    return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    DCImpl* d = MeasureDc(this);
    if (d == nullptr)
        return CSize();
    const int n = Length(text, count);
    const RealFont& rf = FontOf(d);
    // Texts are drawn character by character and each is measured first:
    // short strings keep their extent per realized font (held here, so its
    // address is not taken again), so such a measure takes no lock and
    // makes no string.
    constexpr int kKeptLength = 4;
    struct Kept {
        std::shared_ptr<AdvanceTable> font;
        int length = -1;
        wchar_t chars[kKeptLength] = {};
        CSize size;
    };
    thread_local Kept kept[256] KV_GDI_TLS;
    Kept* slot = nullptr;
    if (rf.advances && n <= kKeptLength) {
        std::uint64_t hash = reinterpret_cast<std::uintptr_t>(rf.advances.get());
        for (int i = 0; i < n; ++i)
            hash = (hash ^ static_cast<std::uint64_t>(text[i])) * 0x9E3779B97F4A7C15ull;
        slot = &kept[(hash * 0x9E3779B97F4A7C15ull) >> 56];
        if (slot->font == rf.advances && slot->length == n && std::wmemcmp(slot->chars, text, n) == 0)
            return slot->size;
    }
    const CSize size(TextAdvances(rf, ToQString(text, n), nullptr), rf.ascent + rf.descent);
    if (slot != nullptr) {
        slot->font = rf.advances;
        slot->length = n;
        std::wmemcpy(slot->chars, text, n);
        slot->size = size;
    }
    return size;
}

BOOL CDC::GetTextExtentPoint32(LPCTSTR text, int count, LPSIZE size) const
{
    if (MeasureDc(this) == nullptr || size == nullptr)
        return FALSE;
    *size = GetTextExtent(text, count);
    return TRUE;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    DCImpl* d = MeasureDc(this);
    if (d == nullptr || tm == nullptr)
        return FALSE;
    const LOGFONTW lf = CurrentLogFont(d);
    const RealFont rf = Realize(lf);
    *tm = TEXTMETRICW{};
    tm->tmHeight = rf.ascent + rf.descent;
    tm->tmAscent = rf.ascent;
    tm->tmDescent = rf.descent;
    tm->tmInternalLeading = rf.internalLeading;
    tm->tmExternalLeading = rf.externalLeading;
    tm->tmAveCharWidth = rf.aveCharWidth;
    tm->tmMaxCharWidth = rf.maxCharWidth;
    tm->tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm->tmDigitizedAspectX = d->dpi;
    tm->tmDigitizedAspectY = d->dpi;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    // TMPF_FIXED_PITCH set means a variable pitch.
    tm->tmPitchAndFamily =
        static_cast<BYTE>(rf.family | TMPF_TRUETYPE | TMPF_VECTOR | (rf.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(int count, LPTSTR face) const
{
    DCImpl* d = MeasureDc(this);
    if (d == nullptr)
        return 0;
    const std::wstring name = GetLogFontFaceName(CurrentLogFont(d));
    if (face == nullptr || count <= 0)
        return static_cast<int>(name.size()) + 1;
    const int n = std::min(count - 1, static_cast<int>(name.size()));
    std::wmemcpy(face, name.data(), static_cast<size_t>(n));
    face[n] = 0;
    return n;
}

int CDC::GetTextFace(CString& face) const
{
    DCImpl* d = MeasureDc(this);
    if (d == nullptr)
        return 0;
    face = CString(GetLogFontFaceName(CurrentLogFont(d)));
    return face.GetLength();
}

BOOL CDC::GetCharWidth(UINT first, UINT last, LPINT widths) const
{
    DCImpl* d = MeasureDc(this);
    if (d == nullptr || widths == nullptr || last < first)
        return FALSE;
    const RealFont rf = Realize(CurrentLogFont(d));
    for (UINT c = first; c <= last; ++c) {
        const wchar_t ch = static_cast<wchar_t>(c);
        widths[c - first] = TextAdvances(rf, ToQString(&ch, 1), nullptr);
    }
    return TRUE;
}

// ---------------------------------------------------------------- DrawText

namespace {

struct Line {
    std::wstring text;
    int prefixAt = -1;  // character to underline
};

std::wstring ExpandTabs(const std::wstring& s, const Measure& m, int tabWidth)
{
    std::wstring out;
    for (wchar_t c : s) {
        if (c != L'\t') {
            out += c;
            continue;
        }
        // Spaces up to the next stop; measured, so the stop is reached.
        const int w = m.Width(out);
        const int next = (w / tabWidth + 1) * tabWidth;
        do
            out += L' ';
        while (m.Width(out) < next);
    }
    return out;
}

std::wstring EndEllipsis(const std::wstring& s, const Measure& m, int maxWidth)
{
    if (m.Width(s) <= maxWidth)
        return s;
    for (size_t k = s.size(); k-- > 0;) {
        std::wstring t = s.substr(0, k) + L"...";
        if (m.Width(t) <= maxWidth)
            return t;
    }
    return L"...";
}

std::wstring PathEllipsis(const std::wstring& s, const Measure& m, int maxWidth)
{
    if (m.Width(s) <= maxWidth)
        return s;
    const size_t cut = s.find_last_of(L"\\/");
    if (cut == std::wstring::npos)
        return EndEllipsis(s, m, maxWidth);
    const std::wstring head = s.substr(0, cut), tail = s.substr(cut);
    // Keep the last part whole; shorten what is before it.
    for (size_t k = head.size(); k-- > 0;) {
        std::wstring t = head.substr(0, k) + L"..." + tail;
        if (m.Width(t) <= maxWidth)
            return t;
    }
    return EndEllipsis(L"..." + tail, m, maxWidth);
}

// Breaks one paragraph into lines no wider than maxWidth: at spaces, and
// between full-width characters unless that is switched off. A word wider
// than the line stays whole, as Windows keeps it.
std::vector<std::wstring> WordBreak(const std::wstring& s, const Measure& m, int maxWidth, bool fullWidthBreaks)
{
    auto canBreakBefore = [&](size_t i) {
        const wchar_t a = s[i - 1], b = s[i];
        return a == L' ' || b == L' ' || (fullWidthBreaks && (IsFullWidth(a) || IsFullWidth(b)));
    };
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t lastBreak = std::wstring::npos;
        size_t end = s.size();
        for (size_t i = start + 1; i <= s.size(); ++i) {
            if (i < s.size() && !canBreakBefore(i))
                continue;
            // [start, i) is a candidate line.
            std::wstring cand = s.substr(start, i - start);
            while (!cand.empty() && cand.back() == L' ')
                cand.pop_back();
            if (m.Width(cand) > maxWidth) {
                end = lastBreak != std::wstring::npos ? lastBreak : i;
                break;
            }
            lastBreak = i;
        }
        std::wstring line = s.substr(start, end - start);
        while (!line.empty() && line.back() == L' ')
            line.pop_back();
        out.push_back(line);
        start = end;
        while (start < s.size() && s[start] == L' ')
            ++start;
    }
    if (out.empty())
        out.emplace_back();
    return out;
}

Line StripPrefix(const std::wstring& s)
{
    Line l;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != L'&')
                l.prefixAt = static_cast<int>(l.text.size());
        }
        l.text += s[i];
    }
    return l;
}

}  // namespace

int CDC::DrawText(LPCTSTR text, int count, LPRECT r, UINT format)
{
    return DrawTextEx(const_cast<LPTSTR>(text), count, r, format, nullptr);
}

int CDC::DrawTextEx(LPTSTR text, int count, LPRECT rc, UINT format, DRAWTEXTPARAMS* params)
{
    DCImpl* d = Dc(m_hDC);
    if (d == nullptr || rc == nullptr || (text == nullptr && count != 0))
        return 0;
    const std::wstring all(text != nullptr ? text : L"", static_cast<size_t>(Length(text, count)));
    DCImpl* md = MeasureDc(this);
    Measure m{Realize(CurrentLogFont(md))};
    const LOGFONTW lf = CurrentLogFont(d);
    const RealFont rf = Realize(lf);
    const int lineHeight = rf.ascent + rf.descent + ((format & DT_EXTERNALLEADING) ? rf.externalLeading : 0);
    const int leftMargin = params != nullptr ? params->iLeftMargin : 0;
    const int rightMargin = params != nullptr ? params->iRightMargin : 0;
    const int maxWidth = std::max(0, rc->right - rc->left - leftMargin - rightMargin);
    int tabChars = 8;
    if (format & DT_TABSTOP)
        tabChars = static_cast<int>((format >> 8) & 0xFF);
    if (params != nullptr && params->iTabLength > 0)
        tabChars = params->iTabLength;
    const int tabWidth = std::max(1, tabChars * m.rf.aveCharWidth);

    if (d->sink) {
        GdiCall c = MakeCall(d, "DrawText", {rc->left, rc->top, rc->right, rc->bottom, static_cast<int>(format)});
        c.text = all;
        Emit(d, std::move(c));
    }

    // Paragraphs, then lines.
    std::vector<std::wstring> paragraphs;
    if (format & DT_SINGLELINE) {
        std::wstring one;
        for (wchar_t c : all)
            if (c != L'\r' && c != L'\n')
                one += c;
        paragraphs.push_back(one);
    } else {
        std::wstring cur;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == L'\r' || all[i] == L'\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (all[i] == L'\r' && i + 1 < all.size() && all[i + 1] == L'\n')
                    ++i;
            } else {
                cur += all[i];
            }
        }
        paragraphs.push_back(cur);
    }
    std::vector<Line> lines;
    for (const std::wstring& p : paragraphs) {
        Line pl = (format & DT_NOPREFIX) ? Line{p, -1} : StripPrefix(p);
        if (format & DT_EXPANDTABS)
            pl.text = ExpandTabs(pl.text, m, tabWidth);
        std::vector<std::wstring> parts;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && !(format & DT_CALCRECT && maxWidth == 0))
            parts = WordBreak(pl.text, m, maxWidth, !(format & DT_NOFULLWIDTHCHARBREAK));
        else
            parts.push_back(pl.text);
        int consumed = 0;
        for (std::wstring& part : parts) {
            Line l{part, -1};
            if (pl.prefixAt >= consumed && pl.prefixAt < consumed + static_cast<int>(part.size()))
                l.prefixAt = pl.prefixAt - consumed;
            consumed += static_cast<int>(part.size());
            if (format & DT_PATH_ELLIPSIS)
                l.text = PathEllipsis(l.text, m, maxWidth);
            else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
                l.text = EndEllipsis(l.text, m, maxWidth);
            if (l.text != part)
                l.prefixAt = -1;
            lines.push_back(l);
        }
    }
    if ((format & DT_MODIFYSTRING) && text != nullptr && count < 0 && lines.size() == 1 &&
        (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))) {
        // Only as far as the caller's text goes: the buffer size is unknown.
        const std::wstring& shown = lines.front().text;
        const size_t n = std::min(shown.size(), all.size());
        std::wmemcpy(text, shown.data(), n);
        text[n] = 0;
    }

    int widest = 0;
    for (const Line& l : lines)
        widest = std::max(widest, m.Width(l.text));
    const int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        rc->right = rc->left + widest + leftMargin + rightMargin;
        rc->bottom = rc->top + height;
        if (params != nullptr)
            params->uiLengthDrawn = static_cast<UINT>(all.size());
        return height;
    }
    int top = rc->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rc->top + (rc->bottom - rc->top - height) / 2;
        else if (format & DT_BOTTOM)
            top = rc->bottom - height;
    }
    const QRect clip(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1));
    {
        Nest nest(d);
        const UINT savedAlign = d->st.textAlign;
        d->st.textAlign = TA_LEFT | TA_TOP;
        int y = top;
        for (const Line& l : lines) {
            const int w = m.Width(l.text);
            int x = rc->left + leftMargin;
            if (format & DT_CENTER)
                x = rc->left + leftMargin + (maxWidth - w) / 2;
            else if (format & DT_RIGHT)
                x = rc->right - rightMargin - w;
            if (!l.text.empty()) {
                if (format & DT_NOCLIP) {
                    ExtTextOut(x, y, 0, nullptr, l.text.c_str(), static_cast<UINT>(l.text.size()), nullptr);
                } else {
                    const RECT cr{rc->left, rc->top, rc->right, rc->bottom};
                    ExtTextOut(x, y, ETO_CLIPPED, &cr, l.text.c_str(), static_cast<UINT>(l.text.size()), nullptr);
                }
            }
            if (l.prefixAt >= 0 && !(format & DT_HIDEPREFIX)) {
                const int ux = x + m.Width(l.text.substr(0, static_cast<size_t>(l.prefixAt)));
                const int uw = m.Width(l.text.substr(static_cast<size_t>(l.prefixAt), 1));
                const int uy = y + rf.ascent + 1;
                PaintOn(d, QRect(ux, uy, uw, 1).translated(Offset(d)), R2_COPYPEN, [&](QPainter& p) {
                    if (!(format & DT_NOCLIP))
                        p.setClipRect(clip, Qt::IntersectClip);
                    p.fillRect(QRect(ux, uy, uw, 1), ToQColor(d->st.textColor));
                });
            }
            y += lineHeight;
        }
        d->st.textAlign = savedAlign;
    }
    if (params != nullptr)
        params->uiLengthDrawn = static_cast<UINT>(all.size());
    if (format & DT_SINGLELINE && (format & (DT_VCENTER | DT_BOTTOM)))
        return top - rc->top + height;
    return height;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr && c->GetTextMetrics(tm);
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr && c->GetTextExtentPoint32(text, count, size);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT r, UINT format)
{
    CDC* c = CDC::FromHandle(dc);
    return c != nullptr ? c->DrawText(text, count, r, format) : 0;
}
