// CEntityRenderer: the reference area around a page (frame, division ticks,
// column and row labels) and the grid of the coil and address tables.

#include "render/EntityRenderer.h"
#include "render/ReferenceCells.h"
#include "render/ReferenceTables.h"

#include "document/Contactor.h"
#include "document/RefTable.h"
#include "fileformats/kvfile/Reference.h"
#include "platform/core/CodePage.h"

#include "outside/entcore/Text.h"
#include "outside/streamer/RefArea.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Sizes around the reference area. Ticks point outwards from the frame, and the gap keeps labels
// off the top, left and right edges.
constexpr double kRefLabelHeight = 50.0;
constexpr double kRefTickLength = 30.0;
constexpr double kRefLabelGap = 7.0;
// A doubled table's cell lists nine contacts a column, 32 apart.
constexpr int kDoubledEntriesPerCell = 9;
constexpr double kDoubledEntryPitch = 32.0;

}  // namespace

// Puts in a single break after wrapAt - 1 characters, however long the rest is. With wrapAt 7, a
// name of six characters stays whole and "ABCDEFG" becomes "ABCDEF" over "G". A wrapAt below 1
// turns wrapping off.
CString KvWrapDeviceName(const CString& name, int wrapAt)
{
    if (wrapAt < 1 || name.GetLength() < wrapAt)
        return name;
    return name.Left(wrapAt - 1) + L"\n" + name.Mid(wrapAt - 1);
}

// Gives the length from which KvWrapDeviceName breaks a name. It allows 18 units a character: a
// cell 180 wide gives 11, so 10 characters fit on the first line. A cell of table type 2 is two
// cell widths wide and gives 21.
int KvDeviceNameWrap(const KvReferenceTableDefinition& def)
{
    if (def.orientation)
        return 7;
    const int factor = def.tableType == 2 ? 2 : 1;
    return static_cast<int>(factor * def.cellWidth / 18.0 + 1);
}

// Rounds up to whole cells with a minimum of one, so a coil without contacts still gets a cell for
// its name: 0 and 9 contacts need one cell, 10 need two.
int KvDoubledTableCells(int contacts)
{
    return contacts <= 0 ? 1 : (contacts - 1) / kDoubledEntriesPerCell + 1;
}

// Gives the label of division i, counted from 0, for columns or rows. Kinds 1 and 2 are capital
// and small letters, and other kinds are numbers.
CString KvReferenceAreaLabel(const CRefArea& area, bool column, int i)
{
    const int kind = column ? area.columnLabelKind : area.rowLabelKind;
    CString out;
    if (kind == 1 || kind == 2) {
        const wchar_t first = column ? area.columnFirstLetter : area.rowFirstLetter;
        // Every excluded letter met on the way is passed over.
        int skipped = 0;
        int code = 0;
        for (int k = 0; k <= i; ++k) {
            for (;;) {
                code = first + k + skipped;
                // The exclusion is tested on the letter as shown, so for small letters the list
                // has to hold small letters. Adding 32 turns a basic Latin capital into its small
                // form.
                const wchar_t shown = static_cast<wchar_t>(kind == 2 ? code + 32 : code);
                // The upper bound ends the search even when the exclusion list keeps matching.
                if (code > 0xFFFF || area.skipLetters.Find(shown) < 0)
                    break;
                ++skipped;
            }
        }
        out.Format(L"%c", static_cast<wchar_t>(kind == 2 ? code + 32 : code));
        return out;
    }
    const int number = (column ? area.columnFirstNumber : area.rowFirstNumber) + i;
    if (column ? area.columnZeroPad : area.rowZeroPad) {
        CString format;
        // Builds the format first: three digits give "%03d", which prints 7 as 007. The clamp
        // keeps the field between 0 and 20 places.
        format.Format(L"%%0%dd", std::clamp(column ? area.columnDigits : area.rowDigits, 0, 20));
        out.Format(format, number);
    } else {
        out.Format(L"%d", number);
    }
    return out;
}

