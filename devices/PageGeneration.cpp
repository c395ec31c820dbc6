/*
 * Builds text, line and rectangle entities and appends them to the caller's list, and cuts texts
 * to a byte width. Both text builders start from NewPageText; rectangles are made of lines, and
 * lines of a move pen and line pair from AppendLinePair. Failed allocations are turned into a 0
 * result, and whatever was appended before the failure stays in the list.
 */
#include "devices/PageGeneration.h"

#include "common/FrameTextLayout.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"
#include "uitools/StringEx.h"

#include <cwchar>
#include <new>

namespace {

// Returns a text that no list holds yet, or null when memory runs out; the caller must append it.
// A null string becomes an empty text.
CText* NewPageText(const wchar_t* text, CDoublePoint point, WORD posiH, WORD posiV, int height, double wratio,
                   double pratio)
{
    CText* t = nullptr;
    try {
        t = new CText;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    t->m_ptOrigin = point;
    t->m_bVertical = 0;
    t->m_nPosiH = posiH;
    t->m_nPosiV = posiV;
    t->m_dHeight = static_cast<double>(height);
    t->m_dAngle = 0.0;
    t->m_dWratio = wratio;
    t->m_dPitch = pratio;
    // Depends on the font name and character set the new CText starts with, as no font is passed
    // in.
    t->m_bProportional = CStringEx::IsProportionalFont(t->m_FontName.GetString(), t->m_nCharSet);
    t->m_Text = CStringEx(text ? text : L"");
    return t;
}

} // namespace

int AddTextEntity(CObList* list, const wchar_t* text, CDoublePoint point, WORD posiH, WORD posiV, int height,
                  double wratio, double pratio)
{
    CText* t = NewPageText(text, point, posiH, posiV, height, wratio, pratio);
    if (!t)
        return 0;
    list->AddTail(t);
    return 1;
}

int AddBoxedTextEntity(CObList* list, const wchar_t* text, CDoublePoint point, WORD posiH, WORD posiV, int height,
                       double wratio, double pratio, const CDoubleRect* box)
{
    CText* t = NewPageText(text, point, posiH, posiV, height, wratio, pratio);
    if (!t)
        return 0;
    // Area kind, box and line spacing are all set before LayoutAreaText, which works on the
    // finished text object.
    t->m_nAreaKind = 1;
    if (box)
        t->m_rcArea = *box;
    t->m_dLineSpace = 10.0;
    LayoutAreaText(*t);
    list->AddTail(t);
    return 1;
}

void SetEntityPenAndClearLayer(CEntity* entity, int pen)
{
    entity->m_nPen = static_cast<WORD>(pen & 0xFFFF);
    entity->m_nLayer = 0;
}

int AppendLinePair(CObList* list, CDoublePoint start, CDoublePoint end, std::optional<int> pen)
{
    CMovePen* move = nullptr;
    try {
        move = new CMovePen(start);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (pen)
        SetEntityPenAndClearLayer(move, *pen);
    list->AddTail(move);
    CLine* line = nullptr;
    try {
        line = new CLine(end);
    } catch (const std::bad_alloc&) {
        return 0;  // the move stays appended
    }
    // The line keeps a plain pointer to its move pen, so the pen must stay alive as long as the
    // line uses it.
    line->m_pStart = move;
    if (pen)
        SetEntityPenAndClearLayer(line, *pen);
    list->AddTail(line);
    return 1;
}

int AddLineEntity(CObList* list, CDoublePoint start, CDoublePoint end, int pen)
{
    return AppendLinePair(list, start, end, pen);
}

int AddRectangleEntity(CObList* list, CDoublePoint first, CDoublePoint second, int pen)
{
    // The first corner is repeated to close the outline: (0,0) and (10,5) give (0,0), (10,0),
    // (10,5), (0,5), (0,0). Each side is its own pair, so a full rectangle appends eight entities.
    const CDoublePoint corners[5] = {first, CDoublePoint(second.x, first.y), second, CDoublePoint(first.x, second.y),
                                     first};
    for (int i = 0; i < 4; ++i)
        if (!AddLineEntity(list, corners[i], corners[i + 1], pen))
            return 0;
    return 1;
}

// Whole characters while their Shift-JIS width fits; a character that
// would straddle the limit goes, so no pair is ever split.
static size_t KvCutPosition(const wchar_t* text, size_t units, int length)
{
    // Only 16 bits count, so 65540 limits the text to 4 bytes and -1 to 65535.
    const int limit = length & 0xFFFF;
    int width = 0;
    for (size_t i = 0; i < units; ++i) {
        width += CStringEx(CString(text[i])).MBGetLength();
        // Returns the index of the first character that does not fit. With limit 2, a one-byte
        // character followed by a two-byte one gives widths 1 and 3, so the cut is at index 1.
        if (width > limit)
            return i;
    }
    return units;
}

void CutWithoutSplittingDoubleByte(wchar_t* text, int length)
{
    if (!text)
        return;
    const size_t units = std::wcslen(text);
    // The position is at most the text's length, so a text that fits just has its terminator
    // rewritten.
    text[KvCutPosition(text, units, length)] = 0;
}

CString CutWithoutSplittingDoubleByte(const CString& text, int length)
{
    const wchar_t* s = text;
    return text.Left(static_cast<int>(KvCutPosition(s, static_cast<size_t>(text.GetLength()), length)));
}
