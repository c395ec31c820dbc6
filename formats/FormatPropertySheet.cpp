/*
 * Edits a format's name and paper on a one-page property sheet and hands the values back only
 * after OK. KvEditFormatProperties fills the page's members before the sheet runs, data exchange
 * carries them to the controls and back, and the members are read again afterwards.
 */
#include "formats/FormatPropertySheet.h"

#include "controls/DialogItems.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "view/ViewDialogHost.h"

namespace {
constexpr UINT IDD_FORMAT_PROPERTY = 286;
constexpr int IDC_FORMAT_NAME = 1144;
constexpr int IDC_PAPER = 1042;
constexpr int kFormatNameLength = 40;
}  // namespace

CFormatPropertyMain::CFormatPropertyMain() : CPropertyPage(IDD_FORMAT_PROPERTY) {}

void CFormatPropertyMain::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FORMAT_NAME, m_strFormatName);
    DDV_MaxChars(pDX, m_strFormatName, kFormatNameLength);
    DDX_CBIndex(pDX, IDC_PAPER, m_nPaper);
}

BOOL CFormatPropertyMain::OnInitDialog()
{
    // The combo is filled first because the base class runs the data exchange that selects the
    // paper by index, and an empty combo has nothing to select.
    KvFillComboWithStrings(this, IDC_PAPER, IDS_FORMAT_PAPER_ITEMS, 7);
    return CPropertyPage::OnInitDialog();
}

CFormatPropertySheet::CFormatPropertySheet(UINT captionId, CWnd* parent, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage)
{
    AddPage(&m_main);
}

CFormatPropertySheet::CFormatPropertySheet(const wchar_t* caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage)
{
    AddPage(&m_main);
}

BOOL KvEditFormatProperties(UINT captionId, KvFormatProperties& properties)
{
    CFormatPropertySheet sheet(captionId);
    sheet.m_main.m_strFormatName = properties.name;
    sheet.m_main.m_nPaper = static_cast<short>(properties.paperCode);
    if (sheet.DoModal() != IDOK)
        return FALSE;
    properties.name = sheet.m_main.m_strFormatName;
    // A negative index means no paper was selected; the stored code then stays.
    if (sheet.m_main.m_nPaper >= 0)
        properties.paperCode = static_cast<WORD>(sheet.m_main.m_nPaper);
    return TRUE;
}