// Gives a text plain attributes, so that nothing is left to the defaults of CText. Callers add the
// text, origin, height and alignment afterwards, and some replace the line spacing or width ratio,
// so this must run before those settings. In monochrome the colour passed in is ignored and black
// is used.
void CEntityRenderer::InitLabelText(CText& text, int color, const wchar_t* face, BYTE charSet)
{
    text.m_nLayer = 0;
    text.m_dLineSpace = 10.0;
    text.m_dAngle = 0.0;
    text.m_dSlant = 0.0;
    text.m_bBold = 0;
    text.m_dWratio = 1.0;
    text.m_dPitch = 0.0;
    text.m_bUnderLine = 0;
    text.m_nLayoutMode = 0;
    text.m_FontName = face ? face : L"";
    text.m_nCharSet = charSet;
    text.m_Color = m_bMonochrome ? 0 : static_cast<COLORREF>(color);
}

// Draws the frame, the division ticks and the labels, or takes them away again when erase is set.
// Erasing runs through the same geometry, so both modes touch the same places; lines and frame are
// then invalidated instead of drawn.
void CEntityRenderer::DrawReferenceArea(CDC* dc, CRefArea* area, int erase)
{
    if (!dc || !area)
        return;
    const CDoubleRect& r = area->rect;
    // The corners may be stored in either order. World y grows upwards, so the larger y is the top
    // edge.
    const double x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
    const double y1 = std::min(r.y1, r.y2), top = std::max(r.y1, r.y2);
    const COLORREF ink = m_bMonochrome ? 0 : area->lineColor;
    CPen pen(PS_SOLID, 1, ink);
    CGdiObject* oldPen = dc->SelectObject(static_cast<CGdiObject*>(&pen));
    auto segment = [&](const CDoublePoint& a, const CDoublePoint& b) {
        if (erase)
            InvalidateWorldLine(a, b, 1);
        else
            DrawWorldSegment(dc, a, b);
    };
    if (area->frameShown && (area->columnsOn || area->rowsOn)) {
        const CDoubleRect frame(x1, y1, x2, top);
        if (erase)
            InvalidateWorldRectOutline(frame, 1);
        else
            DrawWorldRectOutline(dc, frame);
    }
    // 10 is the code that ResolveColorCode turns into the background colour, so an erased label is
    // written over in that colour.
    const int labelColor = erase ? 10 : static_cast<int>(area->labelColor);
    auto label = [&](const CString& s, double x, double y, WORD h, WORD v) {
        CText text;
        InitLabelText(text, labelColor, area->labelFace, area->labelCharSet);
        text.m_Text = CStringEx(s);
        text.m_ptOrigin = CDoublePoint(x, y);
        text.m_dHeight = kRefLabelHeight;
        text.m_nPosiH = h;
        text.m_nPosiV = v;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &text, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, erase ? 10 : -1);
    };
    // 0 labels the top edge, 1 the bottom, 2 both and 3 neither. For rows the same values mean
    // left, right, both and neither.
    const int columnSides = area->columnLabelPlace;
    if (area->columnsOn && columnSides != 3 && area->columnCount > 0) {
        const int count = area->columnCount;
        const double w = (x2 - x1) / count;
        // Ticks stand just between divisions, since the frame closes the outer ends: four columns
        // get three ticks.
        for (int i = 1; i < count; ++i) {
            const double x = x1 + w * i;
            if (columnSides == 0 || columnSides == 2)
                segment(CDoublePoint(x, top), CDoublePoint(x, top + kRefTickLength));
            if (columnSides == 1 || columnSides == 2)
                segment(CDoublePoint(x, y1), CDoublePoint(x, y1 - kRefTickLength));
        }
        for (int i = 0; i < count; ++i) {
            const CString s = KvReferenceAreaLabel(*area, true, i);
            // Labels are centred on their division: with columns 100 wide, the first stands at x1
            // + 50.
            const double x = x1 + w * (i + 0.5);
            if (columnSides == 0 || columnSides == 2)
                label(s, x, top + kRefLabelGap, 0, 2);
            // Under the bottom edge the label hangs from the edge itself.
            if (columnSides == 1 || columnSides == 2)
                label(s, x, y1, 0, 0);
        }
    }
    const int rowSides = area->rowLabelPlace;
    if (area->rowsOn && rowSides != 3 && area->rowCount > 0) {
        const int count = area->rowCount;
        const double h = (top - y1) / count;
        for (int i = 1; i < count; ++i) {
            // Rows are numbered from the top edge down, against the direction of y.
            const double y = top - h * i;
            if (rowSides == 0 || rowSides == 2)
                segment(CDoublePoint(x1, y), CDoublePoint(x1 - kRefTickLength, y));
            if (rowSides == 1 || rowSides == 2)
                segment(CDoublePoint(x2, y), CDoublePoint(x2 + kRefTickLength, y));
        }
        for (int i = 0; i < count; ++i) {
            const CString s = KvReferenceAreaLabel(*area, false, i);
            const double y = top - h * (i + 0.5);
            // Left labels end at the gap and right labels begin at it, so long ones grow away from
            // the page area.
            if (rowSides == 0 || rowSides == 2)
                label(s, x1 - kRefLabelGap, y, 2, 1);
            if (rowSides == 1 || rowSides == 2)
                label(s, x2 + kRefLabelGap, y, 1, 1);
        }
    }
    // The pen made above is destroyed on return and must not still be selected then.
    if (oldPen)
        dc->SelectObject(oldPen);
}

