/*
 * Turns a flat selection back into cables, measures them, and writes the result as text, CSV or a
 * drawn table. Assembly walks the selection in order and lets each member's group number decide
 * whether it names, lengthens or closes the cable being built. A second pass adds the labels of
 * the up/down marks that each finished cable crosses. Measuring and crossing tests both work
 * through the move pen shared by all entities, so each helper saves it and puts it back.
 */
#include "devices/Cables.h"

#include "common/EntityListUtil.h"
#include "common/NumberText.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/core/CodePage.h"
#include "platform/core/ObList.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace {

// A text in this group is the cable's name and a text in another group its comment. Other entities
// in this group add no length.
constexpr WORD kNameText = 1;
// A member of this group ends the cable, whatever its type.
constexpr WORD kClosingMember = 3;
constexpr int kCrossBuffer = 1024;

// The entity's length; a line starts where the entity before it in the page ends.
double MemberLength(CDataContainer* page, CEntity* e)
{
    // Lenght takes a line's start from the shared move pen, so the pen is set to the preceding
    // entity for the call and restored afterwards.
    CEntity* saved = CEntity::GetMovePen();
    if (e->m_nType == ENTITY_LINE && page != nullptr)
        CEntity::SetMovePen(page->GetPrevEntity(e));
    const double length = e->Lenght();
    CEntity::SetMovePen(saved);
    return length;
}

// A side of an up/down mark's box as a line of its own.
struct MarkSide {
    // pen is declared before line so that it is built first and destroyed last; line points to it.
    // A copy's line would still point to the pen of the original, hence no copying.
    CMovePen pen;
    CLine line;
    MarkSide(const CDoublePoint& a, const CDoublePoint& b) : pen(a), line(b) { line.m_pStart = &pen; }
    ~MarkSide() { line.m_pStart = nullptr; }
    MarkSide(const MarkSide&) = delete;
    MarkSide& operator=(const MarkSide&) = delete;
};

// True when a side of the mark crosses a member of the cable: the
// selection walked from the cable's first member to its last.
bool CrossesMark(CDataContainer* page, CObList* selection, const CCableObject& cable, const CTachiage& mark)
{
    const CDoubleRect& box = mark.m_rcBox;
    // The box corners may come in either order. Y grows upwards here, so top is the larger value.
    const double top = std::max(box.y1, box.y2), bottom = std::min(box.y1, box.y2);
    const double left = std::min(box.x1, box.x2), right = std::max(box.x1, box.x2);
    const CDoublePoint corners[4][2] = {
        {CDoublePoint(left, top), CDoublePoint(right, top)},
        {CDoublePoint(right, top), CDoublePoint(right, bottom)},
        {CDoublePoint(right, bottom), CDoublePoint(left, bottom)},
        {CDoublePoint(left, bottom), CDoublePoint(left, top)},
    };
    std::vector<CDoublePoint> points(kCrossBuffer);
    CEntity* saved = CEntity::GetMovePen();
    bool crossed = false;
    for (const auto& side : corners) {
        MarkSide s(side[0], side[1]);
        CEntity::SetMovePen(&s.pen);
        bool inside = false;
        for (POSITION pos = selection->GetHeadPosition(); pos && !crossed;) {
            auto* e = static_cast<CEntity*>(selection->GetNext(pos));
            // The range includes both the first and the last member. Non-text members of the name
            // group that lie within it are tested too, although they add no length.
            if (e == cable.m_pFirst)
                inside = true;
            if (!inside)
                continue;
            if (e != nullptr && e->m_bCable != 0 && e->m_nType != ENTITY_TEXT) {
                // As in MemberLength, a line needs its predecessor in the page to know where it
                // starts; other types get null.
                CEntity* before = e->m_nType == ENTITY_LINE && page != nullptr ? page->GetPrevEntity(e) : nullptr;
                if (s.line.GetCrossPoint(e, before, points.data()) > 0)
                    crossed = true;
            }
            if (e == cable.m_pLast)
                break;
        }
        // One crossing settles the answer, so a cable passing through two sides of a mark still
        // counts that mark once.
        if (crossed)
            break;
    }
    CEntity::SetMovePen(saved);
    return crossed;
}

