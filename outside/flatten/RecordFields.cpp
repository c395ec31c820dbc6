/*
 * Moves entity members into the flat fields of file records and back, in pairs of functions that
 * must stay in step. PutHead and GetHead carry the common layer, group and line style, while
 * PutText and GetText carry the rest of a text through the counted-text, fixed-text and rounding
 * helpers. A round trip can lose detail: rounding, masks and cuts narrow values on the way in, and
 * colour and pen come from the layer table on the way back. Buffers made here with new[] are the
 * receiver's to delete.
 */
#include "outside/flatten/RecordFields.h"

#include "outside/flatten/DataMemConv.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

namespace flatten {

wchar_t* NewCountedText(const CString& text, int& length)
{
    // Set before the early return, so an empty text leaves a count of 0 beside the null pointer.
    length = text.GetLength();
    if (length == 0)
        return nullptr;
    auto* buffer = new wchar_t[static_cast<std::size_t>(length) + 1];
    std::wmemcpy(buffer, text.GetString(), static_cast<std::size_t>(length));
    buffer[length] = L'\0';
    return buffer;
}

CString CountedText(const wchar_t* text, int length)
{
    if (!text || length <= 0)
        return CString();
    // The whole counted text, null characters and all, so that a save gives
    // back what was read.
    return CString(text, length);
}

void AssignCountedText(CString& target, const wchar_t* text, int length)
{
    if (!text || length <= 0) {
        target.Empty();
        return;
    }
    target.str().assign(text, static_cast<std::size_t>(length));
}

void PutFixedText(wchar_t* dst, int capacity, const CString& text)
{
    if (capacity <= 0)
        return;
    const int n = std::min(text.GetLength(), capacity - 1);
    std::wmemcpy(dst, text.GetString(), static_cast<std::size_t>(n));
    // Clears the whole tail, not just one terminator: the merge in SourceRecord.cpp compares fixed
    // texts over their full width, so leftovers would look like an edit.
    std::fill(dst + n, dst + capacity, L'\0');
}

CString FixedText(const wchar_t* src, int capacity)
{
    int n = 0;
    // The capacity test comes first, so a field filled to its last unit without a terminator is
    // not read past its end.
    while (n < capacity && src[n] != L'\0')
        ++n;
    return CString(std::wstring(src, static_cast<std::size_t>(n)).c_str());
}

void AssignFixedText(CString& target, const wchar_t* src, int capacity)
{
    int n = 0;
    while (n < capacity && src[n] != L'\0')
        ++n;
    target.str().assign(src, static_cast<std::size_t>(n));
}

double* NewPointArray(const CDoublePoint* points, int n)
{
    if (!points || n <= 0)
        return nullptr;
    auto* values = new double[static_cast<std::size_t>(n) * 2];
    for (int i = 0; i < n; ++i) {
        values[2 * i] = points[i].x;
        values[2 * i + 1] = points[i].y;
    }
    return values;
}

void PointsFromArray(const double* values, int n, CDoublePoint* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = CDoublePoint(values[2 * i], values[2 * i + 1]);
}

void PutHead(entity* record, const CEntity& source, bool lineStyle)
{
    record->layer = CDataMemConv::LayerToRecord(source.m_nLayer);
    record->mark = 0;
    // The mask keeps the stored value within 0 to 127, so it cannot come out negative, which
    // GetHead would turn into 0.
    record->attr = static_cast<short>(source.m_nGroup & 0x7F);
    if (lineStyle)
        record->style = static_cast<short>(source.m_nLst & 15);
}

void GetHead(const entity& record, CEntity& target, bool lineStyle)
{
    target.m_nLayer = CDataMemConv::RecordToLayer(record.layer);
    target.m_nGroup = static_cast<WORD>(record.attr >= 0 ? record.attr : 0);
    COLORREF color = 0;
    WORD style = 0;
    WORD width = 0;
    // Needs the converted layer number set above. The style fetched here is used only when the
    // record has no line style of its own.
    CDataMemConv::GetLayerDefaults(target.m_nLayer, color, style, width);
    target.m_Color = color;
    target.m_bColorByLayer = TRUE;
    target.m_nPen = width;
    target.m_bPenByLayer = TRUE;
    if (lineStyle) {
        target.m_nLst = static_cast<WORD>(record.style & 15);
        target.m_bLstByLayer = FALSE;
    } else {
        target.m_nLst = style;
        target.m_bLstByLayer = TRUE;
    }
}

void PutText(TextRecord& r, const CText& t)
{
    r.x = t.m_ptOrigin.x;
    r.y = t.m_ptOrigin.y;
    // 12.6 is stored as 13, and 0.3 is raised to 1, the lowest height kept.
    r.height = RoundShort(t.m_dHeight, 1, 1200);
    r.angle = RoundInt(t.m_dAngle);
    r.textMode = static_cast<short>(t.m_nPosiH & 0x7F);
    r.textFrame = static_cast<short>(t.m_nAreaKind & 15);
    r.textSlant = RoundInt(t.m_dSlant);
    r.textWidthRatio = t.m_dWratio;
    r.textPitchRatio = t.m_dPitch;
    r.textBox[0] = t.m_rcArea.x1;
    r.textBox[1] = t.m_rcArea.y1;
    r.textBox[2] = t.m_rcArea.x2;
    r.textBox[3] = t.m_rcArea.y2;
    // The old buffer is released first, so r.text must be null or come from new[] on entry; an
    // uninitialised record would break here.
    delete[] r.text;
    r.text = NewCountedText(t.m_Text, r.textLength);
    PutFixedText(r.textTag, 4, t.m_strTag);
    r.textTagValue = t.m_nTagValue;
    r.extra[0] = 0;
    r.extra[1] = t.m_bVertical ? 1 : 0;
    // Bit 0 is bold and bit 1 underline, so a text with both stores 3; GetText tests the same
    // bits.
    r.extra[2] = static_cast<short>((t.m_bBold ? 1 : 0) | (t.m_bUnderLine ? 2 : 0));
    r.extra[3] = static_cast<short>(t.m_nPosiV & 15);
}

void GetText(const TextRecord& r, CText& t)
{
    t.m_ptOrigin = CDoublePoint(r.x, r.y);
    t.m_dHeight = r.height;
    t.m_dAngle = r.angle;
    t.m_nPosiH = static_cast<WORD>(r.textMode >= 0 ? r.textMode : 0);
    t.m_nAreaKind = static_cast<short>(r.textFrame);
    t.m_dSlant = r.textSlant;
    t.m_dWratio = r.textWidthRatio;
    t.m_dPitch = r.textPitchRatio;
    t.m_rcArea = CDoubleRect(r.textBox[0], r.textBox[1], r.textBox[2], r.textBox[3]);
    // In place: a text read is the most common entity of a page.
    AssignCountedText(t.m_Text, r.text, r.textLength);
    AssignFixedText(t.m_strTag, r.textTag, 4);
    t.m_nTagValue = r.textTagValue;
    t.m_bVertical = r.extra[1] ? 1 : 0;
    t.m_bBold = (r.extra[2] & 1) ? 1 : 0;
    t.m_bUnderLine = (r.extra[2] & 2) ? 1 : 0;
    t.m_nPosiV = static_cast<WORD>(r.extra[3] & 15);
}

short RoundShort(double value, int lo, int hi)
{
    // A NaN would pass through the clamp and have no defined rounding, so every non-finite value,
    // even positive infinity, gives lo.
    if (!std::isfinite(value))
        return static_cast<short>(lo);
    const double r = std::lround(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
    return static_cast<short>(r);
}

int RoundInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Both int limits are exact in a double, so the clamped value still fits an int after
    // rounding.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::llround(std::clamp(value, lo, hi)));
}

}  // namespace flatten
