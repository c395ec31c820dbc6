/*
 * Runs the page property sheet on a private copy of the page record and hands the copy back only
 * after OK. The pages reach that copy and the drawing header by sending messages to the sheet, and
 * ask it the same way to switch the Circuit tab. That tab is blocked in one of two ways, chosen
 * once at opening: by the subclassed tab strip, or by a changed caption plus a jump back when it
 * is selected. The page last open is kept in a global for the next sheet, and the window placement
 * is saved under its own section.
 */
#include "formats/PagePropertySheet.h"

#include "common/WindowPlace.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"

#include <iterator>

namespace {

constexpr UINT PS_kDisabledSuffix = 28253;  // " - Disabled"
constexpr const wchar_t* PS_kSection = L"PAGE_PROPERTY";
// Posted to itself once the class library has placed the new sheet, so the
// remembered placement is the last word.
constexpr UINT PS_kRestorePlacement = WM_APP + 0x149;
// Help topics of the pages, in tab order.
constexpr DWORD PS_kHelpTopics[7] = {33210, 33211, 33600, 33212, 33213, 33214, 33215};

int g_rememberedPage = 0;

CFormatsPageSheetLink g_formatsSheetLink;

}  // namespace

BEGIN_MESSAGE_MAP(CPagePropertySheet, CResizableSheet)
    ON_MESSAGE(PPS_GET_PAGE_INFO, OnGetPageInfo)
    ON_MESSAGE(PPS_GET_HEADER, OnGetHeader)
    ON_MESSAGE(PPS_ENABLE_CIRCUIT_TAB, OnEnableCircuit)
    ON_MESSAGE(PS_kRestorePlacement, OnRestorePlacement)
    ON_WM_DESTROY()
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPagePropertySheet::CPagePropertySheet(UINT captionId, const CPageInfo& info, ZbnHeaderED* header, CWnd* parent,
                                       UINT firstPage)
    : CResizableSheet(captionId, parent, firstPage), m_PageInfo(info), m_pHeader(header)
{
    // The property sheet header is read when the window is created, so the flags have to be set
    // before DoModal.
    m_psh.dwFlags |= PSH_HASHELP | PSH_NOAPPLYNOW;
    // The order of these calls fixes the tab indexes: Circuit comes seventh and so has index 6,
    // which is kCircuitTabIndex.
    AddPage(&m_Type);
    AddPage(&m_Info);
    AddPage(&m_Sd);
    AddPage(&m_Paper);
    AddPage(&m_Config);
    AddPage(&m_Date);
    AddPage(&m_Circuit);
}

CPagePropertySheet::~CPagePropertySheet() = default;

int CPagePropertySheet::GetRememberedPage() { return g_rememberedPage; }
void CPagePropertySheet::SetRememberedPage(int index) { g_rememberedPage = index; }

BOOL CPagePropertySheet::OnInitDialog()
{
    const BOOL result = CResizableSheet::OnInitDialog();
    const BOOL circuit = m_PageInfo.pageKind < kFirstNonCircuitPageType ? TRUE : FALSE;
    // With two or more monitors, or when the subclassing fails, m_bTabEx stays false and the
    // caption method takes over.
    if (::GetSystemMetrics(SM_CMONITORS) < 2)
        m_bTabEx = m_tabEx.SubclassSheetTabs(this) != FALSE;
    EnableCircuitTab(circuit);
    // The remembered index may come from a sheet whose page had a circuit, or from
    // SetRememberedPage with any number, so it is checked against this sheet and falls back to the
    // first page.
    int page = g_rememberedPage;
    if (page < 0 || page >= GetPageCount() || (page == kCircuitTabIndex && !circuit))
        page = 0;
    if (page != GetActiveIndex())
        SetActivePage(page);
    m_nPreviousPage = GetActiveIndex();
    PostMessage(PS_kRestorePlacement, 0, 0);
    return result;
}

BOOL CPagePropertySheet::IsCircuitTabEnabled() const
{
    if (m_bTabEx)
        return m_tabEx.IsTabEnabled(kCircuitTabIndex);
    return m_disabledTabs.count(kCircuitTabIndex) == 0 ? TRUE : FALSE;
}

