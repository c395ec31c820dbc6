/*
 * Shows the nine text origins as pictures and turns the chosen item into a pair of codes and back.
 * The item index carries everything: it selects the picture in DrawItem and is converted by
 * OriginToIndex and IndexToOrigin, which must stay exact inverses. Initialize has to run once the
 * combo's window exists, since it fills the list.
 */
#include "controls/TextOrgComboBox.h"

#include "controls/ValueComboItems.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

IMPLEMENT_DYNAMIC(CTextOrgComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CTextOrgComboBox, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

namespace {
// Horizontal code of each column: left, centre, right.
constexpr WORD kColumnCode[3] = {1, 0, 2};
}  // namespace

void CTextOrgComboBox::Initialize()
{
    m_images.DeleteImageList();
    m_images.Create(kBitmap, 32, 1, RGB(0, 255, 0));
    // The strings only make nine items exist; DrawItem goes by itemID and does not read them.
    for (int i = 0; i < 9; ++i)
        AddString(L"1");
    SetCurSel(OriginToIndex(CEntity::GetCurrentTextPosiH(), CEntity::GetCurrentTextPosiV()));
    // Index -1 sets the height of the closed selection field.
    SetItemHeight(-1, static_cast<UINT>(kvcombo::Scaled(14)));
}

BOOL CTextOrgComboBox::GetOrigin(WORD& nPosiH, WORD& nPosiV) const
{
    const int index = GetCurSel();
    if (index < 0)
        return FALSE;
    IndexToOrigin(index, nPosiH, nPosiV);
    return TRUE;
}

void CTextOrgComboBox::SetOrigin(WORD nPosiH, WORD nPosiV) { SetCurSel(OriginToIndex(nPosiH, nPosiV)); }

int CTextOrgComboBox::OriginToIndex(int nPosiH, int nPosiV)
{
    if (nPosiH < 0 || nPosiH > 2 || nPosiV < 0 || nPosiV > 2)
        return 0;
    // Left and top, codes 1 and 0, give row 2 and column 0, hence index 6; IndexToOrigin leads 6
    // back to 1 and 0.
    const int row = 2 - nPosiV;
    const int column = nPosiH == 1 ? 0 : nPosiH == 0 ? 1 : 2;
    return 3 * row + column;
}

void CTextOrgComboBox::IndexToOrigin(int index, WORD& nPosiH, WORD& nPosiV)
{
    if (index < 0 || index > 8)
        return;
    nPosiH = kColumnCode[index % 3];
    nPosiV = static_cast<WORD>(2 - index / 3);
}

void CTextOrgComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = static_cast<UINT>(kvcombo::Scaled(14)); }

void CTextOrgComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* pDC = kvcombo::ItemDevice(*dis);
    if (pDC == nullptr)
        return;
    const int saved = pDC->SaveDC();
    UINT style = ILD_TRANSPARENT;
    if (!kvcombo::FillPictureItem(pDC, *dis) && (dis->itemState & ODS_DISABLED) != 0)
        style |= ILD_MASK;
    const int height = dis->rcItem.bottom - dis->rcItem.top;
    m_images.Draw(pDC, static_cast<int>(dis->itemID), CPoint(dis->rcItem.left, dis->rcItem.top + (height - 13) / 2),
                  style);
    pDC->RestoreDC(saved);
}

BOOL CTextOrgComboBox::OnSelChange()
{
    // FALSE below lets the parent receive the selection notice too.
    kvcombo::PostValueChange(m_nDialog, kCommand);
    return FALSE;
}
