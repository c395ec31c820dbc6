// Clipboard text of the grids, Cut, Copy, Delete and Paste, and dragging
// cells out of a grid.
#include "controls/GridCtrlBase.h"

#include "controls/GridUndo.h"

#include "platform/core/CodePage.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleDataObject.h"
#include "platform/win/OleDataSource.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

bool NeedsQuotes(const CString& text)
{
    return text.FindOneOf(L"\t\r\n\"") >= 0;
}

// A text as one field of a line: spreadsheets read it back whole.
CString QuotedField(const CString& text)
{
    CString inner = text;
    inner.Replace(L"\"", L"\"\"");
    return L"\"" + inner + L"\"";
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x3000;
}

}  // namespace

// ---- text ----

CString CGridCtrlBase::MakeClipboardText(const CCellRange& range) const
{
    CString text;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        if (row > range.GetMinRow())
            text += L'\n';
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            if (col > range.GetMinCol())
                text += L'\t';
            if (!(GetItemState(row, col) & GVIS_SELECTED))
                continue;
            const CString cell = GetItemText(row, col);
            // One blank marks a selected empty cell, so that the line keeps its fields.
            if (cell.IsEmpty())
                text += L' ';
            else
                text += NeedsQuotes(cell) ? QuotedField(cell) : cell;
        }
    }
    return text;
}

// Lines end at LF, fields at TAB; an empty field stays a field. A field
// that opens with a double quote runs to its closing quote (two quotes
// inside stand for one) and keeps its text as it is; other fields lose
// their surrounding blanks.
void CGridCtrlBase::SplitClipboardText(const CString& text, std::vector<std::vector<CString>>& lines) const
{
    lines.clear();
    const int n = text.GetLength();
    int i = 0;
    std::vector<CString> fields;
    while (i <= n) {
        if (i == n && fields.empty())
            break;  // nothing after the last line end
        CString field;
        bool quoted = false;
        if (i < n && text[i] == L'"') {
            CString inner;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text[j] == L'"') {
                    if (j + 1 < n && text[j + 1] == L'"') {
                        inner += L'"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                inner += text[j++];
            }
            if (closed) {
                quoted = true;
                field = inner;
                // Blanks after the closing quote belong to nobody; anything else is kept.
                while (j < n && text[j] != L'\t' && text[j] != L'\n') {
                    if (!IsBlank(text[j]))
                        field += text[j];
                    ++j;
                }
                i = j;
            }
        }
        if (!quoted) {
            int j = i;
            while (j < n && text[j] != L'\t' && text[j] != L'\n')
                ++j;
            field = text.Mid(i, j - i);
            field.Trim();
            i = j;
        }
        fields.push_back(field);
        if (i < n && text[i] == L'\t') {
            ++i;
            continue;
        }
        lines.push_back(fields);
        fields.clear();
        ++i;  // past the LF, or past the end
    }
}

// ---- clearing, copying, pasting ----