// Gives the ink for the texts of both tables and of the lists. Black text on a black background
// would vanish, so that one pairing becomes white; other colours are used as they are. Monochrome
// is tested first and stays black.
COLORREF KvReferenceTableTextColor(const KvReferenceTableDefinition& def, int monochrome)
{
    if (monochrome)
        return 0;
    if (def.textColor == 0 && TheProgramSettings().color.background == 0)
        return 0xFFFFFF;
    return def.textColor;
}

// Draws the empty grids of the coil table and the address table, each if its switch is on and its
// counts are positive. The origin is the lower left corner and blocks grow upwards or to the right
// from it. DrawReferenceTableCoils and DrawAddressTableTexts place their texts by the same
// measures, so a change here has to be made there too.
void CEntityRenderer::DrawReferenceTableFrame(CDC* dc, const KvReferenceTableDefinition* def)
{
    if (!dc || !def)
        return;
    const COLORREF ink = m_bMonochrome ? 0 : def->lineColor;
    // With a hollow brush, rectangles drawn through the DC keep their inside.
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // Each pen lives for one call: the old pen is selected again before the new one is destroyed
    // at the end of the lambda.
    auto withPen = [&](int width, auto&& draw) {
        CPen pen(PS_SOLID, ScalePenWidth(dc, width), ink);
        CGdiObject* old = dc->SelectObject(static_cast<CGdiObject*>(&pen));
        draw();
        if (old)
            dc->SelectObject(old);
    };
    auto seg = [&](double xa, double ya, double xb, double yb) {
        DrawWorldSegment(dc, CDoublePoint(xa, ya), CDoublePoint(xb, yb));
    };
    const double x = def->originX, y = def->originY;
    const int blocks = def->blockCount, rows = def->rowsPerBlock;
    if (def->coilTable && blocks > 0 && rows > 0) {
        // Oriented tables have their blocks side by side, with the coils in rows below each other
        // and a name column at the left.
        if (def->tableType == 0 && def->orientation) {
            for (int k = 0; k < blocks; ++k) {
                const double bx = x + k * def->blockWidth, h = rows * def->rowHeight;
                withPen(def->frameLineWidth,
                        [&] { DrawWorldRectOutline(dc, CDoubleRect(bx, y, bx + def->blockWidth, y + h)); });
                withPen(def->innerLineWidth, [&] {
                    seg(bx + def->nameColumnWidth, y, bx + def->nameColumnWidth, y + h);
                    for (int l = 1; l < rows; ++l)
                        seg(bx, y + def->rowHeight * l, bx + def->blockWidth, y + def->rowHeight * l);
                });
            }
        } else if (def->tableType == 0 || def->tableType == 2) {
            const bool doubled = def->tableType == 2;
            // In the other tables the blocks are stacked and rowsPerBlock counts the cells across.
            // Five cells of width 120 make a block 600 wide, or 1200 when doubled.
            const double width = rows * def->cellWidth * (doubled ? 2 : 1);
            for (int i = 0; i < blocks; ++i) {
                const double by = y + def->blockHeight * i, ty = by + def->blockHeight;
                withPen(def->frameLineWidth, [&] { DrawWorldRectOutline(dc, CDoubleRect(x, by, x + width, ty)); });
                withPen(def->innerLineWidth, [&] {
                    // Lower edge of the head, measured down from the top of the block; the device
                    // name stands above it.
                    const double band = by + def->blockHeight - def->headerHeight;
                    seg(x, band, x + width, band);
                    if (!doubled) {
                        for (int j = 1; j < rows; ++j)
                            seg(x + def->cellWidth * j, by, x + def->cellWidth * j, ty);
                        return;
                    }
                    seg(x, band - 35.0, x + width, band - 35.0);
                    for (int n = 0; n < rows; ++n) {
                        if (n > 0)
                            seg(x + 2.0 * def->cellWidth * n, by, x + 2.0 * def->cellWidth * n, ty);
                        const double half = x + def->cellWidth + 2.0 * def->cellWidth * n;
                        // The line between the two halves of a cell stops at the head, so the name
                        // has the full double width.
                        seg(half, by, half, band);
                    }
                });
            }
        }
    }
    const int ab = def->addressBlockCount, ar = def->addressRows;
    if (def->addressTable && ab > 0 && ar > 0) {
        const double ax = def->addressOriginX, ay = def->addressOriginY;
        const double h = ar * def->addressRowHeight;
        for (int k = 0; k < ab; ++k) {
            // Address blocks stand side by side, each with two column lines and a line between its
            // rows.
            const double bx = ax + k * def->addressBlockWidth;
            withPen(def->addressFrameLineWidth,
                    [&] { DrawWorldRectOutline(dc, CDoubleRect(bx, ay, bx + def->addressBlockWidth, ay + h)); });
            withPen(def->addressInnerLineWidth, [&] {
                const double c1 = bx + def->addressColumn1Width, c2 = c1 + def->addressColumn2Width;
                seg(c1, ay, c1, ay + h);
                seg(c2, ay, c2, ay + h);
                for (int l = 1; l < ar; ++l)
                    seg(bx, ay + def->addressRowHeight * l, bx + def->addressBlockWidth, ay + def->addressRowHeight * l);
            });
        }
    }
    if (oldBrush)
        dc->SelectObject(oldBrush);
}

