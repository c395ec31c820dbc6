// The grid's own undo history: a list of entries with a current position.
// Undo applies the current entry and stores its inverse in its place, so
// that Redo can apply that inverse again.
#include "controls/GridCtrlBase.h"

#include "controls/GridData.h"
#include "controls/GridUndo.h"

// Saves row texts in undo entries and replays them on the grid. m_posUndo marks the entry that
// Undo applies next; the entries behind it are those Redo can apply, and null means there is
// nothing left to undo. PushUndo adds an entry after the current one, while Undo and Redo build
// the inverse from the grid as it stands, apply the entry and put the inverse in its place. The
// list owns its entries, so they are deleted when replaced or removed.
void CGridCtrlBase::AddRowTexts(CGridUndo* pUndo, int nRow)
{
    auto* pData = new CGridData(nRow);
    for (int col = m_nFixedCols; col < m_nCols; ++col)
        pData->m_pList->AddTail(GetItemText(nRow, col));
    pUndo->AddRow(pData);
}

CGridUndo* CGridCtrlBase::SnapshotRows(int nFirst, int nLast, int nKind)
{
    auto* pUndo = new CGridUndo(nKind);
    for (int row = nFirst; row <= nLast; ++row)
        AddRowTexts(pUndo, row);
    return pUndo;
}

// Lets a caller collect several row ranges in one entry. nKind counts only when pUndo is null and
// a new entry is made; the caller must keep the returned pointer.
CGridUndo* CGridCtrlBase::AddRowsToUndo(CGridUndo* pUndo, int nFirst, int nLast, int nKind)
{
    if (pUndo == nullptr)
        pUndo = new CGridUndo(nKind);
    for (int row = nFirst; row <= nLast; ++row)
        AddRowTexts(pUndo, row);
    return pUndo;
}

BOOL CGridCtrlBase::RecordRowsUndo(int nFirst, int nLast, int nKind)
{
    CGridUndo* pUndo = SnapshotRows(nFirst, nLast, nKind);
    if (pUndo == nullptr)
        return FALSE;
    PushUndo(pUndo);
    return TRUE;
}

void CGridCtrlBase::DeleteUndoFrom(POSITION pos)
{
    while (pos != nullptr) {
        // GetNext moves pos on before RemoveAt frees the node, so the walk does not use a removed
        // position.
        const POSITION cur = pos;
        delete static_cast<CGridUndo*>(m_UndoList.GetNext(pos));
        m_UndoList.RemoveAt(cur);
    }
}

void CGridCtrlBase::PushUndo(CGridUndo* pUndo)
{
    if (pUndo == nullptr)
        return;
    // A new change makes the undone entries behind the current one useless, so they are deleted. A
    // null position with a filled list means that everything was undone, and then the whole list
    // goes.
    if (m_posUndo != nullptr) {
        POSITION next = m_posUndo;
        m_UndoList.GetNext(next);
        if (next != nullptr)
            DeleteUndoFrom(next);
    } else if (!m_UndoList.IsEmpty()) {
        DeleteUndoFrom(m_UndoList.GetHeadPosition());
    }
    m_UndoList.AddTail(pUndo);
    m_posUndo = m_UndoList.GetTailPosition();
    CWnd* pOwner = GetOwnerWnd();
    if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
        pOwner->SendMessage(WM_COMMAND, GRID_UNDO_PUSHED, 0);
}

void CGridCtrlBase::ClearUndo()
{
    DeleteUndoFrom(m_UndoList.GetHeadPosition());
    m_posUndo = nullptr;
}

const CGridUndo* CGridCtrlBase::GetUndoAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_UndoList.GetCount()))
        return nullptr;
    return static_cast<const CGridUndo*>(m_UndoList.GetAt(m_UndoList.FindIndex(index)));
}

// -1 means that no entry is left to undo, even though the list may still hold entries for Redo.
int CGridCtrlBase::GetUndoIndex() const
{
    int index = 0;
    for (POSITION pos = m_UndoList.GetHeadPosition(); pos != nullptr; ++index) {
        if (pos == m_posUndo)
            return index;
        m_UndoList.GetNext(pos);
    }
    return -1;
}

BOOL CGridCtrlBase::CanRedo() const
{
    return !m_UndoList.IsEmpty() && m_posUndo != m_UndoList.GetTailPosition();
}

