/*
 * Asks the user how to plot a drawing, prepares a temporary copy of it and builds the command line
 * for the plotter program. KvPlotterOutput leads: it shows the main dialog, saves and stamps the
 * document, copies it with its side files, then writes further program settings and composes the
 * line. The main dialog opens a smaller one for a file, COM port or network place. All dialogs
 * load their fields from plot.ini and write them back on OK, and that file also holds the choices
 * the command line does not carry.
 */
#include "formats/PlotoutDialogs.h"

#include "formats/DialogItems.h"

#include "circuit/PageServices.h"
#include "common/AppShell.h"
#include "common/PageSelection.h"
#include "common/PathNames.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "document/SelectPageDialog.h"
#include "formats/PrintHandover.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Process.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

namespace {

// Control numbers need to be unique only within one dialog, so 1863 can be the stop bit list in
// the COM dialog and the host field in the network dialog.
enum : int {
    PL_IDC_SCALE = 1044,
    PL_IDC_OFS_HX = 1305,
    PL_IDC_OFS_HY = 1306,
    PL_IDC_OFS_VX = 1307,
    PL_IDC_OFS_VY = 1308,
    PL_IDC_PAGES = 1802,
    PL_IDC_PAGE_LIST = 1803,
    PL_IDC_RANGE_ALL = 1804,
    PL_IDC_RANGE_MARKED = 1805,
    PL_IDC_RANGE_CURRENT = 1806,
    PL_IDC_RANGE_LIST = 1807,
    PL_IDC_PAGES_HINT = 1808,
    PL_IDC_DEVICE = 1853,
    PL_IDC_SETTING = 1854,
    PL_IDC_UNIT = 1855,
    PL_IDC_CHARACTER = 1856,
    PL_IDC_PEN_LABEL = 1857,
    PL_IDC_PEN_MODE = 1858,
    PL_IDC_PEN_NUMBER = 1859,
    PL_IDC_PROGRESS = 1874,
    PL_IDC_ORIGIN = 1974,
    PL_IDC_DETAILS = 1122,
    PL_IDC_HELP_BUTTON = 1388,
    // HPGL files
    PL_IDC_FILE_NAME = 1119,
    PL_IDC_FILE_BROWSE = 1121,
    PL_IDC_SAME_DIGITS = 1528,
    PL_IDC_FOLDER = 1865,
    PL_IDC_EXTENSION = 1867,
    PL_IDC_BEFORE = 1868,
    PL_IDC_AFTER = 1869,
    PL_IDC_DIGITS = 1871,
    // COM port
    PL_IDC_BAUD = 1861,
    PL_IDC_DATA_LENGTH = 1862,
    PL_IDC_STOP_BIT = 1863,
    PL_IDC_PARITY = 1864,
    // network
    PL_IDC_HOST = 1863,
    PL_IDC_PRINTER = 1309,
};

constexpr UINT PL_IDS_BAD_PAGES = 24404;
constexpr UINT PL_IDS_NO_HOST = 24818;
constexpr UINT PL_IDS_NO_PROGRAM = 24819;
// From here each list number is the first of a run whose length is given where the combo box is
// filled. The runs lie close together: 7 baud texts from 61160 end just before the data lengths at
// 61167, so a longer list needs new numbers.
constexpr UINT PL_IDS_PLACES = 61140;
constexpr UINT PL_IDS_UNITS = 61150;
constexpr UINT PL_IDS_CHARACTERS = 61152;
constexpr UINT PL_IDS_PENS = 61154;
constexpr UINT PL_IDS_BAUDS = 61160;
constexpr UINT PL_IDS_DATA_LENGTHS = 61167;
constexpr UINT PL_IDS_STOP_BITS = 61169;
constexpr UINT PL_IDS_PARITIES = 61172;
constexpr UINT PL_IDS_FOLDER_TITLE = 61175;
constexpr DWORD PL_kPlotHelp = 0x10000 + 33528;
constexpr DWORD PL_kNetworkHelp = 0x10000 + 523;

const int PL_kRangeButtons[] = {PL_IDC_RANGE_ALL, PL_IDC_RANGE_MARKED, PL_IDC_RANGE_CURRENT, PL_IDC_RANGE_LIST};

// Places are positions in the device list: 0 is a file, 1 to 3 are these ports, 4 to 7 are COM
// ports and 8 is the network. These three have no settings dialog.
bool PlIsLptPort(int place) { return place >= 1 && place <= 3; }

int PlReadInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    // The profile call returns an unsigned number; the cast gives the offsets their signed type
    // back.
    return static_cast<int>(GetPrivateProfileInt(section, key, fallback, KvPlotIniPath().GetString()));
}