void CPagePropertySheet::EnableCircuitTab(BOOL enable)
{
    if (m_bTabEx) {
        m_tabEx.EnableTab(kCircuitTabIndex, enable);
        m_tabEx.Invalidate(TRUE);
        return;
    }
    CTabCtrl* tabs = GetTabControl();
    const bool disabled = m_disabledTabs.count(kCircuitTabIndex) != 0;
    // Nothing to do when the tab is already in the wanted state, for example enabling it while the
    // set is empty.
    if (tabs == nullptr || disabled == !enable)
        return;
    // Starts from the page's own caption, not from the tab's present text, so the suffix cannot
    // pile up and enabling brings back the plain caption.
    CString caption = m_Circuit.m_strCaption;
    if (!enable) {
        CString suffix;
        suffix.LoadString(PS_kDisabledSuffix);
        caption += suffix;
        m_disabledTabs.insert(kCircuitTabIndex);
    } else {
        m_disabledTabs.erase(kCircuitTabIndex);
    }
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(caption.GetString());
    tabs->SetItem(kCircuitTabIndex, &item);
}

// Gives out the address of the sheet's own member: what a page writes through it changes the
// working copy at once, and the pointer is good only while the sheet lives.
LRESULT CPagePropertySheet::OnGetPageInfo(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&m_PageInfo); }

LRESULT CPagePropertySheet::OnGetHeader(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_pHeader); }

// The strip that greys tabs out follows every change of the page type; with
// several monitors the state stays as it was set at opening.
LRESULT CPagePropertySheet::OnEnableCircuit(WPARAM enable, LPARAM)
{
    if (m_bTabEx)
        EnableCircuitTab(enable != 0 ? TRUE : FALSE);
    return 0;
}

LRESULT CPagePropertySheet::OnRestorePlacement(WPARAM, LPARAM)
{
    RestorePlacement();
    return 0;
}

BOOL CPagePropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    const bool strip = nm != nullptr && nm->idFrom == AFX_IDC_TAB_CONTROL;
    // Has to be noted before the base class handles the notification, while the page being left is
    // still the active one.
    if (strip && nm->code == TCN_SELCHANGING)
        m_nPreviousPage = GetActiveIndex();
    const BOOL handled = CResizableSheet::OnNotify(wParam, lParam, pResult);
    // By now the base class has switched pages, so the active index is the new page. The way back
    // is posted, so it runs after this notification is finished.
    if (strip && nm->code == TCN_SELCHANGE && !m_bTabEx && m_disabledTabs.count(GetActiveIndex()) != 0)
        PostMessage(PSM_SETCURSEL, static_cast<WPARAM>(m_nPreviousPage), 0);
    return handled;
}

void CPagePropertySheet::RestorePlacement() { KvRestoreWindowPlace(*this, PS_kSection); }

void CPagePropertySheet::SavePlacement() { KvSaveWindowPlace(*this, PS_kSection); }

void CPagePropertySheet::OnDestroy()
{
    // Index and placement are both read before the base class handler, while the window and its
    // pages still exist. A negative index, meaning no active page, leaves the remembered one
    // alone.
    if (GetActiveIndex() >= 0)
        g_rememberedPage = GetActiveIndex();
    SavePlacement();
    CResizableSheet::OnDestroy();
}

void CPagePropertySheet::OnHelp()
{
    const int page = GetActiveIndex();
    if (page < 0 || page >= static_cast<int>(std::size(PS_kHelpTopics)))
        return;
    // The topic number is offset by 0x10000: the first page asks for 65536 + 33210 = 98746.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + PS_kHelpTopics[page]);
}

INT_PTR CFormatsPageSheetLink::RunPageProperties(CWnd* parent, const CString& caption, CPageInfo& info,
                                                 ZbnHeaderED* header, CFile*, int)
{
    constexpr UINT kCaptionId = 24237;
    CPagePropertySheet sheet(kCaptionId, info, header, parent);
    // A caption given by the caller replaces the one loaded from kCaptionId; it must be in place
    // before DoModal creates the window.
    if (!caption.IsEmpty())
        sheet.m_psh.strCaption = caption;
    const INT_PTR result = sheet.DoModal();
    // Any other result leaves the caller's record as it was, whatever the pages wrote into the
    // copy.
    if (result == IDOK)
        info = sheet.m_PageInfo;
    return result;
}

CPagePropertySheetLink* KvFormatsPageSheetLink() { return &g_formatsSheetLink; }