// Must run before pUndo is applied, because it reads the present texts from the grid. Undoing an
// insertion of rows 4 and 5 saves both rows in a GRIDUNDO_DELETED entry, so that Redo's
// counterpart can bring them back; the inverse of a deletion needs just the row range.
CGridUndo* CGridCtrlBase::MakeInverseUndo(CGridUndo* pUndo, int nInverseKind)
{
    auto* pInverse = new CGridUndo(nInverseKind);
    if (pUndo->m_nKind != GRIDUNDO_TEXT) {
        pInverse->m_nFirstRow = pUndo->m_nFirstRow;
        pInverse->m_nRowCount = pUndo->m_nRowCount;
        if (nInverseKind == GRIDUNDO_DELETED)
            for (int i = 0; i < pUndo->m_nRowCount; ++i)
                AddRowTexts(pInverse, pUndo->m_nFirstRow + i);
    } else {
        POSITION pos = pUndo->m_listData.GetHeadPosition();
        while (pos != nullptr) {
            const auto* pData = static_cast<const CGridData*>(pUndo->m_listData.GetNext(pos));
            AddRowTexts(pInverse, pData->m_nRow);
        }
    }
    return pInverse;
}

// Writes the saved texts from the first column after the fixed ones, the same start AddRowTexts
// uses. OnRowRestored is called for Undo but not for Redo.
void CGridCtrlBase::RestoreRow(const CGridData* pData, BOOL bUndo)
{
    if (pData->m_pList != nullptr) {
        int col = m_nFixedCols;
        POSITION pos = pData->m_pList->GetHeadPosition();
        while (pos != nullptr)
            SetItemText(pData->m_nRow, col++, pData->m_pList->GetNext(pos));
    }
    RedrawRow(pData->m_nRow);
    if (bUndo)
        OnRowRestored(pData->m_nRow);
}

// Applies an entry on the grid and returns whether the rows changed.
BOOL CGridCtrlBase::ApplyUndoEntry(CGridUndo* pUndo, BOOL bUndo)
{
    BOOL bStructure = FALSE;
    if (pUndo->m_nKind == GRIDUNDO_DELETED) {
        for (int i = 0; i < pUndo->m_nRowCount; ++i)
            InsertRow(L"1", pUndo->m_nFirstRow + i);
        bStructure = TRUE;
    }
    // The texts follow the insertion because RestoreRow finds its row by the saved index, and they
    // replace what InsertRow left in those columns.
    if (pUndo->m_nKind == GRIDUNDO_DELETED || pUndo->m_nKind == GRIDUNDO_TEXT) {
        POSITION pos = pUndo->m_listData.GetHeadPosition();
        while (pos != nullptr)
            RestoreRow(static_cast<const CGridData*>(pUndo->m_listData.GetNext(pos)), bUndo);
    } else if (pUndo->m_nKind == GRIDUNDO_INSERTED) {
        for (int row = pUndo->m_nFirstRow + pUndo->m_nRowCount - 1; row >= pUndo->m_nFirstRow; --row)
            DeleteRow(row);
        bStructure = TRUE;
    }
    if (bStructure) {
        // Rows below the change have moved and inserted ones carry the placeholder "1", so the
        // numbers in column 0 are written again.
        RenumberRows();
        if (GetSafeHwnd() != nullptr)
            Invalidate();
    }
    return bStructure;
}

static int InverseKind(int kind)
{
    switch (kind) {
    case GRIDUNDO_INSERTED:
        return GRIDUNDO_DELETED;
    case GRIDUNDO_DELETED:
        return GRIDUNDO_INSERTED;
    default:
        return GRIDUNDO_TEXT;
    }
}

BOOL CGridCtrlBase::Undo()
{
    if (m_posUndo == nullptr)
        return FALSE;
    auto* pUndo = static_cast<CGridUndo*>(m_UndoList.GetAt(m_posUndo));
    CGridUndo* pInverse = MakeInverseUndo(pUndo, InverseKind(pUndo->m_nKind));
    ApplyUndoEntry(pUndo, TRUE);
    delete pUndo;
    // The inverse takes the same place in the list, which Redo will reach again. GetPrev then
    // steps back and leaves m_posUndo null after the first entry.
    m_UndoList.SetAt(m_posUndo, pInverse);
    m_UndoList.GetPrev(m_posUndo);
    OnUndoApplied();
    return TRUE;
}

BOOL CGridCtrlBase::Redo()
{
    if (m_UndoList.IsEmpty() || m_posUndo == m_UndoList.GetTailPosition())
        return FALSE;
    // Steps forward before applying, from null to the head. m_posUndo then stays on this entry,
    // whose inverse is what the next Undo applies.
    if (m_posUndo == nullptr)
        m_posUndo = m_UndoList.GetHeadPosition();
    else
        m_UndoList.GetNext(m_posUndo);
    auto* pUndo = static_cast<CGridUndo*>(m_UndoList.GetAt(m_posUndo));
    CGridUndo* pInverse = MakeInverseUndo(pUndo, InverseKind(pUndo->m_nKind));
    ApplyUndoEntry(pUndo, FALSE);
    delete pUndo;
    m_UndoList.SetAt(m_posUndo, pInverse);
    return TRUE;
}
