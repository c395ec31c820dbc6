/*
 * Shows the part classes and the parts of the current class, and hands back the chosen part's
 * spec, rating and maker. The current class lives in the program settings, not in the dialog:
 * LoadParts reads it there to fill m_PartsList, and FillParts then copies that list into the
 * control. Choosing a class stores it first and then runs the same two steps. The result is read
 * from the control's rows when OK is accepted.
 */
#include "devices/pins/PartsListDlg.h"

#include "common/AppShell.h"
#include "devices/pins/PinTexts.h"
#include "settings/ProgramSettings.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

BEGIN_MESSAGE_MAP(CPartsListDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, CPartsListDlg::IDC_CLASSES, OnClassDoubleClick)
    ON_NOTIFY(NM_DBLCLK, CPartsListDlg::IDC_PARTS, OnPartDoubleClick)
END_MESSAGE_MAP()

CPartsListDlg::CPartsListDlg(CWnd* parent) : CDialog(IDD, parent) {}

CPartsListDlg::~CPartsListDlg()
{
    DeleteCatalogueList(m_IndexList);
    DeleteCatalogueList(m_PartsList);
}

void CPartsListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CLASSES, m_Classes);
    DDX_Control(pDX, IDC_PARTS, m_Parts);
}

BOOL CPartsListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    for (CListCtrlEx* list : {&m_Classes, &m_Parts}) {
        list->SetHighlightType(1);
        list->EnableSort(TRUE);
    }
    m_Classes.AddColumn(PinString(24536), 0, 0, mask, LVCFMT_LEFT, 102);
    m_Classes.AddColumn(PinString(24537), 1, 1, mask, LVCFMT_LEFT, 204);
    m_Parts.AddColumn(PinString(24531), 0, 0, mask, LVCFMT_LEFT, 195);
    m_Parts.AddColumn(PinString(24532), 1, 1, mask, LVCFMT_LEFT, 115);
    m_Parts.AddColumn(PinString(24533), 2, 2, mask, LVCFMT_LEFT, 94);

    // Needs just the class in the settings, so the parts are loaded even if that class gets no row
    // in the class list.
    LoadParts();
    FillParts();
    const CString current = TheProgramSettings().pin.class_;
    BuildClassificationList(KvAppShell().GetPartsClassFolder(), m_IndexList);
    int row = 0;
    for (POSITION pos = m_IndexList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CIndexTable*>(m_IndexList.GetNext(pos));
        // A skipped entry does not advance row, so the rows have no gaps and can differ from
        // positions in m_IndexList.
        if (entry->m_strCode.IsEmpty())
            continue;
        m_Classes.InsertItem(row, entry->m_strCode);
        m_Classes.SetItemText(row, 1, entry->m_strName);
        if (entry->m_strCode == current) {
            SetDlgItemText(IDC_CLASS_NAME, entry->m_strName);
            m_Classes.SelectItem(row);
        }
        ++row;
    }
    return TRUE;
}

void CPartsListDlg::LoadParts()
{
    // The previous class's parts are freed first, so the list holds one class at a time.
    DeleteCatalogueList(m_PartsList);
    LoadCatalogueParts(KvAppShell().GetPartsClassFolder(), TheProgramSettings().pin.class_, m_PartsList);
}

void CPartsListDlg::FillParts()
{
    m_Parts.DeleteAllItems();
    int row = 0;
    for (POSITION pos = m_PartsList.GetHeadPosition(); pos;) {
        const auto* part = static_cast<const CPartsTable*>(m_PartsList.GetNext(pos));
        if (part->m_strSpec.IsEmpty())
            continue;
        m_Parts.InsertItem(row, part->m_strSpec);
        m_Parts.SetItemText(row, 1, part->m_strRating);
        m_Parts.SetItemText(row, 2, part->m_strMaker);
        ++row;
    }
}

void CPartsListDlg::ChooseClass(int row)
{
    if (row < 0 || row >= m_Classes.GetItemCount())
        return;
    // Has to be stored before LoadParts, which takes the class from the settings. The change holds
    // whether or not a part is then accepted.
    TheProgramSettings().pin.class_ = m_Classes.GetItemText(row, 0);
    LoadParts();
    FillParts();
    SetDlgItemText(IDC_CLASS_NAME, m_Classes.GetItemText(row, 1));
}

void CPartsListDlg::ChoosePart(int row)
{
    // OnOK takes the control's selected row, so an earlier selection has to go first.
    m_Parts.UnselectItemAll();
    m_Parts.SelectItem(row);
    OnOK();
}

void CPartsListDlg::OnClassDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    ChooseClass(m_Classes.GetSelectedItem());
}

void CPartsListDlg::OnPartDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnOK();
}

void CPartsListDlg::OnOK()
{
    const int row = m_Parts.GetSelectedItem();
    // With no part selected the dialog stays open and the result strings keep their values.
    if (row < 0)
        return;
    // Read from the control, not from m_PartsList: blank specs are skipped and sorting is enabled,
    // so a row number is no index into that list.
    m_strSpec = m_Parts.GetItemText(row, 0);
    m_strRating = m_Parts.GetItemText(row, 1);
    m_strMaker = m_Parts.GetItemText(row, 2);
    CDialog::OnOK();
}