CString PlReadText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    return KvGetPrivateProfileString(section, key, fallback, KvPlotIniPath().GetString());
}

BOOL PlWriteText(const wchar_t* section, const wchar_t* key, const CString& value)
{
    return WritePrivateProfileString(section, key, value.GetString(), KvPlotIniPath().GetString());
}

BOOL PlWriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return PlWriteText(section, key, text);
}


CString PlQuoted(const CString& text) { return L"\"" + text + L"\""; }

// The active drawing document and its current page (null and 1 without one).
CLentraxDoc* PlActiveDrawing(int& currentPage)
{
    // Set first, so each early return leaves the caller with page 1. The chain of casts and null
    // checks below ends in a null document when there is no frame, no view or another kind of
    // document.
    currentPage = 1;
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* child = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (doc == nullptr || doc->m_nDocKind != 1)
        return nullptr;
    // A view of another class, or one without a positive page number, still yields the document
    // but keeps page 1.
    if (auto* page = dynamic_cast<CPageView*>(view); page != nullptr && page->GetViewPageNo() > 0)
        currentPage = page->GetViewPageNo();
    return doc;
}

}  // namespace

CString KvPlotIniPath() { return KvPathCombine(KvAppShell().GetProgramFolder(), L"plot.ini"); }

// ---- HPGL files ----

BEGIN_MESSAGE_MAP(CPlotoutFileDialog, CDialog)
    ON_BN_CLICKED(PL_IDC_FILE_BROWSE, OnBrowse)
    ON_BN_CLICKED(PL_IDC_SAME_DIGITS, OnSameDigits)
END_MESSAGE_MAP()

CPlotoutFileDialog::CPlotoutFileDialog(CWnd* parent) : CDialog(IDD, parent) {}

// Used in both directions: members to controls when the dialog opens, controls to members on
// UpdateData(TRUE). The digits member is a list position, so 0 stands for "2" and 2 for "4".
void CPlotoutFileDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, PL_IDC_FOLDER, m_strFolder);
    DDX_Text(pDX, PL_IDC_FILE_NAME, m_strFileName);
    DDX_Text(pDX, PL_IDC_EXTENSION, m_strExtension);
    DDX_Text(pDX, PL_IDC_BEFORE, m_strBefore);
    DDX_Text(pDX, PL_IDC_AFTER, m_strAfter);
    DDX_Check(pDX, PL_IDC_SAME_DIGITS, m_bSameDigits);
    DDX_CBIndex(pDX, PL_IDC_DIGITS, m_nDigits);
}

BOOL CPlotoutFileDialog::OnInitDialog()
{
    // The members must be loaded before the base class OnInitDialog, because that call moves them
    // into the controls. The file name is not read here: the caller puts its proposal into
    // m_strFileName before DoModal.
    m_strFolder = PlReadText(L"FILE", L"FOLDERNAME", KvAppShell().GetProgramFolder().GetString());
    m_strExtension = PlReadText(L"FILE", L"EXT", L"HGL");
    m_strBefore = PlReadText(L"FILE", L"PAGE_F", L"");
    m_strAfter = PlReadText(L"FILE", L"PAGE_T", L"");
    m_bSameDigits = PlReadInt(L"FILE", L"KETA_AWASE", 0);
    m_nDigits = PlReadInt(L"FILE", L"KETA_SUU", 0);
    // Filled before the data exchange too, since selecting by position needs the items to be
    // there.
    if (auto* digits = static_cast<CComboBox*>(GetDlgItem(PL_IDC_DIGITS))) {
        digits->ResetContent();
        for (const wchar_t* item : {L"2", L"3", L"4"})
            digits->AddString(item);
    }
    CDialog::OnInitDialog();
    // Reads the check box, so it can only run after the base class has set it from m_bSameDigits.
    OnSameDigits();
    return TRUE;
}

void CPlotoutFileDialog::OnSameDigits() { KvEnableDlgItem(this, PL_IDC_DIGITS, IsDlgButtonChecked(PL_IDC_SAME_DIGITS)); }