CString TextOf(CEntity* e)
{
    auto* text = dynamic_cast<CText*>(e);
    return text != nullptr ? CString(text->m_Text.GetString()) : CString();
}

}  // namespace

double KvCableScaleFactor(const CDataContainer* page)
{
    double scale = page != nullptr ? ParseScaleValue(page->m_PageInfo.m_strScale) : 0.0;
    // Written as a negated comparison so that NaN falls back to 1 as well as zero and negative
    // values. A parsed scale of 0.5 gives a divisor of 5, and 1000 drawing units then measure 200
    // mm.
    if (!(scale > 0.0))
        scale = 1.0;
    return scale * 10.0;
}

KvCableList KvAssembleCables(CDataContainer* page, CObList* selection, CObList* riseMarks, double scaleFactor)
{
    KvCableList cables;
    if (selection == nullptr)
        return cables;
    if (!(scaleFactor > 0.0))
        scaleFactor = 10.0;
    auto open = std::make_unique<CCableObject>();
    // Finishes the cable being built and starts an empty one. The replacement is essential, as
    // open is null once it has been moved into the list.
    auto close = [&](CEntity* last) {
        if (open->m_strName.IsEmpty())
            open->m_strName.LoadString(24282);  // "Untitled"
        open->m_pLast = last;
        cables.push_back(std::move(open));
        open = std::make_unique<CCableObject>();
    };
    // A selection that stops before a cable's closing member leaves that cable unlisted.
    for (POSITION pos = selection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(selection->GetNext(pos));
        if (e == nullptr || e->m_bCable == 0)
            continue;
        if (e->m_nType == ENTITY_TEXT) {
            // With several name or comment texts in one cable, the last one met wins.
            if (e->m_nGroup == kNameText)
                open->m_strName = TextOf(e);
            else
                open->m_strComment = TextOf(e);
        } else if (e->m_nGroup != kNameText) {
            if (open->m_pFirst == nullptr)
                open->m_pFirst = e;
            open->m_dLength += MemberLength(page, e) / scaleFactor;
        }
        // Checked after the member has been handled, so a closing line still adds its own length
        // and a closing text still sets its field.
        if (e->m_nGroup == kClosingMember)
            close(e);
    }

    // This needs a pass of its own: CrossesMark walks from m_pFirst to m_pLast, and the latter is
    // known only once the cable is closed. Cables without a measured member are skipped.
    if (riseMarks != nullptr)
        for (auto& cable : cables) {
            if (cable->m_pFirst == nullptr)
                continue;
            for (POSITION pos = riseMarks->GetHeadPosition(); pos;) {
                auto* mark = dynamic_cast<CTachiage*>(static_cast<CEntity*>(riseMarks->GetNext(pos)));
                // The label is added as whole millimetres, without the scale factor. Only its
                // leading integer counts: "300" adds 300, "12.5" adds 12, and a label that does
                // not start with a number adds 0.
                if (mark != nullptr && CrossesMark(page, selection, *cable, *mark))
                    cable->m_dLength += static_cast<double>(std::wcstol(mark->m_strLabel.GetString(), nullptr, 10));
            }
        }
    return cables;
}

CString KvFormatCableLength(double millimetres, int unit, int decimals)
{
    // Any unit other than 1 or 2 leaves the value in millimetres. For example, 1234.5 with unit 2
    // and two decimals becomes 1.2345 and is written "1.23".
    double value = millimetres;
    if (unit == 1)
        value /= 10.0;
    else if (unit == 2)
        value /= 1000.0;
    decimals = std::clamp(decimals, 0, 10);
    CString format, text;
    // Builds the format first: two decimals give "%.2f", which the next call applies to the value.
    format.Format(L"%%.%df", decimals);
    text.Format(format.GetString(), value);
    return text;
}

