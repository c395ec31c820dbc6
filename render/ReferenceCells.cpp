/*
 * Places and fills the cells of a reference table through the caller's text drawer. An entry's
 * index picks its cell and its line in that cell; the first line of a cell also brings the cell's
 * head. GetCellPoint decides whether a cell exists, and the drawing methods answer 0 without
 * drawing when it does not. Texts start from the shared settings of SetupTableText and are then
 * adjusted, so that call has to come first.
 */
#include "render/ReferenceCells.h"

#include "outside/entcore/Text.h"
#include "render/EntityRenderer.h"
#include "uitools/StringEx.h"

BOOL CReferenceCells::GetCellPoint(const KvReferenceTable& table, int cell, CDoublePoint& point)
{
    if (cell < 0 || table.cellsPerRow <= 0 || table.rows <= 0)
        return FALSE;
    // Cells count left to right, then down. With 3 cells per row and 2 rows, cell 4 is row 1,
    // column 1; cell 6 would be row 2 and is refused.
    const int row = cell / table.cellsPerRow;
    const int column = cell - row * table.cellsPerRow;
    if (row >= table.rows)
        return FALSE;
    point.x = table.originX + 2.0 * table.columnWidth * column;
    // World y grows upward here: row 0 starts rows * cellHeight above originY and each further row
    // lies one cellHeight lower.
    point.y = table.originY + static_cast<double>(table.rows) * table.cellHeight -
              static_cast<double>(table.cellHeight) * row;
    return TRUE;
}

void CReferenceCells::SetupTableText(const CEntityRenderer& r, CText& text, int color, const wchar_t* face,
                                     BYTE charSet)
{
    text.m_nLayer = 0;
    text.m_dLineSpace = 10.0;
    text.m_dAngle = 0.0;
    text.m_dWratio = 1.0;
    text.m_dPitch = 0.0;
    text.m_FontName = CString(face ? face : L"");
    text.m_nCharSet = charSet;
    text.m_bOwnFont = 1;
    text.m_Color = r.m_bMonochrome ? 0 : static_cast<COLORREF>(color);
}

void CReferenceCells::DrawReferenceCellHeader(CEntityRenderer& r, const KvReferenceCellHeaderRecord& rec,
                                              const KvTableTextDrawer& draw)
{
    if (!rec.table || !draw)
        return;
    const KvReferenceTable& t = *rec.table;
    CText name;
    SetupTableText(r, name, rec.color, t.fontFace, t.charSet);
    name.SetText(rec.deviceName);
    name.m_ptOrigin = CDoublePoint(rec.cell.x + t.columnWidth, rec.cell.y - t.headHeight / 2);
    name.m_nPosiH = 0;
    name.m_nPosiV = CStringEx(rec.deviceName).GetRowCount() < 2 ? 1 : 2;
    // Replaces the spacing of 10 set by SetupTableText, so it must stay after that call.
    name.m_dLineSpace = -5.0;
    name.m_dHeight = rec.height;
    draw(rec.dc, name);

    const double y = rec.cell.y - (t.headHeight + 17);
    const std::pair<const wchar_t*, double> columns[] = {
        {L"A", rec.cell.x + t.columnWidth / 2},
        {L"B", rec.cell.x + t.columnWidth + t.columnWidth / 2},
    };
    for (const auto& [label, x] : columns) {
        CText head;
        SetupTableText(r, head, rec.color, t.fontFace, t.charSet);
        head.SetText(label);
        head.m_ptOrigin = CDoublePoint(x, y);
        head.m_nPosiH = 0;
        head.m_dHeight = rec.height;
        draw(rec.dc, head);
    }
}

int CReferenceCells::DrawReferenceCellHeaderAt(CEntityRenderer& r, CDC* dc, int cell, const KvReferenceTable& table,
                                               int color, const CString& deviceName, double height,
                                               const KvTableTextDrawer& draw)
{
    KvReferenceCellHeaderRecord rec;
    if (!GetCellPoint(table, cell, rec.cell))
        return 0;
    rec.dc = dc;
    rec.table = &table;
    rec.color = color;
    rec.deviceName = deviceName;
    rec.height = height;
    DrawReferenceCellHeader(r, rec, draw);
    return 1;
}

int CReferenceCells::DrawReferenceCellText(CEntityRenderer& r, CDC* dc, int cell, const CString& deviceName,
                                           const KvReferenceTable& table, const KvReferenceEntry& reference,
                                           int entry, int entriesPerCell, int color, double height, double pitch,
                                           const KvTableTextDrawer& draw)
{
    if (entriesPerCell <= 0 || entry < 0)
        return 0;
    const int c = cell + entry / entriesPerCell;
    const int line = entry % entriesPerCell;
    if (c != 0 && line == 0 && !DrawReferenceCellHeaderAt(r, dc, c, table, color, deviceName, height, draw))
        return 0;
    CDoublePoint at;
    if (!GetCellPoint(table, c, at))
        return 0;
    CText text;
    SetupTableText(r, text, color, table.fontFace, table.charSet);
    text.SetText(reference.text);
    // The anchor lies 3 units left of the right edge of column "A" or "B"; m_dHeight plays no part
    // in the line step, which is pitch alone.
    text.m_ptOrigin.x = at.x + (reference.aContact ? 1.0 : 2.0) * table.columnWidth - 3;
    text.m_ptOrigin.y = at.y - (table.headHeight + 35 + line * pitch + 5);
    text.m_nPosiH = 2;
    text.m_dHeight = height;
    if (draw)
        draw(dc, text);
    return 1;
}