void CPlotoutFileDialog::OnBrowse()
{
    CString current;
    // Takes the text as it stands in the field, which may be newer than m_strFolder; the member
    // follows only at the next UpdateData.
    GetDlgItemText(PL_IDC_FOLDER, current);
    CString title;
    title.LoadString(PL_IDS_FOLDER_TITLE);
    wchar_t chosen[MAX_PATH + 1] = {};
    if (BrowseForFolder(m_hWnd, title, current, chosen))
        SetDlgItemText(PL_IDC_FOLDER, chosen);
}

void CPlotoutFileDialog::OnOK()
{
    // A failed exchange keeps the dialog open and nothing is written. The same pattern holds for
    // the other dialogs here.
    if (!UpdateData(TRUE))
        return;
    PlWriteText(L"FILE", L"FOLDERNAME", m_strFolder);
    PlWriteText(L"FILE", L"FILENAME", m_strFileName);
    PlWriteText(L"FILE", L"EXT", m_strExtension);
    PlWriteText(L"FILE", L"PAGE_F", m_strBefore);
    PlWriteText(L"FILE", L"PAGE_T", m_strAfter);
    PlWriteInt(L"FILE", L"KETA_AWASE", m_bSameDigits);
    PlWriteInt(L"FILE", L"KETA_SUU", m_nDigits);
    EndDialog(IDOK);
}

// ---- COM port ----

CPlotoutComDialog::CPlotoutComDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CPlotoutComDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, PL_IDC_BAUD, m_nBaudRate);
    DDX_CBIndex(pDX, PL_IDC_DATA_LENGTH, m_nDataLength);
    DDX_CBIndex(pDX, PL_IDC_STOP_BIT, m_nStopBit);
    DDX_CBIndex(pDX, PL_IDC_PARITY, m_nParity);
}

BOOL CPlotoutComDialog::OnInitDialog()
{
    // The lists are filled first so that the base class call at the end can select in them.
    KvFillComboWithStrings(this, PL_IDC_BAUD, PL_IDS_BAUDS, 7);
    KvFillComboWithStrings(this, PL_IDC_DATA_LENGTH, PL_IDS_DATA_LENGTHS, 2);
    KvFillComboWithStrings(this, PL_IDC_STOP_BIT, PL_IDS_STOP_BITS, 3);
    KvFillComboWithStrings(this, PL_IDC_PARITY, PL_IDS_PARITIES, 3);
    // Numbers in this section are list positions, not rates or bit counts: the fallback of 1 for
    // the data length picks the second of two entries. The section is shared, so places 4 to 7 all
    // show and change the same settings.
    m_nBaudRate = PlReadInt(L"COM", L"BAUDRATE", 0);
    m_nDataLength = PlReadInt(L"COM", L"DATALENGTH", 1);
    m_nStopBit = PlReadInt(L"COM", L"STOPBIT", 2);
    m_nParity = PlReadInt(L"COM", L"PARITY", 2);
    return CDialog::OnInitDialog();
}

void CPlotoutComDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    PlWriteInt(L"COM", L"BAUDRATE", m_nBaudRate);
    PlWriteInt(L"COM", L"DATALENGTH", m_nDataLength);
    PlWriteInt(L"COM", L"STOPBIT", m_nStopBit);
    PlWriteInt(L"COM", L"PARITY", m_nParity);
    EndDialog(IDOK);
}

// ---- network plotter ----

BEGIN_MESSAGE_MAP(CPlotoutNetworkDialog, CDialog)
    ON_BN_CLICKED(PL_IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CPlotoutNetworkDialog::CPlotoutNetworkDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CPlotoutNetworkDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, PL_IDC_HOST, m_strHost);
    DDX_Text(pDX, PL_IDC_PRINTER, m_strPrinter);
}

BOOL CPlotoutNetworkDialog::OnInitDialog()
{
    m_strHost = PlReadText(L"NETWORK", L"HOSTNAME", L"");
    m_strPrinter = PlReadText(L"NETWORK", L"PRINTERNAME", L"");
    return CDialog::OnInitDialog();
}

void CPlotoutNetworkDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Only the host is required; the printer name may stay empty. The check comes before both
    // writes, so a refused input leaves plot.ini unchanged.
    if (m_strHost.IsEmpty()) {
        AfxMessageBox(PL_IDS_NO_HOST, MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* host = GetDlgItem(PL_IDC_HOST))
            host->SetFocus();
        return;
    }
    PlWriteText(L"NETWORK", L"HOSTNAME", m_strHost);
    PlWriteText(L"NETWORK", L"PRINTERNAME", m_strPrinter);
    EndDialog(IDOK);
}

void CPlotoutNetworkDialog::OnHelpButton()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, PL_kNetworkHelp);
}

// ---- Plotter Output ----

BEGIN_MESSAGE_MAP(CPlotoutDialog, CDialog)
    ON_BN_CLICKED(PL_IDC_RANGE_ALL, OnRangeClicked)
    ON_BN_CLICKED(PL_IDC_RANGE_MARKED, OnRangeClicked)
    ON_BN_CLICKED(PL_IDC_RANGE_CURRENT, OnRangeClicked)
    ON_BN_CLICKED(PL_IDC_RANGE_LIST, OnRangeClicked)
    ON_CBN_SELCHANGE(PL_IDC_PEN_MODE, OnPenModeChanged)
    ON_CBN_SELCHANGE(PL_IDC_DEVICE, OnDeviceChanged)
    ON_BN_CLICKED(PL_IDC_SETTING, OnSetting)
    ON_BN_CLICKED(PL_IDC_PAGE_LIST, OnPageList)
    ON_BN_CLICKED(PL_IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(PL_IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CPlotoutDialog::CPlotoutDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CPlotoutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The radio group gives its position: 0 all pages, 1 marked pages, 2 the current page, 3 the
    // typed list. OnOK switches on these numbers, so the buttons must keep this order in the
    // dialog.
    DDX_Radio(pDX, PL_IDC_RANGE_ALL, m_nRange);
    DDX_Text(pDX, PL_IDC_PAGES, m_strPages);
    DDX_CBIndex(pDX, PL_IDC_DEVICE, m_nDevice);
    DDX_Text(pDX, PL_IDC_OFS_HX, m_nOffsetHX);
    DDX_Text(pDX, PL_IDC_OFS_HY, m_nOffsetHY);
    DDX_Text(pDX, PL_IDC_OFS_VX, m_nOffsetVX);
    DDX_Text(pDX, PL_IDC_OFS_VY, m_nOffsetVY);
    DDX_Text(pDX, PL_IDC_SCALE, m_dScale);
    DDX_CBIndex(pDX, PL_IDC_UNIT, m_nUnit);
    DDX_CBIndex(pDX, PL_IDC_PEN_MODE, m_nPenMode);
    DDX_Text(pDX, PL_IDC_PEN_NUMBER, m_nPenNumber);
    // Has to follow the exchange of the pen number directly, as a failed check returns the focus
    // to the control exchanged last. The range applies in each pen mode, also when the field is
    // disabled.
    DDV_MinMaxUInt(pDX, m_nPenNumber, 1, 999);
    DDX_CBIndex(pDX, PL_IDC_CHARACTER, m_nCharacter);
    DDX_Check(pDX, PL_IDC_PROGRESS, m_bProgress);
    DDX_Check(pDX, PL_IDC_ORIGIN, m_bOrigin);
}

BOOL CPlotoutDialog::OnInitDialog()
{
    KvFillComboWithStrings(this, PL_IDC_DEVICE, PL_IDS_PLACES, 9);
    KvFillComboWithStrings(this, PL_IDC_UNIT, PL_IDS_UNITS, 2);
    KvFillComboWithStrings(this, PL_IDC_CHARACTER, PL_IDS_CHARACTERS, 2);
    KvFillComboWithStrings(this, PL_IDC_PEN_MODE, PL_IDS_PENS, 3);
    m_nDevice = PlReadInt(L"PLOTOUT", L"DEVICE", 1);
    // The nine places have positions 0 to 8; anything else in the file falls back to the first LPT
    // port, which needs no settings.
    if (m_nDevice < 0 || m_nDevice > 8)
        m_nDevice = 1;
    // Read as text because the integer call would lose the fraction: "0.5" becomes 0.5 through
    // _wtof, and text that is no number becomes 0.
    wchar_t scale[512] = {};
    GetPrivateProfileString(L"PLOTOUT", L"SCALE", L"1.0", scale, 512, KvPlotIniPath().GetString());
    m_dScale = _wtof(scale);
    m_nOffsetHX = PlReadInt(L"PLOTOUT", L"OFFSET_HX", 0);
    m_nOffsetHY = PlReadInt(L"PLOTOUT", L"OFFSET_HY", 0);
    m_nOffsetVX = PlReadInt(L"PLOTOUT", L"OFFSET_VX", 0);
    m_nOffsetVY = PlReadInt(L"PLOTOUT", L"OFFSET_VY", 0);
    m_nUnit = PlReadInt(L"PLOTOUT", L"UNIT", 0);
    m_nPenMode = PlReadInt(L"PLOTOUT", L"PEN", 0);
    m_nPenNumber = static_cast<UINT>(PlReadInt(L"PLOTOUT", L"USEPEN", 1));
    m_nCharacter = PlReadInt(L"PLOTOUT", L"STRING", 0);
    m_bProgress = PlReadInt(L"PLOTOUT", L"PROGRESS", 1);
    m_bOrigin = PlReadInt(L"PLOTOUT", L"ORIGIN", 1);
    CDialog::OnInitDialog();
    // Plain figures only.
    KvNoInputMethod(this, {PL_IDC_OFS_HX, PL_IDC_OFS_HY, PL_IDC_OFS_VX, PL_IDC_OFS_VY, PL_IDC_SCALE});

    // The details start hidden, as in the Print dialog.
    m_details.Attach(*this, PL_IDC_DETAILS);
    // Works from the state of the controls, so it comes after the base class has filled them.
    ApplyRules();
    return TRUE;
}

// Brings the enabled state of the dependent controls in line with the current choices. It asks the
// controls and not the members, because a click changes a member only at the next UpdateData. It
// sets both states each time, so it may be called after any change.
void CPlotoutDialog::ApplyRules()
{
    const BOOL list = IsDlgButtonChecked(PL_IDC_RANGE_LIST);
    KvEnableDlgItem(this, PL_IDC_PAGES, list);
    KvEnableDlgItem(this, PL_IDC_PAGE_LIST, list);
    KvEnableDlgItem(this, PL_IDC_PAGES_HINT, list);
    auto* place = static_cast<CComboBox*>(GetDlgItem(PL_IDC_DEVICE));
    KvEnableDlgItem(this, PL_IDC_SETTING, place != nullptr && !PlIsLptPort(place->GetCurSel()));
    auto* pen = static_cast<CComboBox*>(GetDlgItem(PL_IDC_PEN_MODE));
    // The third pen mode is the one that uses the pen number.
    const BOOL given = pen != nullptr && pen->GetCurSel() == 2;
    KvEnableDlgItem(this, PL_IDC_PEN_LABEL, given);
    KvEnableDlgItem(this, PL_IDC_PEN_NUMBER, given);
}

void CPlotoutDialog::OnRangeClicked() { ApplyRules(); }
void CPlotoutDialog::OnPenModeChanged() { ApplyRules(); }

// Opens the settings dialog that belongs to a place and returns TRUE only when it was closed with
// OK. An LPT port, or no selection (-1), has no dialog and gives FALSE, so a caller for whom FALSE
// means "cancelled" must sort out the LPT ports first.
BOOL CPlotoutDialog::RunPlaceSetting(int place)
{
    if (place == 0) {
        CPlotoutFileDialog dialog(this);
        // The name accepted earlier in this dialog wins; before that the drawing's own base name
        // is proposed. A cancelled file dialog leaves m_strFileName as it was.
        dialog.m_strFileName = m_strFileName.IsEmpty() ? KvFileBaseName(m_strDrawing) : m_strFileName;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        m_strFileName = dialog.m_strFileName;
        return TRUE;
    }
    if (place >= 4 && place <= 7) {
        CPlotoutComDialog dialog(this);
        return dialog.DoModal() == IDOK;
    }
    if (place == 8) {
        CPlotoutNetworkDialog dialog(this);
        return dialog.DoModal() == IDOK;
    }
    return FALSE;
}

// A newly chosen place counts only once its settings are accepted. With LPT place 1 in force,
// choosing 8 and cancelling the network dialog puts the list back to 1. m_nDevice therefore holds
// the last accepted place throughout, not just after a data exchange.
void CPlotoutDialog::OnDeviceChanged()
{
    auto* place = static_cast<CComboBox*>(GetDlgItem(PL_IDC_DEVICE));
    if (place == nullptr)
        return;
    const int chosen = place->GetCurSel();
    if (!PlIsLptPort(chosen) && !RunPlaceSetting(chosen))
        place->SetCurSel(m_nDevice);
    else
        m_nDevice = chosen;
    // Comes last because the selection may just have been put back, and the Setting button depends
    // on the final one.
    ApplyRules();
}

void CPlotoutDialog::OnSetting()
{
    auto* place = static_cast<CComboBox*>(GetDlgItem(PL_IDC_DEVICE));
    // The result is not needed: cancelling here only keeps the old settings, and the place stays
    // chosen.
    if (place != nullptr)
        RunPlaceSetting(place->GetCurSel());
}

void CPlotoutDialog::OnPageList() { KvAddChosenPages(*this, PL_IDC_PAGES, m_strDrawing); }

void CPlotoutDialog::OnDetails() { m_details.Toggle(); }

void CPlotoutDialog::OnHelpButton() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, PL_kPlotHelp); }

