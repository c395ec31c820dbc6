// The first grid as a drop target: the cell under the pointer shows the
// drop highlight, and a drop pastes the text with that cell as its corner.
#include "controls/GridCtrl.h"

#include "platform/win/OleDataObject.h"

namespace {
// Follows an OLE text drag across the grid and turns the drop into a paste. OnDragEnter and
// OnDragOver find the cell under the pointer, set GVIS_DROPHILITED on it and answer copy with Ctrl
// held, move without. The target travels between the calls in m_cellLastDragOver: OnDrop ignores
// its own effect and point and pastes at that cell, so a drag call has to set it first.
DROPEFFECT EffectForKeys(DWORD dwKeyState)
{
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
}  // namespace

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || pDataObject == nullptr || !pDataObject->IsDataAvailable(CF_UNICODETEXT))
        return DROPEFFECT_NONE;
    m_cellLastDragOver = GetCellFromPoint(point, FALSE);
    if (!IsValid(m_cellLastDragOver) || !IsCellEditable(m_cellLastDragOver))
        return DROPEFFECT_NONE;
    SetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col,
                 GetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col) | GVIS_DROPHILITED);
    RedrawCell(m_cellLastDragOver);
    return EffectForKeys(dwKeyState);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || !IsEditable() || pDataObject == nullptr ||
        !pDataObject->IsDataAvailable(CF_UNICODETEXT))
        return DROPEFFECT_NONE;
    const CCellID cell = GetCellFromPoint(point, FALSE);
    if (!IsValid(cell)) {
        // OnDragLeave reads the old cell to take its highlight off, so the reset to (-1, -1) has
        // to come after it.
        OnDragLeave();
        m_cellLastDragOver = CCellID(-1, -1);
        return DROPEFFECT_NONE;
    }
    if (!IsCellEditable(cell))
        return DROPEFFECT_NONE;
    // States and painting are touched when the cell changes, not at each move within one cell.
    if (cell != m_cellLastDragOver) {
        if (IsValid(m_cellLastDragOver)) {
            SetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col,
                         GetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col) & ~GVIS_DROPHILITED);
            RedrawCell(m_cellLastDragOver);
        }
        m_cellLastDragOver = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
        RedrawCell(cell);
    }
    return EffectForKeys(dwKeyState);
}

void CGridCtrl::OnDragLeave()
{
    if (!IsValid(m_cellLastDragOver))
        return;
    SetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col,
                 GetItemState(m_cellLastDragOver.row, m_cellLastDragOver.col) & ~GVIS_DROPHILITED);
    RedrawCell(m_cellLastDragOver);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    if (!m_bAllowDragAndDrop || !IsValid(m_cellLastDragOver) || !IsCellEditable(m_cellLastDragOver))
        return FALSE;
    m_nMouseMode = MOUSE_NOTHING;
    // Clears the highlight but leaves m_cellLastDragOver set, which the paste below still reads.
    OnDragLeave();
    return PasteTextAt(m_cellLastDragOver, pDataObject);
}
