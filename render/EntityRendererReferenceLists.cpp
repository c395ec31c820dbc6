// CEntityRenderer: the reference lists beside the coils (a format whose table
// is of neither coil-table kind) and the texts of the address table.

#include "render/EntityRenderer.h"
#include "render/ReferenceTables.h"

#include "common/AttributeCodes.h"
#include "common/FrameTextLayout.h"
#include "common/MeasureEditing.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

constexpr double kAddressTextHeight = 36.0;

// Keeps a table text on one line, and makes addresses that differ just in their line breaks
// compare equal in KvAddressTableRowsOf.
CString WithoutBreaks(CString text)
{
    text.Remove(L'\r');
    text.Remove(L'\n');
    return text;
}

// Text-part drawing with NPELEMENT_USE off, as every table text is drawn.
class CTablePass {
public:
    // Holds the text-part flag by reference, so the flag must outlive the pass. The non-printing
    // setting belongs to the whole program: while a pass lives, ChooseEntityColor skips its
    // non-printing rule for whatever is drawn.
    explicit CTablePass(int& textPart) : m_textPart(textPart), m_oldPart(textPart)
    {
        m_textPart = 1;
        m_oldNp = TheProgramSettings().color.npelementUse;
        TheProgramSettings().color.npelementUse = 0;
    }
    // Restoring in the destructor covers every way out of the drawing method, including an early
    // return after the pass was made.
    ~CTablePass()
    {
        TheProgramSettings().color.npelementUse = m_oldNp;
        m_textPart = m_oldPart;
    }
    // A copy would put the old values back a second time, possibly in the middle of another pass.
    CTablePass(const CTablePass&) = delete;
    CTablePass& operator=(const CTablePass&) = delete;

private:
    int& m_textPart;
    int m_oldPart;
    int m_oldNp = 0;
};

}  // namespace

// Shared by the coil tables and the lists beside the coils, so both leave out the same coils. A
// missing name or comment is enough by itself; the "*ds" rule also needs the drawing's option and
// an empty contact list, and ignores letter case.
bool KvCoilLeftOutOfTable(const KvCoilReference& coil, BOOL hideDsWithoutContacts)
{
    if (coil.deviceName.IsEmpty() || coil.comment.IsEmpty() || coil.softCoil)
        return true;
    return hideDsWithoutContacts && coil.contactCount == 0 && coil.code.CompareNoCase(L"*ds") == 0;
}

// The first reference with a device attribute code wins at once. Failing that, the last "*es"
// reference is returned: of two "*es" entries and no device, the second. The result points into
// the document's own list, so the caller must not free it; null means that the name is unknown or
// has neither kind.
const CReference* KvFindDeviceReference(const CLentraxDoc& doc, const CString& name)
{
    CObject* value = nullptr;
    if (doc.m_pRefNameMap == nullptr || !doc.m_pRefNameMap->Lookup(name, value) || value == nullptr)
        return nullptr;
    const CReference* lastEs = nullptr;
    const CObList& list = static_cast<CMapIndex*>(value)->m_RefList;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* ref = static_cast<const CReference*>(list.GetNext(pos));
        if (ref == nullptr)
            continue;
        if (IsDeviceAttributeCode(CString(ref->Code).GetString()))
            return ref;
        if (CString(ref->Code) == L"*es")
            lastEs = ref;
    }
    return lastEs;
}

// Gathers the table definition, the coils and the address rows of a page and draws frame, coil
// entries and address texts in that order. The coil set has to stay alive through the drawing
// calls, because each coil merely points at the contacts the set owns.
void KvDrawPageReferenceTable(CEntityRenderer& renderer, CDC* dc, const CLentraxDoc& doc, int page,
                              const reference& block, const CObList& pageRefTables)
{
    const KvReferenceTableDefinition def = KvReferenceTableOf(block);
    const KvCoilReferenceSet coils = KvCoilReferencesOf(pageRefTables);
    // The drawing may leave out "*ds" coils that have no contacts.
    const BOOL hideDs = doc.m_ZbnHeader.dsOption != 0 ? TRUE : FALSE;
    // Drawn for every reference method: the coil table's lines come only for
    // methods 0 and 2, and what the frame draws besides is the address
    // table's, whose texts below are drawn for every method and would stand
    // unframed without it.
    renderer.DrawReferenceTableFrame(dc, &def);
    if (def.tableType == 0 || def.tableType == 2)
        renderer.DrawReferenceTableContents(dc, &def, coils.coils.data(), static_cast<int>(coils.coils.size()), hideDs);
    else
        renderer.DrawReferenceLists(dc, &def, coils.coils.data(), static_cast<int>(coils.coils.size()), hideDs);
    const std::vector<KvAddressTableRow> addresses = KvAddressTableRowsOf(doc, page);
    renderer.DrawAddressTableTexts(dc, &def, addresses.data(), static_cast<int>(addresses.size()));
}