// Fills one sheet of the coil table, starting at the cursor if there is one. The result is TRUE
// when a coil found no room; the cursor then names that coil and its first contact not yet drawn.
// FALSE means that the list was finished or that the arguments allow no table.
BOOL CEntityRenderer::DrawReferenceTableCoils(CDC* dc, const KvReferenceTableDefinition* def,
                                              const KvCoilReference* coils, int count, BOOL hideDsWithoutContacts,
                                              KvReferenceTableCursor* cursor)
{
    if (!dc || !def || !coils || !def->coilTable || def->blockCount <= 0 || def->rowsPerBlock <= 0)
        return FALSE;
    constexpr double kTableTextHeight = 36.0;
    // Both settings are put back at the end of the method, so nothing between here and there may
    // return directly.
    const int oldPart = m_bTextPart;
    m_bTextPart = 1;
    CProgramSettings& settings = TheProgramSettings();
    const int oldNp = settings.color.npelementUse;
    settings.color.npelementUse = 0;
    const COLORREF ink = KvReferenceTableTextColor(*def, m_bMonochrome);
    auto text = [&](const CString& s, double x, double y, WORD h, WORD v) {
        CText t;
        InitLabelText(t, static_cast<int>(ink), def->face, def->charSet);
        t.m_dLineSpace = -5.0;
        t.m_Text = CStringEx(s);
        t.m_ptOrigin = CDoublePoint(x, y);
        t.m_dHeight = kTableTextHeight;
        t.m_nPosiH = h;
        t.m_nPosiV = v;
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(dc, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    const int wrap = KvDeviceNameWrap(*def);
    const double x0 = def->originX, y0 = def->originY;
    const int blocks = def->blockCount, rows = def->rowsPerBlock;
    const bool doubled = !def->orientation && def->tableType == 2;
    KvReferenceTable cells;
    if (doubled) {
        const int units = std::min(def->face.GetLength(), 31);
        for (int i = 0; i < units; ++i)
            cells.fontFace[i] = def->face[i];
        cells.charSet = def->charSet;
        cells.originX = def->originX;
        cells.originY = def->originY;
        // The names cross over: the stacked blocks are the rows of this cell layout, and
        // rowsPerBlock is the number of cells in each.
        cells.rows = def->blockCount;
        cells.cellsPerRow = def->rowsPerBlock;
        cells.columnWidth = static_cast<WORD>(def->cellWidth);
        cells.cellHeight = static_cast<WORD>(def->blockHeight);
        cells.headHeight = static_cast<WORD>(def->headerHeight);
    }
    // Number of cells on a sheet, needed by the doubled table, which counts cells straight through
    // instead of by block and row.
    const int capacity = blocks * rows;
    const KvTableTextDrawer drawer = [this](CDC* d, CText& t) {
        CDoublePoint offset, rotationOrigin, scaleOrigin;
        DrawPartText(d, &t, &offset, 0, &rotationOrigin, 1.0, &scaleOrigin, -1);
    };
    int block = 0, row = 0, cell = 0;
    BOOL full = FALSE;
    const int firstCoil = cursor ? std::max(cursor->coil, 0) : 0;
    int resumeAt = cursor ? std::max(cursor->contact, 0) : 0;
    for (int c = firstCoil; c < count && !full; ++c) {
        const KvCoilReference& coil = coils[c];
        // The contact offset applies to the first coil alone, and is held to its contact count in
        // case it points past the end.
        int done = c == firstCoil ? std::min(resumeAt, coil.contactCount) : 0;
        if (KvCoilLeftOutOfTable(coil, hideDsWithoutContacts))
            continue;
        const CString name = KvWrapDeviceName(coil.deviceName, wrap);
        // A coil that finds no room is where the next sheet starts.
        auto stop = [&] {
            full = TRUE;
            if (cursor) {
                cursor->coil = c;
                cursor->contact = done;
            }
        };
        if (def->orientation) {
            // The width beside the name column is shared by four contact columns: a block of 500
            // with a name column of 100 gives 100 each.
            const double columnWidth = (def->blockWidth - def->nameColumnWidth) / 4.0;
            const double halfRow = static_cast<int>(def->rowHeight / 2);
            // The body runs at least once, so a coil without contacts still gets a row with its
            // name. One row holds eight contacts in two lines of four; 11 contacts take two rows,
            // and the name is repeated in the second.
            do {
                if (block >= blocks) {
                    stop();
                    break;
                }
                const double bx = x0 + block * def->blockWidth;
                // Row 0 is the uppermost, so its top edge is the full table height above the
                // origin.
                const double rowTop = y0 + (rows - row) * def->rowHeight;
                text(name, bx + 3.0, rowTop - 4.0, 1, 0);
                for (int k = 0; k < 8 && done < coil.contactCount; ++k, ++done) {
                    const KvCoilContact& contact = coil.contacts[done];
                    const double cx = bx + def->nameColumnWidth + columnWidth * (k % 4 + 1) - 3.0;
                    const double cy = rowTop - (k < 4 ? 0.0 : halfRow) - 4.0;
                    text(contact.position, cx, cy, 2, 0);
                    if (contact.kind == 1) {
                        // b contacts are underlined.
                        const double uy = cy - 0.8 * kTableTextHeight;
                        const double ux = cx - 2.0;
                        // The length is estimated at half the text height a character, running
                        // left from the text's right end: five characters give 90.
                        DrawWorldSegment(dc, CDoublePoint(ux, uy),
                                         CDoublePoint(ux - contact.position.GetLength() * kTableTextHeight / 2.0, uy));
                    }
                }
                if (++row >= rows) {
                    row = 0;
                    ++block;
                }
            } while (done < coil.contactCount);
        } else if (def->tableType == 0) {
            // Unlike the oriented table, this one leaves out coils marked noList.
            if (coil.noList)
                continue;
            // A cell holds ten contacts in one column, and a longer list goes on in the next cell
            // under the same name: 25 contacts take three cells. Because done is kept, such a coil
            // may also continue on the next sheet.
            do {
                if (block >= blocks) {
                    stop();
                    break;
                }
                const double cx = x0 + row * def->cellWidth;
                // Filling begins with the highest block, although the blocks are counted upwards
                // from the origin in the frame.
                const double top = y0 + def->blockHeight * (blocks - block);
                text(name, cx + 4.0, top - 5.0, 1, 0);
                const double band = top - def->headerHeight;
                for (int k = 0; k < 10 && done < coil.contactCount; ++k, ++done)
                    text(coil.contacts[done].position, cx + def->cellWidth - 3.0, band - 5.0 - 32.0 * k, 2, 0);
                if (++row >= rows) {
                    row = 0;
                    ++block;
                }
            } while (done < coil.contactCount);
        } else if (doubled) {
            if (coil.noList)
                continue;
            int aCount = 0;
            for (int k = 0; k < coil.contactCount; ++k)
                aCount += coil.contacts[k].kind == 0 ? 1 : 0;
            // The a and b contacts fill separate halves of the same cells, so the longer list
            // decides: 12 a and 5 b contacts need two cells.
            const int need = KvDoubledTableCells(std::max(aCount, coil.contactCount - aCount));
            // A coil is never split over two sheets here; one larger than a
            // whole table is listed as far as it goes.
            if (cell >= capacity || (cell > 0 && cell + need > capacity)) {
                // The coil is taken over whole, so the next sheet must begin with its first
                // contact.
                done = 0;
                stop();
                break;
            }
            // The first cell of the table, and the cell of a coil without
            // contacts, get their head here; an entry that opens any other
            // cell draws that cell's head itself. Both lists open the same
            // cells, so a head already drawn is not drawn over again.
            std::set<std::tuple<double, double, std::wstring>> drawn;
            // A text counts as drawn when both origin and wording match. The set is new for each
            // coil, so the check reaches no further than that coil's cells.
            const KvTableTextDrawer once = [&](CDC* d, CText& t) {
                if (drawn.emplace(t.m_ptOrigin.x, t.m_ptOrigin.y, std::wstring(CString(t.m_Text).GetString())).second)
                    drawer(d, t);
            };
            if (cell == 0 || coil.contactCount == 0)
                CReferenceCells::DrawReferenceCellHeaderAt(*this, dc, cell, cells, static_cast<int>(ink), name,
                                                           kTableTextHeight, once);
            int a = 0, b = 0;
            for (int k = 0; k < coil.contactCount; ++k) {
                const KvCoilContact& contact = coil.contacts[k];
                KvReferenceEntry entry;
                entry.aContact = contact.kind == 0 ? TRUE : FALSE;
                entry.text = contact.position;
                // Each kind has its own running index. The cell passed on stays the coil's first
                // one, and the index tells how far into its cells the entry lies.
                const int index = entry.aContact ? a++ : b++;
                CReferenceCells::DrawReferenceCellText(*this, dc, cell, name, cells, entry, index,
                                                       kDoubledEntriesPerCell, static_cast<int>(ink),
                                                       kTableTextHeight, kDoubledEntryPitch, once);
            }
            // Moves on by the cells reserved above, whichever list was the longer.
            cell += need;
        }
    }
    settings.color.npelementUse = oldNp;
    m_bTextPart = oldPart;
    return full;
}

// Repeats the coil pass sheet by sheet, with the cursor carrying the position from one to the
// next. Without a host the first sheet is the only one, and coils that don't fit are left undrawn.
void CEntityRenderer::DrawReferenceTableContents(CDC* dc, const KvReferenceTableDefinition* def,
                                                 const KvCoilReference* coils, int count,
                                                 BOOL hideDsWithoutContacts, KvReferenceSheetHost* host)
{
    KvReferenceTableCursor cursor;
    // A sheet that lists nothing would repeat for ever.
    for (int sheets = 0; sheets < 1000; ++sheets) {
        const KvReferenceTableCursor before = cursor;
        // Drawing comes before the host test, so the first sheet is filled in either case.
        if (!DrawReferenceTableCoils(dc, def, coils, count, hideDsWithoutContacts, &cursor) || host == nullptr)
            return;
        // From the second sheet on, an unchanged cursor means that no coil advanced and that
        // further sheets would look the same.
        if (sheets > 0 && cursor.coil == before.coil && cursor.contact == before.contact)
            return;
        // The host has to supply the next sheet before drawing goes on; if it declines, the
        // remaining coils are dropped.
        if (!host->NextReferenceSheet(def))
            return;
    }
}

// Copies the stored block into a definition without checking the values. Zero or negative counts
// come through as they are, and the drawing methods test for them. Positions and sizes are signed
// 16-bit numbers, so an origin may be negative.
KvReferenceTableDefinition KvReferenceTableOf(const reference& b)
{
    KvReferenceTableDefinition d;
    d.coilTable = b.U32(reference::kDisplay) != 0 ? 1 : 0;
    d.addressTable = b.U32(reference::kOtherDisplay) != 0 ? 1 : 0;
    d.lineColor = b.U32(reference::kLineColor);
    d.textColor = b.U32(reference::kTextColor);
    std::u16string face;
    // The face name ends at the first zero unit, or after kFaceUnits units if it fills the whole
    // field.
    for (int i = 0; i < reference::kFaceUnits; ++i) {
        const WORD unit = b.U16(reference::kFace + 2 * i);
        if (unit == 0)
            break;
        face.push_back(static_cast<char16_t>(unit));
    }
    d.face = CString(Utf16ToWide(face).c_str());
    d.charSet = b.U8(reference::kCharSet);
    d.listTextHeight = b.U8(reference::kCharSize);
    d.listColumnWidth = b.U8(reference::kAddressWidth);
    d.tableType = b.I16(reference::kType);
    d.orientation = b.I16(reference::kDirection);
    d.originX = b.I16(reference::kOriginX);
    d.originY = b.I16(reference::kOriginY);
    d.blockCount = b.I16(reference::kStairs);
    d.rowsPerBlock = b.I16(reference::kRows);
    d.listEntriesPerRow = b.I16(reference::kContacts);
    d.innerLineWidth = b.I16(reference::kInnerWidth);
    d.frameLineWidth = b.I16(reference::kFrameWidth);
    d.addressOriginX = b.I16(reference::kOtherOriginX);
    d.addressOriginY = b.I16(reference::kOtherOriginY);
    d.addressBlockCount = b.I16(reference::kOtherStairs);
    d.addressRows = b.I16(reference::kOtherRows);
    d.addressInnerLineWidth = b.I16(reference::kOtherInnerWidth);
    d.addressFrameLineWidth = b.I16(reference::kOtherFrameWidth);
    d.cellWidth = b.I16(reference::kCellWidth);
    d.blockHeight = b.I16(reference::kBlockHeight);
    d.headerHeight = b.I16(reference::kHeaderHeight);
    d.blockWidth = b.I16(reference::kBlockWidth);
    d.rowHeight = b.I16(reference::kRowHeight);
    d.nameColumnWidth = b.I16(reference::kNameWidth);
    d.addressBlockWidth = b.I16(reference::kOtherBlockWidth);
    d.addressRowHeight = b.I16(reference::kOtherRowHeight);
    d.addressColumn1Width = b.I16(reference::kOtherColumn1);
    d.addressColumn2Width = b.I16(reference::kOtherColumn2);
    d.addressColumn3Width = b.I16(reference::kOtherColumn3);
    return d;
}

// Turns the page's table rows into coils with their contact lists. The two vectors run in
// parallel, so coil i owns list i, and rows without a reference add to neither. The contact
// pointers are good for as long as the set's lists live unchanged.
KvCoilReferenceSet KvCoilReferencesOf(const CObList& refTables)
{
    KvCoilReferenceSet set;
    for (POSITION pos = refTables.GetHeadPosition(); pos;) {
        const auto* row = static_cast<const CRefTable*>(refTables.GetNext(pos));
        if (row == nullptr || row->m_pReference == nullptr)
            continue;
        const CReference& r = *row->m_pReference;
        KvCoilReference coil;
        coil.deviceName = r.DisplayName.IsEmpty() ? CString(r.Name) : CString(r.DisplayName);
        coil.comment = CString(r.MainComment);
        coil.code = CString(r.Code);
        // A hidden reference keeps its entry; the drawing methods decide what noList means, and
        // the oriented table shows such a coil all the same.
        coil.noList = r.Hidden;
        // The soft-coil name code is never listed.
        coil.softCoil = coil.code == L"*cn" ? 1 : 0;
        coil.position = r.Position;
        std::vector<KvCoilContact> contacts;
        for (POSITION c = row->m_ContactList.GetHeadPosition(); c;) {
            const auto* contact = static_cast<const CContactor*>(row->m_ContactList.GetNext(c));
            if (contact != nullptr)
                contacts.push_back(KvCoilContact{contact->m_strText, contact->m_nKind});
        }
        // Both are added together even when there are no contacts, as the loop below pairs them by
        // index.
        set.coils.push_back(coil);
        set.contacts.push_back(std::move(contacts));
    }
    // The pointers are taken once the lists no longer move.
    for (size_t i = 0; i < set.coils.size(); ++i) {
        // An empty list gives a null pointer with a count of 0, so loops over the count never read
        // it.
        set.coils[i].contacts = set.contacts[i].empty() ? nullptr : set.contacts[i].data();
        set.coils[i].contactCount = static_cast<int>(set.contacts[i].size());
    }
    return set;
}

// Invalidates the rectangles of both tables block by block. They follow the measures of
// DrawReferenceTableFrame, so a change to the layout there must be repeated here, or parts of the
// table would not be repainted.
void CEntityRenderer::InvalidateReferenceTable(const KvReferenceTableDefinition* def)
{
    if (!def)
        return;
    const double x = def->originX, y = def->originY;
    if (def->coilTable && def->blockCount > 0 && def->rowsPerBlock > 0) {
        for (int k = 0; k < def->blockCount; ++k) {
            if (def->orientation && def->tableType == 0) {
                const double bx = x + k * def->blockWidth;
                InvalidateWorldRect(CDoubleRect(bx, y, bx + def->blockWidth, y + def->rowsPerBlock * def->rowHeight));
            } else {
                // As in the frame, a cell of table type 2 counts for two cell widths.
                const double width = def->rowsPerBlock * def->cellWidth * (def->tableType == 2 ? 2 : 1);
                const double by = y + def->blockHeight * k;
                InvalidateWorldRect(CDoubleRect(x, by, x + width, by + def->blockHeight));
            }
        }
    }
    // The address table has its own origin and may lie apart from the coil table, so its blocks
    // are invalidated separately.
    if (def->addressTable && def->addressBlockCount > 0 && def->addressRows > 0) {
        for (int k = 0; k < def->addressBlockCount; ++k) {
            const double bx = def->addressOriginX + k * def->addressBlockWidth;
            InvalidateWorldRect(CDoubleRect(bx, def->addressOriginY, bx + def->addressBlockWidth,
                                            def->addressOriginY + def->addressRows * def->addressRowHeight));
        }
    }
}