// Turns the page choice into the text that goes on the command line, then stores the settings. The
// caller reads m_strPages after DoModal, so it must hold the final text for every range, not just
// for the typed one.
void CPlotoutDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    int currentPage = 1;
    const CLentraxDoc* doc = PlActiveDrawing(currentPage);
    // Without an active drawing the count is 1, so "all" becomes "1-1"; a drawing of 12 pages
    // gives "1-12".
    const int pageCount = doc != nullptr ? doc->m_ZbnHeader.pageCount : 1;
    switch (m_nRange) {
    case 0:
        m_strPages.Format(L"1-%d", pageCount);
        break;
    case 1:
        // A fixed word takes the place of page numbers here; the marked pages are not looked up in
        // this dialog.
        m_strPages = L"marking";
        break;
    case 2:
        m_strPages.Format(L"%d", currentPage);
        break;
    default:
        // Only the typed list can be wrong. Leaving here keeps the dialog open before any setting
        // has been written.
        if (!KvIsValidPageList(m_strPages, pageCount)) {
            AfxMessageBox(PL_IDS_BAD_PAGES, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(PL_IDC_PAGES))
                edit->SetFocus();
            return;
        }
        break;
    }
    PlWriteInt(L"PLOTOUT", L"DEVICE", m_nDevice);
    CString scale;
    // Written with six decimals, so 1.5 is kept as "1.500000" and finer steps are rounded.
    scale.Format(L"%f", m_dScale);
    PlWriteText(L"PLOTOUT", L"SCALE", scale);
    PlWriteInt(L"PLOTOUT", L"OFFSET_HX", m_nOffsetHX);
    PlWriteInt(L"PLOTOUT", L"OFFSET_HY", m_nOffsetHY);
    PlWriteInt(L"PLOTOUT", L"OFFSET_VX", m_nOffsetVX);
    PlWriteInt(L"PLOTOUT", L"OFFSET_VY", m_nOffsetVY);
    PlWriteInt(L"PLOTOUT", L"UNIT", m_nUnit);
    PlWriteInt(L"PLOTOUT", L"PEN", m_nPenMode);
    PlWriteInt(L"PLOTOUT", L"USEPEN", static_cast<int>(m_nPenNumber));
    PlWriteInt(L"PLOTOUT", L"STRING", m_nCharacter);
    PlWriteInt(L"PLOTOUT", L"PROGRESS", m_bProgress);
    PlWriteInt(L"PLOTOUT", L"ORIGIN", m_bOrigin);
    EndDialog(IDOK);
}