// Gives one row for each different address, in the order of the page's reference list. A page
// without a reference manager gives no rows.
std::vector<KvAddressTableRow> KvAddressTableRowsOf(const CLentraxDoc& doc, int page)
{
    std::vector<KvAddressTableRow> rows;
    const CRefManager* manager = nullptr;
    for (POSITION pos = doc.m_RefManagers.GetHeadPosition(); pos;) {
        const auto* m = static_cast<const CRefManager*>(doc.m_RefManagers.GetNext(pos));
        // The first manager with this page number is used; a second one for the same page would
        // not be read.
        if (m != nullptr && m->m_nPage == page) {
            manager = m;
            break;
        }
    }
    if (manager == nullptr)
        return rows;
    std::set<std::wstring> seen;
    for (POSITION pos = manager->m_RefList.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CReference*>(manager->m_RefList.GetNext(pos));
        if (r == nullptr)
            continue;
        const CString code(r->Code);
        if (!IsContactAddressCode(code))
            continue;
        // A "*DZ" or "*DY" device counts only once it has a PLC address.
        if ((code == L"*DZ" || code == L"*DY") && CString(r->Address).IsEmpty())
            continue;
        // Cleaned before the duplicate test and the device lookup, so both work on the text that
        // is shown.
        const CString address = WithoutBreaks(r->DisplayName.IsEmpty() ? CString(r->Name) : CString(r->DisplayName));
        // The insert fails for an address already listed, so the first reference decides where its
        // row stands.
        if (address.IsEmpty() || !seen.insert(std::wstring(address.GetString())).second)
            continue;
        KvAddressTableRow row;
        row.address = address;
        // The address itself is the device name to look up: comment and page come from the
        // device's reference, not from the contact that led here.
        if (const CReference* device = KvFindDeviceReference(doc, address)) {
            row.comment = CString(device->MainComment);
            const CPageInfo* info = doc.GetRefPageInfo(device->Page);
            if (info != nullptr && !info->m_strPageName.IsEmpty())
                row.page = info->m_strPageName;
            else
                row.page.Format(L"%d", static_cast<int>(device->Page));
        } else {
            // No device carries this address, so the comment comes from the comment table and the
            // page column shows 0.
            doc.LookupCommentTable(address, &row.comment, nullptr);
            row.page = L"0";
        }
        // Done after both branches, since either source may supply a comment with line breaks.
        row.comment = WithoutBreaks(row.comment);
        rows.push_back(row);
    }
    return rows;
}

