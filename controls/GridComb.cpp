#include "controls/GridComb.h"

#include "controls/GridCtrlBase.h"
#include "platform/win/WinApi.h"
#include "resources/ids/controls.h"

namespace {
constexpr UINT IDS_YES = 25222;
constexpr UINT IDS_NO = 25223;
constexpr UINT IDS_NUMBER = 25224;
constexpr UINT IDS_ALPHABET = 25225;
}  // namespace

BEGIN_MESSAGE_MAP(CGridComb, CComboBox)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CGridComb::CGridComb(BOOL bTextOrigin) : m_bTextOrigin(bTextOrigin)
{
    m_strNumber.LoadString(IDS_NUMBER);
    m_strAlphabet.LoadString(IDS_ALPHABET);
    m_strNo.LoadString(IDS_NO);
    m_strYes.LoadString(IDS_YES);
    for (int i = 0; i < 9; ++i)
        m_strOrigins[i].LoadString(IDS_TEXT_ORIGIN_LB + static_cast<UINT>(i));
}

CGridComb::~CGridComb() = default;

void CGridComb::Open(int nCol, const CString& text)
{
    m_bActive = TRUE;
    ResetContent();
    int selected = 0;
    if (m_bTextOrigin) {
        for (int i = 0; i < 9; ++i) {
            AddString(m_strOrigins[i]);
            if (m_strOrigins[i] == text)
                selected = i;
        }
    } else if (nCol == 4) {
        AddString(m_strNumber);
        AddString(m_strAlphabet);
        if (text == m_strAlphabet)
            selected = 1;
    } else {
        AddString(m_strNo);
        AddString(m_strYes);
        if (text == m_strYes)
            selected = 1;
    }
    SetCurSel(selected);
    // Ten cell heights leave the dropped list its room.
    SetWindowPos(nullptr, m_rcCell.left, m_rcCell.top, m_rcCell.Width(), m_rcCell.Height() * 10,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    SetFocus();
}

void CGridComb::Commit()
{
    int index = GetCurSel();
    if (index < 0)
        index = 0;
    CString text;
    if (index < GetCount())
        GetLBText(index, text);
    m_bActive = FALSE;
    ShowWindow(SW_HIDE);
    // The choice is a change like any typed one: it can be undone and
    // marks the cell modified.
    // The edit began with the grid's begin notice; its owner hears of the
    // end as it does for a typed cell.
    if (auto* grid = dynamic_cast<CGridCtrlBase*>(GetParent())) {
        grid->OnEndEditCell(m_nRow, m_nCol, text);
        grid->InvalidateCell(CCellID(m_nRow, m_nCol));
        grid->NotifyOwner(m_nRow, m_nCol, GVN_ENDLABELEDIT);
    }
}

void CGridComb::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    if (m_bActive)
        Commit();
}