// ---- the command ----

CString KvPlotterCommandLine(const CString& program, const CString& copy, const CString& pages,
                             const CString& symbolFolder, const CString& formatFolder)
{
    CString line;
    // Quotes keep a path with spaces, or an empty folder, as one argument in its place. The quoted
    // temporaries live until the end of this statement, so their pointers are good for the whole
    // Format call.
    line.Format(L"%s %s %s %s %s %d", PlQuoted(program).GetString(), PlQuoted(copy).GetString(),
                PlQuoted(pages).GetString(), PlQuoted(symbolFolder).GetString(), PlQuoted(formatFolder).GetString(),
                1);
    return line;
}

BOOL KvCanPlotterOutput(const CLentraxDoc* doc) { return doc != nullptr && doc->m_nDocKind == 1; }

// Returns TRUE once the copy, the settings and the command line are ready; it starts no program
// itself. commandLine may be null when the caller does not want the line. FALSE covers a cancelled
// dialog as well as a failure, so it does not tell the two apart.
BOOL KvPlotterOutput(CLentraxDoc& doc, CString* commandLine)
{
    if (!KvCanPlotterOutput(&doc))
        return FALSE;
    const CString path = doc.GetPathName();
    CPlotoutDialog dialog;
    dialog.m_strDrawing = path;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    wchar_t copy[MAX_PATH + 1] = {};
    // With 0 as the number the call picks a free name and creates an empty file under it. That is
    // why the copy below must be allowed to overwrite, and why the file is deleted when copying
    // fails.
    if (GetTempFileName(KvAppShell().GetTemporaryFolder().GetString(), L"~UPO", 0, copy) == 0)
        return FALSE;
    // The copy is taken from the file on disk, so changes held in memory have to be saved first.
    // Saving, stamping the print date and copying must stay in this order for the copy to contain
    // both.
    if (doc.m_ZbnHeader.authenticated == 0)
        doc.SaveModifiedPages();
    // The document stamps its own open file (a read-only one is left as it
    // is), so its loaded pages show the new print date too.
    CPageServices(doc).StampPrintDateForPages(dialog.m_strPages, doc.m_ZbnHeader.pageCount);
    {
        // The document keeps its file open while it is copied (its sharing
        // allows reading), so it is never left without it.
        CWaitCursor wait;
        if (!CopyFile(path.GetString(), copy, FALSE)) {
            DeleteFile(copy);
            CString text;
            AfxFormatString1(text, 61103, path.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // The side files share the drawing's base name, and their copies must share the temporary
        // one: a copy named x.tmp gets x.SRC and x.CTB beside it. Either may be absent and is then
        // skipped.
        for (const wchar_t* ext : {L"SRC", L"CTB"}) {
            CString source = path, target = copy;
            ChangeFileExtension(source, ext);
            ChangeFileExtension(target, ext);
            if (FileExists(source))
                CopyFile(source.GetString(), target.GetString(), FALSE);
        }
    }
    // Looked up before the settings below are written, so a missing program leaves those sections
    // of plot.ini untouched.
    const CString program = KvFindProgram(L"plot.exe", KvAppShell().GetProgramFolder());
    if (program.IsEmpty()) {
        AfxMessageBox(PL_IDS_NO_PROGRAM, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const CProgramSettings& s = TheProgramSettings();
    const AppSettingValues& app = TheAppSettingValues();
    // These values come from the program's settings and not from the dialog, and are not on the
    // command line. They are written anew on each run, so that plot.ini matches the settings in
    // force now.
    PlWriteInt(L"CONCOM", L"DISP", s.concom.disp);
    PlWriteInt(L"CONCOM", L"SURGES_LEFT", s.concom.surgesLeft);
    PlWriteInt(L"CONCOM", L"STEP_LOWERED", s.concom.stepLowered);
    PlWriteInt(L"CONCOM", L"TURN_BYTES", s.concom.turnBytes);
    PlWriteInt(L"CONCOM", L"LIMIT_BYTES", s.concom.limitBytes);
    PlWriteInt(L"CONCOM", L"ROWS", s.concom.rows);
    PlWriteInt(L"CONCOM", L"COILBANTI", s.concom.coilbanti);
    PlWriteInt(L"CONCOM", L"PLCADDRESS", s.concom.plcaddress);
    PlWriteInt(L"CONCOM", L"TURN2BAFTER", s.concom.turn2bafter);
    PlWriteText(L"PATH", L"ATC", app.pathAtc);
    PlWriteInt(L"V40", L"DATE_FORM", s.v40.dateForm);
    PlWriteInt(L"V40", L"ZEROSUPRES_TP", s.v40.zerosupresTp);
    PlWriteInt(L"V40", L"ZEROSUPRES_ZP", s.v40.zerosupresZp);
    PlWriteInt(L"V40", L"ZEROSUPRES_ETC", s.v40.zerosupresEtc);
    // Names the temporary copy, not the drawing itself, so the open document is not the file
    // handed over.
    const CString line = KvPlotterCommandLine(program, copy, dialog.m_strPages, app.pathSymbol, app.pathFormat);
    if (commandLine != nullptr)
        *commandLine = line;
    return TRUE;
}