CString KvCableCsvLine(const CString& name, const CString& comment, const CString& length)
{
    // Name and comment are quoted so that a comma inside them does not split the field; the length
    // goes out bare.
    CString line;
    // Quotes inside a name or comment are written as they are.
    line.Format(L"\"%s\",\"%s\",%s\r\n", name.GetString(), comment.GetString(), length.GetString());
    return line;
}

void KvBuildCableTable(const std::vector<KvCableRow>& rows, CObList& list)
{
    // The width a text asks for: its length times 40, halved, times 1.3.
    auto wanted = [](int length) { return static_cast<double>(length * 40 / 2) * 1.3; };
    double widths[3] = {300.0, 300.0, 200.0};
    for (const KvCableRow& row : rows) {
        // Counts code page 932 bytes, not characters, so a full-width character, two bytes there,
        // claims twice the room of a half-width one.
        widths[0] = std::max(widths[0], wanted(static_cast<int>(WideToCp932(row.name.GetString()).size())));
        widths[1] = std::max(widths[1], wanted(static_cast<int>(WideToCp932(row.comment.GetString()).size())));
        widths[2] = std::max(widths[2], wanted(row.length.GetLength()));
    }
    const double total = widths[0] + widths[1] + widths[2];
    const int n = static_cast<int>(rows.size());
    // A heading band of 80 plus 52 per row. Two rows give 184, with rules at -80 and -132, since
    // the table grows downwards from y = 0.
    const double height = 52.0 * n + 80.0;
    const int pen = static_cast<int>(CEntity::GetCurrentPen());
    AddRectangleEntity(&list, CDoublePoint(0.0, 0.0), CDoublePoint(total, -height), pen);
    AddLineEntity(&list, CDoublePoint(0.0, -80.0), CDoublePoint(total, -80.0), pen);
    // Starts at 1 because the last row is closed by the rectangle's lower edge.
    for (int i = 1; i < n; ++i)
        AddLineEntity(&list, CDoublePoint(0.0, -80.0 - 52.0 * i), CDoublePoint(total, -80.0 - 52.0 * i), pen);
    AddLineEntity(&list, CDoublePoint(widths[0], 0.0), CDoublePoint(widths[0], -height), pen);
    AddLineEntity(&list, CDoublePoint(widths[0] + widths[1], 0.0), CDoublePoint(widths[0] + widths[1], -height), pen);

    // kRight and kBottom share the value 2 without conflict: one goes into the horizontal
    // alignment, the other into the vertical.
    constexpr WORD kCentre = 0, kLeft = 1, kRight = 2, kBottom = 2;
    const UINT headings[3] = {24214, 24829, 25271};  // "Name", "Comment", "Length"
    double left = 0.0;
    for (int c = 0; c < 3; ++c) {
        CString heading;
        heading.LoadString(headings[c]);
        AddSimpleTextEntity(&list, heading, CTextPosition{CDoublePoint(left + widths[c] / 2.0, -70.0), kCentre, kBottom, 50});
        left += widths[c];
    }
    for (int i = 0; i < n; ++i) {
        // The lower edge of row i, where its texts stand: -132 for the first row. Name and comment
        // start 10 units inside their column, while the length ends 10 units before the right
        // border.
        const double y = -80.0 - 52.0 * (i + 1);
        AddSimpleTextEntity(&list, rows[static_cast<size_t>(i)].name, CTextPosition{CDoublePoint(10.0, y), kLeft, kBottom, 50});
        AddSimpleTextEntity(&list, rows[static_cast<size_t>(i)].comment,
                            CTextPosition{CDoublePoint(10.0 + widths[0], y), kLeft, kBottom, 50});
        AddSimpleTextEntity(&list, rows[static_cast<size_t>(i)].length,
                            CTextPosition{CDoublePoint(total - 10.0, y), kRight, kBottom, 50});
    }
}