void CGridCtrlBase::ClearSelectedText()
{
    if (!m_bEditable)
        return;
    // Row by row, left to right: the owner hears of the cells in reading order.
    std::map<std::pair<int, int>, CGridCell*> cells;
    for (const CCellID& cell : SelectedCells(false)) {
        CGridCell* pCell = GetCell(cell.row, cell.col);
        if (pCell != nullptr && IsCellEditable(cell.row, cell.col))
            cells[{cell.row, cell.col}] = pCell;
    }
    if (!cells.empty()) {
        int first = m_nRows;
        int last = -1;
        for (const auto& [at, pCell] : cells) {
            first = std::min(first, at.first);
            last = std::max(last, at.first);
        }
        RecordRowsUndo(first, last, GRIDUNDO_TEXT);
        for (const auto& [at, pCell] : cells) {
            NotifyOwner(at.first, at.second, GVN_BEGINLABELEDIT);
            EmptyCell(pCell, at.first, at.second);
            SetModified(TRUE, at.first, at.second);
            NotifyOwner(at.first, at.second, GVN_ENDLABELEDIT);
        }
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

COleDataSource* CGridCtrlBase::CopySelection()
{
    const CCellRange range = GetSelectedCellRange();
    if (!IsValid(range))
        return nullptr;
    std::u16string units = WideToUtf16(std::wstring_view(MakeClipboardText(range).GetString()));
    units.push_back(0);
    const SIZE_T bytes = units.size() * sizeof(char16_t);
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, bytes);
    if (hMem == nullptr)
        return nullptr;
    void* p = ::GlobalLock(hMem);
    if (p == nullptr) {
        ::GlobalFree(hMem);
        return nullptr;
    }
    std::memcpy(p, units.data(), bytes);
    ::GlobalUnlock(hMem);
    auto* pSource = new COleDataSource;
    pSource->CacheGlobalData(CF_UNICODETEXT, hMem);
    return pSource;
}

BOOL CGridCtrlBase::PasteTextAt(CCellID cell, COleDataObject* pDataObject)
{
    if (!IsValid(cell) || !IsCellEditable(cell) || pDataObject == nullptr ||
        !pDataObject->IsDataAvailable(CF_UNICODETEXT))
        return FALSE;
    HGLOBAL hMem = pDataObject->GetGlobalData(CF_UNICODETEXT);
    if (hMem == nullptr)
        return FALSE;
    CString text;
    {
        const auto* p = static_cast<const char16_t*>(::GlobalLock(hMem));
        if (p == nullptr) {
            ::GlobalFree(hMem);
            return FALSE;
        }
        // Up to the first NUL, and never past the block.
        const size_t units = ::GlobalSize(hMem) / sizeof(char16_t);
        size_t length = 0;
        while (length < units && p[length] != 0)
            ++length;
        text = CString(Utf16ToWide(std::u16string_view(p, length)).c_str());
        ::GlobalUnlock(hMem);
        ::GlobalFree(hMem);
    }
    if (text.IsEmpty())
        return FALSE;

    PrepareForPaste(cell.row, cell.col, text);
    std::vector<std::vector<CString>> lines;
    SplitClipboardText(text, lines);
    auto* pUndo = new CGridUndo(GRIDUNDO_TEXT);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int row = cell.row + static_cast<int>(i);
        if (row >= m_nRows)
            break;  // the grid does not grow here
        AddRowsToUndo(pUndo, row, row, GRIDUNDO_TEXT);
        for (size_t j = 0; j < lines[i].size(); ++j) {
            const int col = cell.col + static_cast<int>(j);
            // Read-only cells keep their text, as Clear, Cut and Delete leave them.
            if (col >= m_nCols || !IsCellEditable(row, col) || !AcceptsPastedText(row, col, lines[i][j]))
                continue;
            NotifyOwner(row, col, GVN_BEGINLABELEDIT);
            SetItemText(row, col, lines[i][j]);
            SetModified(TRUE, row, col);
            NotifyOwner(row, col, GVN_ENDLABELEDIT);
            SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
        }
    }
    if (pUndo->m_listData.IsEmpty())
        delete pUndo;
    else
        PushUndo(pUndo);
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return TRUE;
}

// ---- commands ----

void CGridCtrlBase::OnEditCopy()
{
    if (COleDataSource* pSource = CopySelection())
        pSource->SetClipboard();  // the clipboard owns it from here
}

void CGridCtrlBase::OnEditCut()
{
    if (!m_bEditable)
        return;
    COleDataSource* pSource = CopySelection();
    if (pSource == nullptr)
        return;
    pSource->SetClipboard();
    ClearSelectedText();
    if (IsValid(m_idCurrentCell)) {
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                     GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED | GVIS_SELECTED);
        RedrawCell(m_idCurrentCell);
    }
}

void CGridCtrlBase::OnEditDelete()
{
    if (!m_bEditable)
        return;
    ClearSelectedText();
    if (IsValid(m_idCurrentCell)) {
        SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                     GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED | GVIS_SELECTED);
        RedrawCell(m_idCurrentCell);
    }
}

void CGridCtrlBase::OnEditPaste()
{
    if (!m_bEditable)
        return;
    CCellID cell = m_idCurrentCell;
    if (!IsValid(cell))
        cell = GetTopLeftScrolledCell();
    if (!IsValid(cell))
        return;
    COleDataObject data;
    if (data.AttachClipboard())
        PasteTextAt(cell, &data);
}

void CGridCtrlBase::OnControlKey(UINT nChar)
{
    switch (nChar) {
    case 'C':
        OnEditCopy();
        break;
    case 'V':
        OnEditPaste();
        break;
    case 'X':
        OnEditCut();
        break;
    default:
        break;
    }
}

void CGridCtrlBase::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsValid(GetSelectedCellRange()));
}

void CGridCtrlBase::OnUpdateEditCutOrDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEditable && IsValid(GetSelectedCellRange()));
}

void CGridCtrlBase::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsValid(m_idCurrentCell) && IsCellEditable(m_idCurrentCell) &&
                   ::IsClipboardFormatAvailable(CF_TEXT));
}

// ---- dragging out ----

void CGridCtrlBase::OnBeginDrag()
{
    if (!m_bAllowDragAndDrop)
        return;
    std::unique_ptr<COleDataSource> pSource(CopySelection());
    if (!pSource)
        return;
    const CCellRange range = GetSelectedCellRange();
    NotifyOwner(range.GetMinRow(), range.GetMinCol(), GVN_BEGINDRAG);
    m_nMouseMode = MOUSE_DRAGGING;
    const DROPEFFECT effect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // Cells a drop onto this grid has just written are no longer selected
    // and keep their new texts.
    if (effect == DROPEFFECT_MOVE)
        ClearSelectedText();
    // The drag loop has let the mouse go.
    if (m_nMouseMode == MOUSE_DRAGGING)
        m_nMouseMode = MOUSE_NOTHING;
}