// Fills a block from top to bottom and then moves to the next one. Rows beyond the last block are
// dropped: two blocks of 10 rows show the first 20 of 25 addresses. An empty row list draws
// nothing.
void CEntityRenderer::DrawAddressTableTexts(CDC* dc, const KvReferenceTableDefinition* def,
                                            const KvAddressTableRow* rows, int count)
{
    if (!dc || !def || !rows || !def->addressTable || def->addressBlockCount <= 0 || def->addressRows <= 0)
        return;
    CTablePass pass(m_bTextPart);
    const COLORREF ink = KvReferenceTableTextColor(*def, m_bMonochrome);
    const double rowHeight = def->addressRowHeight;
    const double c1 = def->addressColumn1Width, c2 = def->addressColumn2Width, c3 = def->addressColumn3Width;
    // World y grows upwards and the origin is the table's lower edge, so the rows are counted down
    // from here.
    const double top = def->addressOriginY + def->addressRows * rowHeight;
    // Texts that outgrow their column are narrowed or broken as a frame
    // text would be, then drawn from the cell's top left.
    auto cellText = [&](const CString& s, double x, double y, double width, WORD h) {
        CText t;
        InitLabelText(t, static_cast<int>(ink), def->face, def->charSet);
        t.m_dLineSpace = -5.0;
        t.m_Text = CStringEx(s);
        t.m_dHeight = kAddressTextHeight;
        // Both the column and the row must leave some room, as the layout area is 10 lower than
        // the row: a row height of 50 gives an area 40 high.
        if (width > 0.0 && rowHeight > 10.0) {
            t.m_nAreaKind = 1;
            t.m_rcArea = CDoubleRect(x, y - (rowHeight - 10.0), x + width, y);
            LayoutAreaText(t);
            // The area serves the layout step alone; with the kind back at 0 the text is placed by
            // its origin, which is set next.
            t.m_nAreaKind = 0;
        }
        // Alignment 2 anchors the text at its right end, so the origin moves to the right edge of
        // the column.
        t.m_ptOrigin = CDoublePoint(h == 2 ? x + width : x, y);
        t.m_nPosiH = h;
        t.m_nPosiV = 0;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    int block = 0, row = 0;
    for (int i = 0; i < count && block < def->addressBlockCount; ++i) {
        // The blocks stand side by side, each as wide as its three columns.
        const double bx = def->addressOriginX + block * (c1 + c2 + c3);
        // With the origin at 100 and 10 rows of 50, top is 600 and the text of row 2 starts at 600
        // - 100 - 5 = 495.
        const double y = top - row * rowHeight - 5.0;
        cellText(rows[i].address, bx + 4.0, y, c1 - 5.0, 1);
        cellText(rows[i].comment, bx + c1 + 4.0, y, c2 - 5.0, 1);
        cellText(rows[i].page, bx + c1 + c2, y, c3 - 5.0, 2);
        if (++row >= def->addressRows) {
            row = 0;
            ++block;
        }
    }
}

// Draws a level line with a short stroke across it near its left end, reaching as far above the
// line as below. The letters stand on either side, a above and b below, which is how
// DrawReferenceLists sorts the contacts along it.
void CEntityRenderer::DrawReferenceListBar(CDC* dc, const CDoublePoint& at, const KvReferenceTableDefinition* def,
                                           double height, double length, double tick, double labelX)
{
    DrawWorldSegment(dc, at, CDoublePoint(at.x + length, at.y));
    DrawWorldSegment(dc, CDoublePoint(at.x + tick, at.y + tick), CDoublePoint(at.x + tick, at.y - tick));
    const COLORREF ink = KvReferenceTableTextColor(*def, m_bMonochrome);
    auto label = [&](const wchar_t* s, double y, WORD v) {
        CText t;
        InitLabelText(t, static_cast<int>(ink), def->face, def->charSet);
        t.m_Text = CStringEx(CString(s));
        t.m_ptOrigin = CDoublePoint(labelX, y);
        t.m_dHeight = height;
        t.m_nPosiH = 0;
        t.m_nPosiV = v;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    label(L"a", at.y + 1.0, 2);
    label(L"b", at.y - 1.0, 0);
}

// The upright form of the bar: the line runs down from the given point and the stroke crosses it a
// little below the start. The letters sit halfway out on the stroke, a to the left and b to the
// right.
void CEntityRenderer::DrawReferenceListBarVertical(CDC* dc, const CDoublePoint& at,
                                                   const KvReferenceTableDefinition* def, double height,
                                                   double length, double tick, double labelOffset)
{
    DrawWorldSegment(dc, at, CDoublePoint(at.x, at.y - length));
    DrawWorldSegment(dc, CDoublePoint(at.x - labelOffset, at.y - tick), CDoublePoint(at.x + labelOffset, at.y - tick));
    const COLORREF ink = KvReferenceTableTextColor(*def, m_bMonochrome);
    auto label = [&](const wchar_t* s, double x) {
        CText t;
        InitLabelText(t, static_cast<int>(ink), def->face, def->charSet);
        t.m_Text = CStringEx(CString(s));
        t.m_ptOrigin = CDoublePoint(x, at.y - tick + 1.0);
        t.m_dHeight = height;
        t.m_nPosiH = 0;
        t.m_nPosiV = 2;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    label(L"a", at.x - labelOffset / 2.0);
    label(L"b", at.x + labelOffset / 2.0);
}

// Draws a bar for each listed coil and sets its contacts along it, a and b contacts on opposite
// sides. The place comes from the page grid, so nothing is drawn without page info, and page kinds
// above 6 get no lists. KvDrawPageReferenceTable comes here for table types other than 0 and 2.
void CEntityRenderer::DrawReferenceLists(CDC* dc, const KvReferenceTableDefinition* def,
                                         const KvCoilReference* coils, int count, BOOL hideDsWithoutContacts)
{
    const CPageInfo* page = m_pPageInfo;
    if (!dc || !def || !coils || !page || !def->coilTable || def->listEntriesPerRow <= 0 || page->pageKind > 6)
        return;
    // The last grid line is found as count - 1, which means nothing for a count of zero.
    if (page->rowCount == 0 || page->columnCount == 0)
        return;
    CTablePass pass(m_bTextPart);
    const COLORREF ink = KvReferenceTableTextColor(*def, m_bMonochrome);
    const COLORREF lineInk = m_bMonochrome ? 0 : def->lineColor;
    // The pen is local and is destroyed on return, so the old pen must be selected again before
    // then.
    CPen pen(PS_SOLID, ScalePenWidth(dc, 1), lineInk);
    CGdiObject* oldPen = dc->SelectObject(static_cast<CGdiObject*>(&pen));
    const double f = def->listTextHeight;
    const int perRow = def->listEntriesPerRow;
    auto contactText = [&](const CString& s, double x, double y, WORD h, WORD v) {
        CText t;
        InitLabelText(t, static_cast<int>(ink), def->face, def->charSet);
        t.m_Text = CStringEx(s);
        t.m_ptOrigin = CDoublePoint(x, y);
        t.m_dHeight = f;
        t.m_dWratio = 0.8;
        t.m_nPosiH = h;
        t.m_nPosiV = v;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    const bool vertical = page->gridLayout == 1;
    for (int c = 0; c < count; ++c) {
        const KvCoilReference& coil = coils[c];
        if (coil.noList || KvCoilLeftOutOfTable(coil, hideDsWithoutContacts))
            continue;
        // The list hangs at the end of the coil's circuit line.
        CDoublePoint at = coil.position;
        if (!vertical) {
            // The coil keeps its own height and moves to the last column line: 11 columns of pitch
            // 200 from origin 100 give x = 2100.
            at.x = (page->columnCount - 1) * static_cast<double>(page->columnPitch) + page->gridOriginX;
            // In layout 2 a coil in the right half of the page belongs to that half's own last
            // column, which lies rightOffset further on.
            if (page->gridLayout == 2 && GetPageHalfOfPoint(page, coil.position.x) == 2)
                at.x += page->rightOffset;
        } else {
            // Rows are measured down from the top of the paper: a height of 2970 with 11 rows of
            // pitch 200 and origin 100 gives y = 870.
            at.y = m_dPaperHeight - (page->rowCount - 1) * static_cast<double>(page->rowPitch) - page->gridOriginY;
        }
        // For lists the table origin is an offset from the end of the circuit line, to the right
        // and downwards, not a place on the page.
        at.x += def->originX;
        at.y -= def->originY;
        if (!vertical) {
            const double s = 0.9 * f;
            const double width = def->listColumnWidth;
            // Distance between stacked bars, leaving room for b texts under one bar and a texts
            // over the next. A text height of 30 gives s = 27 and a step of 59.4.
            const double step = 2.2 * s;
            DrawReferenceListBar(dc, at, def, f, perRow * width + s, s, at.x + s / 2.0);
            // The two kinds are counted apart, so each fills its own side from the start. One bar
            // is already drawn, and a coil without contacts keeps it.
            int a = 0, b = 0, bars = 1;
            for (int k = 0; k < coil.contactCount; ++k) {
                const bool aContact = coil.contacts[k].kind == 0;
                const int n = aContact ? a++ : b++;
                const int line = n / perRow;
                const double y = at.y - step * line;
                // Each count grows by one at a time, so a contact opens at most one new bar and
                // none is left out.
                if (line + 1 > bars) {
                    // A row deeper than any of the other kind gets its bar.
                    DrawReferenceListBar(dc, CDoublePoint(at.x, y), def, f, perRow * width + s, s, at.x + s / 2.0);
                    bars = line + 1;
                }
                // The texts are right-aligned, so x is the right end of the entry's column; hence
                // the + 1.
                const double x = at.x + s + (n % perRow + 1) * width;
                if (aContact)
                    contactText(coil.contacts[k].position, x, y + 3.0, 2, 2);
                else
                    contactText(coil.contacts[k].position, x, y, 2, 0);
            }
        } else {
            const double s = 0.9 * f;
            const double wide = 2.0 * f;
            // Here full bars continue to the right rather than below. A text height of 30 makes
            // wide 60 and the step 132.
            const double step = 2.2 * wide;
            DrawReferenceListBarVertical(dc, at, def, f, perRow * s + wide, s, wide);
            int a = 0, b = 0, bars = 1;
            for (int k = 0; k < coil.contactCount; ++k) {
                const bool aContact = coil.contacts[k].kind == 0;
                const int n = aContact ? a++ : b++;
                const int column = n / perRow;
                const double x = at.x + step * column;
                if (column + 1 > bars) {
                    DrawReferenceListBarVertical(dc, CDoublePoint(x, at.y), def, f, perRow * s + wide, s, wide);
                    bars = column + 1;
                }
                // Entries run down the bar, starting one text step below its top to clear the
                // stroke and the letters.
                const double y = at.y - s - (n % perRow) * s;
                // Left of the bar the text ends at the line, right of it the text begins there, so
                // both kinds keep a gap of 2.
                if (aContact)
                    contactText(coil.contacts[k].position, x - 2.0, y, 2, 0);
                else
                    contactText(coil.contacts[k].position, x + 2.0, y, 1, 0);
            }
        }
    }
    // Must come before the local pen goes out of scope, or the DC would still hold a pen being
    // deleted.
    if (oldPen)
        dc->SelectObject(oldPen);
}
