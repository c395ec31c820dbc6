/*
 * Lets the user choose what to print and how, for drawings, single format files and symbol
 * libraries, and passes the answers on. CPrintoutDialog either closes and leaves the job to its
 * caller or stays open and writes the print files from its own KvPrintRequest. Formats and symbol
 * lists go through free functions that run a dialog, write KVPTR.INI and start a separate print
 * program. Scale and offsets are kept twice: in the profile, shared by the drawing and format
 * dialogs, and per printer in printer.ini. The printer itself comes from a replaceable host
 * object. File names, page numbers and orientation are not worked out by the dialogs, so callers
 * set them before DoModal.
 */
#include "formats/PrintDialogs.h"

#include "controls/DialogItems.h"
#include "formats/DialogItems.h"
#include "formats/FormatSelectDialogs.h"
#include "files/FrameFileCommon.h"

#include "common/AppShell.h"
#include "platform/core/WideCrt.h"
#include "platform/core/system/AppProfile.h"
#include "platform/afx/View.h"
#include "common/PathNames.h"
#include "common/SystemHelpers.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/FrameWnd.h"
#include "document/SelectPageDialog.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/FileDialog.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/PaintDC.h"
#include "platform/win/PrintDialog.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/DC.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "view/FileOpenDialog.h"
#include "view/ViewCommandDialogs.h"

#include <cwchar>

namespace {

constexpr UINT PO_IDD_PRINTOUT = 625;
constexpr UINT PO_IDD_FMTOUT = 433;
constexpr UINT PO_IDD_VELUMARK = 398;

// Control ids are matched by number with the dialog templates in the resources, so a value can
// change only together with its template.
enum : int {
    PO_IDC_SCALE = 1044,
    PO_IDC_OFS_HX = 1305,
    PO_IDC_OFS_HY = 1306,
    PO_IDC_OFS_VX = 1307,
    PO_IDC_OFS_VY = 1308,
    PO_IDC_PRINTER = 1309,
    PO_IDC_CHANGE_PRINTER = 1310,
    PO_IDC_MONOCHROME = 1311,
    PO_IDC_LINE_WIDTH = 1312,
    PO_IDC_LINE_WIDTH_SPIN = 1313,
    PO_IDC_FINENESS = 1586,
    PO_IDC_COIL_COMMENT = 1589,
    PO_IDC_PAGES = 1802,
    PO_IDC_PAGE_LIST = 1803,
    PO_IDC_RANGE_ALL = 1804,
    PO_IDC_RANGE_MARKED = 2110,
    PO_IDC_RANGE_UNMARKED = 2111,
    PO_IDC_RANGE_SELECTION = 2112,
    PO_IDC_RANGE_CURRENT = 2113,
    PO_IDC_RANGE_LIST = 2114,
    PO_IDC_PAGES_HINT = 1808,
    PO_IDC_AREA_MODE = 2029,
    PO_IDC_COPIES = 2040,
    PO_IDC_COPIES_SPIN = 2042,
    PO_IDC_COLLATE = 2043,
    PO_IDC_OPTION_AREAS = 2093,
    PO_IDC_PAGE_TYPE = 2105,
    PO_IDC_DRAWING = 1142,
    PO_IDC_CHANGE_DRAWING = 2117,
    PO_IDC_AUTO_CLOSE = 2118,
    PO_IDC_REMAKE_REFERENCE = 2126,
    PO_IDC_PROGRAM_NUMBER = 2285,
    PO_IDC_PAINT_W2B = 2396,
    PO_IDC_COVER_FORMAT = 2127,
    PO_IDC_CHOOSE_COVER_FORMAT = 2128,
    PO_IDC_COVER_FORMAT2 = 2129,
    PO_IDC_CHOOSE_COVER_FORMAT2 = 2130,
    PO_IDC_TRUE_PAPER_SIZE = 2131,
    PO_IDC_COVER_SHEETS = 2132,
    PO_IDC_DETAILS = 1122,
    PO_IDC_HELP_BUTTON = 1388,
    // Print Format File
    PO_IDC_FMT_CHANGE = 1566,
    PO_IDC_FMT_PRINTER = 1567,
    PO_IDC_FMT_FILE = 1568,
    PO_IDC_FMT_VX = 1569,
    PO_IDC_FMT_VY = 1570,
    PO_IDC_FMT_SCALE = 1571,
    PO_IDC_FMT_HX = 1572,
    PO_IDC_FMT_HY = 1573,
    // Symbol List Output
    PO_IDC_VM_FILE = 1448,
    PO_IDC_VM_BROWSE = 1449,
    PO_IDC_VM_FIRST = 1451,
    PO_IDC_VM_LAST = 1452,
    PO_IDC_VM_ALL = 1453,
    PO_IDC_VM_ATTRIBUTES = 1454,
    PO_IDC_VM_MARKS = 1455,
    PO_IDC_VM_EMPTY = 1456,
};

constexpr UINT PO_IDS_BAD_PAGES = 24404;
constexpr int PO_IDI_PAGE_FIRST = 572;
constexpr UINT PO_IDS_PRINTER_INI_LOADED = 24770;
constexpr UINT PO_IDS_SELECT_SYMBOL_FILE = 24780;
constexpr UINT PO_IDS_WRONG_FILE = 24791;
constexpr UINT PO_IDS_NO_PAGE_OF_TYPE = 25058;
constexpr UINT PO_IDS_SYMBOL_FILTER = 25313;
constexpr UINT PO_IDS_DRAWING_FILTER = 25344;
constexpr UINT PO_IDS_SYMBOL_LIST_TITLE = 25562;
// Each list takes a run of consecutive string ids, and OnInitDialog passes the first id with the
// number of entries. The 2 area items from 61110 end just before the coil items at 61112, whose 3
// end just before 61115, so a longer list would run into its neighbour.
constexpr UINT PO_IDS_AREA_ITEMS = 61110;
constexpr UINT PO_IDS_COIL_ITEMS = 61112;
constexpr UINT PO_IDS_FINENESS_ITEMS = 61115;
constexpr UINT PO_IDS_PAGE_TYPE_ITEMS = 61120;
constexpr UINT PoFM_HAS_PAGE_TYPE_IN_RANGE = 33644;
constexpr DWORD PoKPrintHelp = 0x10000 + 57607;

// The position in this table is the value of m_nRange: 0 all, 1 marked, 2 unmarked, 3 selection, 4
// current page, 5 typed list. ApplyRangeRules and the switch in OnOK depend on this order.
const int PoKRangeButtons[] = {PO_IDC_RANGE_ALL,       PO_IDC_RANGE_MARKED,  PO_IDC_RANGE_UNMARKED,
                             PO_IDC_RANGE_SELECTION, PO_IDC_RANGE_CURRENT, PO_IDC_RANGE_LIST};

CPrintHost PoG_defaultHost;
// Not owned: whoever installs a host keeps it alive for as long as it is set. While this is null,
// KvPrintHost falls back to the default host above.
CPrintHost* PoG_host = nullptr;

CString PoProgramFile(const wchar_t* name) { return KvPathCombine(KvAppShell().GetProgramFolder(), name); }

// The two ini files have separate jobs: printer.ini holds a section of scale and offsets for each
// printer name, while KVPTR.INI takes the copy settings and symbol list options written for the
// print programs.
CString PoPrinterIniPath() { return PoProgramFile(L"printer.ini"); }
CString PoBatchIniPath() { return PoProgramFile(L"KVPTR.INI"); }

CString PoProfileText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback)
{
    return KvAppShell().GetProfile().GetProfileString(section, key, fallback);
}

int PoProfileInt(const wchar_t* section, const wchar_t* key, int fallback)
{
    return static_cast<int>(KvAppShell().GetProfile().GetProfileInt(section, key, fallback));
}

void PoWriteInt(const wchar_t* section, const wchar_t* key, int value)
{
    KvAppShell().GetProfile().WriteProfileInt(section, key, value);
}

// Writes six decimals, so the smallest scale the dialogs accept, 0.001, is stored as "0.001000"
// and _wtof reads it back unchanged. A value below 0.0000005 would be stored as zero.
CString PoRealText(double value)
{
    CString text;
    text.Format(L"%f", value);
    return text;
}

// The magnification and the four offsets shared by the print dialogs.
void PoReadScaleAndOffsets(double& scale, int& hx, int& hy, int& vx, int& vy)
{
    scale = _wtof(PoProfileText(L"PRINTOUT", L"SCALE", L"1.0").GetString());
    hx = PoProfileInt(L"PRINTOUT", L"OFFSET_HX", 0);
    hy = PoProfileInt(L"PRINTOUT", L"OFFSET_HY", 0);
    vx = PoProfileInt(L"PRINTOUT", L"OFFSET_VX", 0);
    vy = PoProfileInt(L"PRINTOUT", L"OFFSET_VY", 0);
}

// Uses the same PRINTOUT keys as PoReadScaleAndOffsets. Because both the drawing and the format
// dialog call this pair, a scale confirmed in one is what the other shows next time.
void PoWriteScaleAndOffsets(double scale, int hx, int hy, int vx, int vy)
{
    KvAppShell().GetProfile().WriteProfileString(L"PRINTOUT", L"SCALE", PoRealText(scale));
    PoWriteInt(L"PRINTOUT", L"OFFSET_HX", hx);
    PoWriteInt(L"PRINTOUT", L"OFFSET_HY", hy);
    PoWriteInt(L"PRINTOUT", L"OFFSET_VX", vx);
    PoWriteInt(L"PRINTOUT", L"OFFSET_VY", vy);
}


}  // namespace

// ---- the program's printer ----

CString CPrintHost::PrinterName() { return KvDefaultPrinterName(); }
// The default host offers no choice and returns the current printer, which
// CPrintoutDialog::OnChangePrinter then takes as "nothing changed" as long as the name is still
// the one shown.
CString CPrintHost::ChoosePrinter(CWnd*) { return PrinterName(); }
CPrintHost& KvPrintHost() { return PoG_host != nullptr ? *PoG_host : PoG_defaultHost; }
// Passing null brings the default host back. KvPrintHost looks the pointer up on each call, so the
// change takes effect at the next use, even in a dialog that is already open.
void KvSetPrintHost(CPrintHost* host) { PoG_host = host; }

// A non-empty SCALE is the sign that the printer has a stored section. Without it the function
// returns FALSE before touching scale or offsets; with it, an offset key that is absent reads as
// 0. The offsets are ordered HX, HY, VX, VY, the same as in KvSavePrinterIni.
BOOL KvLoadPrinterIni(const CString& iniPath, const CString& printer, double& scale, int offsets[4])
{
    wchar_t buffer[1024] = {};
    GetPrivateProfileString(printer.GetString(), L"SCALE", L"", buffer, 1024, iniPath.GetString());
    if (buffer[0] == L'\0')
        return FALSE;
    scale = _wtof(buffer);
    const wchar_t* keys[4] = {L"OFS_HX", L"OFS_HY", L"OFS_VX", L"OFS_VY"};
    for (int i = 0; i < 4; ++i)
        offsets[i] = static_cast<int>(GetPrivateProfileInt(printer.GetString(), keys[i], 0, iniPath.GetString()));
    return TRUE;
}

BOOL KvSavePrinterIni(const CString& iniPath, const CString& printer, double scale, const int offsets[4])
{
    BOOL ok = WritePrivateProfileString(printer.GetString(), L"SCALE", PoRealText(scale).GetString(), iniPath.GetString());
    const wchar_t* keys[4] = {L"OFS_HX", L"OFS_HY", L"OFS_VX", L"OFS_VY"};
    for (int i = 0; i < 4; ++i) {
        CString value;
        value.Format(L"%d", offsets[i]);
        // The write stands before "&& ok" so that it is still carried out after an earlier one
        // failed; the other way round, the first failure would skip the remaining keys. The result
        // is TRUE only if all five writes succeeded.
        ok = WritePrivateProfileString(printer.GetString(), keys[i], value.GetString(), iniPath.GetString()) && ok;
    }
    return ok;
}

// ---- Print ----

BEGIN_MESSAGE_MAP(CPrintoutDialog, CDialog)
    ON_BN_CLICKED(PO_IDC_RANGE_ALL, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_RANGE_MARKED, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_RANGE_UNMARKED, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_RANGE_SELECTION, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_RANGE_CURRENT, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_RANGE_LIST, OnRangeClicked)
    ON_BN_CLICKED(PO_IDC_PAGE_LIST, OnPageList)
    ON_BN_CLICKED(PO_IDC_CHANGE_PRINTER, OnChangePrinter)
    ON_BN_CLICKED(PO_IDC_CHANGE_DRAWING, OnChangeDrawing)
    ON_BN_CLICKED(PO_IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(PO_IDC_HELP_BUTTON, OnHelpButton)
    ON_BN_CLICKED(PO_IDC_CHOOSE_COVER_FORMAT, OnChooseCoverFormat)
    ON_BN_CLICKED(PO_IDC_CHOOSE_COVER_FORMAT2, OnChooseCoverFormat2)
    ON_BN_CLICKED(PO_IDC_COLLATE, OnCollate)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CPrintoutDialog::CPrintoutDialog(CWnd* parent) : CDialog(PO_IDD_PRINTOUT, parent) {}

// The values are read into locals first, so for a printer without a stored section the members,
// and with them the user's current scale and offsets, stay as they are.
BOOL CPrintoutDialog::LoadPrinterIni(const CString& printer)
{
    int offsets[4] = {};
    double scale = 0.0;
    if (!KvLoadPrinterIni(PoPrinterIniPath(), printer, scale, offsets))
        return FALSE;
    m_dScale = scale;
    m_nOffsetHX = offsets[0];
    m_nOffsetHY = offsets[1];
    m_nOffsetVX = offsets[2];
    m_nOffsetVY = offsets[3];
    return TRUE;
}

void CPrintoutDialog::SavePrinterIni(const CString& printer)
{
    const int offsets[4] = {m_nOffsetHX, m_nOffsetHY, m_nOffsetVX, m_nOffsetVY};
    KvSavePrinterIni(PoPrinterIniPath(), printer, m_dScale, offsets);
}

// Copies the members as they stand, so it relies on OnOK having read the controls and turned the
// chosen range into m_strPages beforehand.
KvPrintRequest CPrintoutDialog::ToRequest() const
{
    KvPrintRequest r;
    r.scale = m_dScale;
    r.offsetHX = m_nOffsetHX;
    r.offsetHY = m_nOffsetHY;
    r.offsetVX = m_nOffsetVX;
    r.offsetVY = m_nOffsetVY;
    r.monochrome = m_bMonochrome;
    r.lineWidth = static_cast<int>(m_nLineWidth);
    r.fineness = m_nFineness;
    r.pages = m_strPages;
    r.range = m_nRange;
    r.areaMode = m_nAreaMode;
    r.coilComment = m_nCoilComment;
    r.copies = m_nCopies;
    r.collate = m_bCollate;
    r.optionAreas = m_bOptionAreas;
    r.pageType = m_nPageType;
    r.drawing = m_strDrawing;
    r.documentPath = m_strDocumentPath;
    r.remakeReference = m_bRemakeReference;
    r.coverFormat = m_strCoverFormat;
    r.coverFormat2 = m_strCoverFormat2;
    r.coverLfCut = m_bCoverLfCut;
    // The box alone is not enough: it can be ticked while no cover format is set, for instance by
    // choosing only the second format. A ticked box with an empty m_strCoverFormat therefore gives
    // 0, and the result is 0 or 1 whatever non-zero value the member holds.
    r.coverSheets = m_bCoverSheets != 0 && !m_strCoverFormat.IsEmpty() ? 1 : 0;
    r.programNumber = m_bProgramNumber;
    r.pageCount = m_nPageCount;
    r.currentPage = m_nCurrentPage;
    r.truePaperSize = m_bTruePaperSize;
    r.paintW2B = m_bPaintW2B;
    return r;
}

// Each DDV check directly follows the DDX line of its own control, because on a failure the focus
// goes to the control exchanged last. A failed check makes UpdateData(TRUE) return FALSE, on which
// the handlers here stop.
void CPrintoutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, PO_IDC_PRINTER, m_strPrinter);
    DDX_Text(pDX, PO_IDC_DRAWING, m_strDrawing);
    // Only the first button of the group is named. DDX_Radio counts through the radio buttons in
    // tab order, so that order in the template must be the one in PoKRangeButtons.
    DDX_Radio(pDX, PO_IDC_RANGE_ALL, m_nRange);
    DDX_Text(pDX, PO_IDC_PAGES, m_strPages);
    DDX_CBIndex(pDX, PO_IDC_AREA_MODE, m_nAreaMode);
    DDX_Text(pDX, PO_IDC_COPIES, m_nCopies);
    DDV_MinMaxInt(pDX, m_nCopies, 1, 255);
    DDX_Check(pDX, PO_IDC_COLLATE, m_bCollate);
    DDX_CBIndex(pDX, PO_IDC_PAGE_TYPE, m_nPageType);
    DDX_Text(pDX, PO_IDC_SCALE, m_dScale);
    DDV_MinMaxDouble(pDX, m_dScale, 0.001, 100.0);
    DDX_Text(pDX, PO_IDC_OFS_HX, m_nOffsetHX);
    DDX_Text(pDX, PO_IDC_OFS_HY, m_nOffsetHY);
    DDX_Text(pDX, PO_IDC_OFS_VX, m_nOffsetVX);
    DDX_Text(pDX, PO_IDC_OFS_VY, m_nOffsetVY);
    DDX_Check(pDX, PO_IDC_MONOCHROME, m_bMonochrome);
    DDX_Text(pDX, PO_IDC_LINE_WIDTH, m_nLineWidth);
    DDV_MinMaxUInt(pDX, m_nLineWidth, 0, 256);
    DDX_CBIndex(pDX, PO_IDC_FINENESS, m_nFineness);
    DDX_CBIndex(pDX, PO_IDC_COIL_COMMENT, m_nCoilComment);
    DDX_Check(pDX, PO_IDC_OPTION_AREAS, m_bOptionAreas);
    DDX_Check(pDX, PO_IDC_AUTO_CLOSE, m_bAutoClose);
    DDX_Check(pDX, PO_IDC_REMAKE_REFERENCE, m_bRemakeReference);
    DDX_Check(pDX, PO_IDC_PROGRAM_NUMBER, m_bProgramNumber);
    DDX_Check(pDX, PO_IDC_PAINT_W2B, m_bPaintW2B);
    DDX_Check(pDX, PO_IDC_TRUE_PAPER_SIZE, m_bTruePaperSize);
    DDX_Check(pDX, PO_IDC_COVER_SHEETS, m_bCoverSheets);
}

BOOL CPrintoutDialog::OnInitDialog()
{
    // The lists are filled before the base class runs, because its OnInitDialog moves the members
    // into the controls and DDX_CBIndex can only select an entry that already exists.
    KvFillComboWithStrings(this, PO_IDC_AREA_MODE, PO_IDS_AREA_ITEMS, 2);
    KvFillComboWithStrings(this, PO_IDC_COIL_COMMENT, PO_IDS_COIL_ITEMS, 3);
    KvFillComboWithStrings(this, PO_IDC_FINENESS, PO_IDS_FINENESS_ITEMS, 5);
    KvFillComboWithStrings(this, PO_IDC_PAGE_TYPE, PO_IDS_PAGE_TYPE_ITEMS, 11);

    // The starting scale and offsets are the last ones confirmed, from the profile. The printer's
    // own section in printer.ini is consulted only when the user changes the printer.
    PoReadScaleAndOffsets(m_dScale, m_nOffsetHX, m_nOffsetHY, m_nOffsetVX, m_nOffsetVY);
    m_bMonochrome = PoProfileInt(L"PRINTOUT", L"DISABLE_COLOR", 1);
    m_nLineWidth = static_cast<UINT>(PoProfileInt(L"PRINTOUT", L"EMPHASIS_WIDTH", 0));
    m_nFineness = PoProfileInt(L"PRINTOUT", L"DASH_TYPE", 2);
    m_nCoilComment = PoProfileInt(L"PRINTOUT", L"COIL_COMMENT", 0);
    m_bOptionAreas = PoProfileInt(L"OPTION", L"PRINT", 0);
    m_bAutoClose = PoProfileInt(L"OPTION", L"AUTO_CLOSE", 1);
    m_bRemakeReference = PoProfileInt(L"OPTION", L"RESTRUCT_REFERENCE", 1);
    m_bProgramNumber = PoProfileInt(L"PRINTOUT", L"PPCPN", 1);
    // A box of our own, kept because without it an A3 drawing always came
    // out shrunk onto the printer's A4: an A3 page comes out on A3 unless
    // the user asks for the printer's paper.
    m_bTruePaperSize = PoProfileInt(L"PRINTOUT", L"TRUE_PAPER_SIZE", 1);
    // A box of our own, kept because a cover format chosen here otherwise
    // printed no cover sheet at all: the hand-over carried a fixed "none".
    m_bCoverSheets = PoProfileInt(L"PRINTOUT", L"COVER_SHEETS", 0);
    m_bPaintW2B = PoProfileInt(L"PRINTOUT", L"PAINT_W2B", 1);
    m_strPrinter = KvPrintHost().PrinterName();
    m_strCoverFormat2 = KvFileBaseName(TheProgramSettings().cover.format2);
    // An existing selection is what gets printed by default.
    if (m_bSelection && m_strDrawing == m_strDocumentPath)
        m_nRange = 3;
    else if (m_nRange == 3)
        m_nRange = 4;

    // The base class transfers the members to the controls here. Values set above therefore appear
    // without further calls, while code that works on the filled controls, such as ApplyRangeRules
    // with its look at the checked button, has to come after.
    CDialog::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(PO_IDC_LINE_WIDTH_SPIN)))
        spin->SetRange32(0, 256);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(PO_IDC_COPIES_SPIN)))
        spin->SetRange32(1, 255);

    // The details start hidden.
    m_details.Attach(*this, PO_IDC_DETAILS);
    // The collate picture sits under the "Collate" box.
    if (CWnd* collate = GetDlgItem(PO_IDC_COLLATE)) {
        // GetWindowRect answers in screen coordinates but OnPaint draws in client coordinates,
        // hence the conversion. The picture starts 20 pixels below the top edge of the box.
        CRect box;
        collate->GetWindowRect(&box);
        ScreenToClient(&box);
        m_ptCollate = CPoint(box.left, box.top + 20);
    }
    for (int i = 0; i < 3; ++i)
        m_hPages[i] = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(PO_IDI_PAGE_FIRST + i));
    // Plain figures only.
    KvNoInputMethod(this, {PO_IDC_LINE_WIDTH, PO_IDC_OFS_HX, PO_IDC_OFS_HY, PO_IDC_OFS_VX, PO_IDC_OFS_VY,
                           PO_IDC_SCALE});
    ApplyRangeRules();
    ShowCoverFormats();
    return TRUE;
}

// The member is set straight from the box because OnPaint reads m_bCollate, which otherwise would
// not change until the next UpdateData. Only the picture's rectangle is invalidated; with 32-pixel
// icons the furthest one ends at 127 across and 46 down, inside the 150 by 50 used here.
void CPrintoutDialog::OnCollate()
{
    m_bCollate = IsDlgButtonChecked(PO_IDC_COLLATE) ? 1 : 0;
    CRect picture(m_ptCollate, CSize(150, 50));
    InvalidateRect(&picture);
}

void CPrintoutDialog::OnPaint()
{
    CPaintDC dc(this);
    const int x = m_ptCollate.x, y = m_ptCollate.y;
    if (m_bCollate) {
        // Two collated copies: 3, 2, 1 stacked, twice.
        for (int copy = 0; copy < 2; ++copy) {
            // The second copy is drawn 50 pixels to the right. Within a copy the icons step 12
            // left and 7 down, from x + 40 for the third page to x + 16 for the first, which is
            // drawn last and so lies on top.
            const int dx = 50 * copy;
            for (int i = 0; i < 3; ++i)
                if (m_hPages[2 - i] != nullptr)
                    dc.DrawIcon(x + dx + 40 - 12 * i, y + 7 * i, m_hPages[2 - i]);
        }
        return;
    }
    // Uncollated: each page twice.
    for (int i = 0; i < 3; ++i) {
        if (m_hPages[i] == nullptr)
            continue;
        dc.DrawIcon(x + 35 * i + 25, y + 3, m_hPages[i]);
        dc.DrawIcon(x + 35 * i + 13, y + 10, m_hPages[i]);
    }
}

HBRUSH CPrintoutDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The printer and the output drawing read like entries, not greyed.
    if (pWnd != nullptr && (pWnd->GetDlgCtrlID() == PO_IDC_PRINTER || pWnd->GetDlgCtrlID() == PO_IDC_DRAWING)) {
        // The text background is set as well as the brush, since the brush fills only the area
        // around the text. GetSysColorBrush returns a brush owned by the system, which must not be
        // deleted.
        pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The two format names are not part of DoDataExchange, so UpdateData(FALSE) does not refresh them.
// This has to be called whenever one of the members changes.
void CPrintoutDialog::ShowCoverFormats()
{
    SetDlgItemText(PO_IDC_COVER_FORMAT, KvFileBaseName(m_strCoverFormat));
    SetDlgItemText(PO_IDC_COVER_FORMAT2, KvFileBaseName(m_strCoverFormat2));
    // Cover sheets need a cover format to print.
    KvEnableDlgItem(this, PO_IDC_COVER_SHEETS, !m_strCoverFormat.IsEmpty());
}

// A format chosen for the covers or their contents asks for cover sheets.
void CPrintoutDialog::OnCoverChosen(CString& field, const CString& chosen)
{
    // An empty name leaves the format and the cover sheet box untouched. Otherwise member and
    // check box are set together, so that a later UpdateData in either direction does not undo the
    // tick.
    if (chosen.IsEmpty())
        return;
    field = chosen;
    m_bCoverSheets = 1;
    CheckDlgButton(PO_IDC_COVER_SHEETS, BST_CHECKED);
    ShowCoverFormats();
}

void CPrintoutDialog::OnChooseCoverFormat()
{
    OnCoverChosen(m_strCoverFormat, KvChooseFormatFile(m_hWnd, KvFileBaseName(m_strCoverFormat)));
}

void CPrintoutDialog::OnChooseCoverFormat2()
{
    OnCoverChosen(m_strCoverFormat2, KvChooseFormatFile(m_hWnd, KvFileBaseName(m_strCoverFormat2)));
}

// Enables the controls that suit the checked range button, reading the button itself because
// m_nRange lags behind until the next UpdateData. With no button checked, range stays -1 and the
// page list controls are disabled.
void CPrintoutDialog::ApplyRangeRules()
{
    int range = -1;
    for (int i = 0; i < 6; ++i)
        if (IsDlgButtonChecked(PoKRangeButtons[i]))
            range = i;
    const BOOL list = range == 5;
    KvEnableDlgItem(this, PO_IDC_PAGES, list);
    KvEnableDlgItem(this, PO_IDC_PAGE_LIST, list);
    KvEnableDlgItem(this, PO_IDC_PAGES_HINT, list);
    // Selection and current page belong to the document the dialog was opened for. Once
    // OnChangeDrawing has picked another file they mean nothing, so both ranges are disabled.
    const BOOL own = m_strDrawing == m_strDocumentPath;
    KvEnableDlgItem(this, PO_IDC_RANGE_SELECTION, m_bSelection && own);
    KvEnableDlgItem(this, PO_IDC_AREA_MODE, m_bSelection && own && range == 3);
    KvEnableDlgItem(this, PO_IDC_RANGE_CURRENT, own);
    KvEnableDlgItem(this, PO_IDC_PAGE_TYPE, range != 3);
}

void CPrintoutDialog::OnRangeClicked() { ApplyRangeRules(); }

// Takes the pages from m_strDrawing, the drawing to be printed, which may differ from the document
// the dialog was opened for.
void CPrintoutDialog::OnPageList() { KvAddChosenPages(*this, PO_IDC_PAGES, m_strDrawing); }

void CPrintoutDialog::OnChangePrinter()
{
    // Entries typed so far are read in first; otherwise the UpdateData(FALSE) below would
    // overwrite them with older member values. An invalid entry ends the change before a printer
    // is asked for.
    if (!UpdateData(TRUE))
        return;
    const CString chosen = KvPrintHost().ChoosePrinter(this);
    // The same printer, compared without regard to case, ends here. Reloading its stored values
    // would throw away a scale or offset the user has just typed.
    if (chosen.CompareNoCase(m_strPrinter) == 0)
        return;
    m_strPrinter = chosen;
    const BOOL loaded = LoadPrinterIni(chosen);
    UpdateData(FALSE);
    ApplyRangeRules();
    if (loaded)
        AfxMessageBox(PO_IDS_PRINTER_INI_LOADED, MB_OK | MB_ICONINFORMATION);
}

void CPrintoutDialog::OnChangeDrawing()
{
    if (!UpdateData(TRUE))
        return;
    CString filter;
    // Kept: the filter also offers the ZMX and PDG drawings, which the
    // program opens and prints like the others; without them such a drawing
    // could not be chosen to print at all.
    filter.LoadString(PO_IDS_DRAWING_FILTER);
    // The open dialog that shows the drawing's pages before it is chosen.
    CPreviewFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter,
                              this);
    // The dialog starts in the document's own folder: for "C:\Work\a.zmx" that is "C:\Work". A
    // path without a backslash, as with a document that has no file yet, falls back to the project
    // folder.
    CString folder = m_strDocumentPath;
    const int sep = folder.ReverseFind(L'\\');
    folder = sep >= 0 ? folder.Left(sep) : TheAppSettingValues().pathProject;
    // The dialog keeps only a pointer into folder's buffer, so folder must stay unchanged until
    // DoModal has returned.
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    m_strDrawing = dialog.GetSelectedPath();
    if (m_strDrawing != m_strDocumentPath) {
        // Selection and current page cannot apply to another file, and ApplyRangeRules is about to
        // disable both, so the choice moves to the typed list.
        if (m_nRange == 3 || m_nRange == 4)
            m_nRange = 5;
    }
    // An open drawing may hold pages not yet written to its file.
    if (const CLentraxDoc* open = FindOpenDrawingDoc(m_strDrawing)) {
        // The page count matters because OnOK builds the "all pages" range from it. The open
        // document is asked first, and the file's header is read only when the drawing is not
        // open.
        m_nPageCount = open->m_ZbnHeader.pageCount;
    } else {
        CDLL_Rawfile raw;
        if (raw.ZumenHeaderRead(m_strDrawing.GetString()))
            m_nPageCount = raw.m_ZbnHeader.pageCount;
    }
    UpdateData(FALSE);
    ApplyRangeRules();
}

void CPrintoutDialog::OnDetails()
{
    m_details.Toggle();
    PoWriteInt(L"PRINTOUT", L"DETAIL", m_details.IsShown());
}

void CPrintoutDialog::OnHelpButton() { ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, PoKPrintHelp); }

void CPrintoutDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Turns the range into the page text that goes into the request: 12 pages under "all" give
    // "1-12", and the marked ranges give fixed words instead of numbers. Only a typed list needs
    // checking, and a bad one keeps the dialog open with the focus in the field.
    switch (m_nRange) {
    case 0:
        m_strPages.Format(L"1-%d", m_nPageCount);
        break;
    case 1:
        m_strPages = L"marking";
        break;
    case 2:
        m_strPages = L"not-marking";
        break;
    case 3:
        // The page type list is disabled for a selection but may still hold an earlier choice,
        // which must not filter the selected items.
        m_nPageType = 0;
        break;
    case 4:
        m_strPages.Format(L"%d", m_nCurrentPage);
        SetDlgItemText(PO_IDC_PAGES, m_strPages);
        break;
    default:
        if (!IsValidPageList(m_strPages)) {
            AfxMessageBox(PO_IDS_BAD_PAGES, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(PO_IDC_PAGES))
                edit->SetFocus();
            return;
        }
        break;
    }
    // Entry 0 of the page type list means no filter, so the main window is sent the index less
    // one: entry 3 goes out as 2. SendMessage returns only after the message is handled, so
    // passing the address of m_strPages is sound. An answer of 0 keeps the dialog open; without a
    // main window the check counts as passed.
    if (m_nRange != 3 && m_nPageType != 0) {
        CWnd* main = AfxGetMainWnd();
        const LRESULT has = main != nullptr
                                ? main->SendMessage(PoFM_HAS_PAGE_TYPE_IN_RANGE, static_cast<WPARAM>(m_nPageType - 1),
                                                    reinterpret_cast<LPARAM>(&m_strPages))
                                : 1;
        if (has == 0) {
            AfxMessageBox(PO_IDS_NO_PAGE_OF_TYPE, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Settings are stored only after every check above has passed, so a refused OK writes nothing.
    // SavePrinterIni below adds the scale and offsets to the printer's own section, where a later
    // change back to this printer finds them.
    PoWriteScaleAndOffsets(m_dScale, m_nOffsetHX, m_nOffsetHY, m_nOffsetVX, m_nOffsetVY);
    PoWriteInt(L"PRINTOUT", L"DISABLE_COLOR", m_bMonochrome);
    PoWriteInt(L"PRINTOUT", L"EMPHASIS_WIDTH", static_cast<int>(m_nLineWidth));
    PoWriteInt(L"PRINTOUT", L"DASH_TYPE", m_nFineness);
    PoWriteInt(L"PRINTOUT", L"COIL_COMMENT", m_nCoilComment);
    PoWriteInt(L"OPTION", L"PRINT", m_bOptionAreas);
    PoWriteInt(L"OPTION", L"AUTO_CLOSE", m_bAutoClose);
    PoWriteInt(L"OPTION", L"RESTRUCT_REFERENCE", m_bRemakeReference);
    PoWriteInt(L"PRINTOUT", L"PPCPN", m_bProgramNumber);
    PoWriteInt(L"PRINTOUT", L"TRUE_PAPER_SIZE", m_bTruePaperSize);
    PoWriteInt(L"PRINTOUT", L"COVER_SHEETS", m_bCoverSheets);
    PoWriteInt(L"PRINTOUT", L"PAINT_W2B", m_bPaintW2B);
    SavePrinterIni(m_strPrinter);
    if (m_bAutoClose || m_pDocument == nullptr) {
        // EndDialog is called directly because MFC's CDialog::OnOK would run UpdateData(TRUE)
        // again and replace the page text built above with whatever the edit field holds.
        EndDialog(IDOK);
        return;
    }
    // With automatic closing off and a document at hand, the job is written from here and the
    // dialog stays open for another one.
    KvPrintRequest request = ToRequest();
    KvWritePrintFiles(*m_pDocument, request);
    if (m_strPages == L"marking" || m_strPages == L"not-marking")
        SetDlgItemText(PO_IDC_PAGES, L"");
}

// ---- Print Format File ----

BEGIN_MESSAGE_MAP(CFmtoutDialog, CDialog)
    ON_BN_CLICKED(PO_IDC_FMT_CHANGE, OnChange)
END_MESSAGE_MAP()

CFmtoutDialog::CFmtoutDialog(CWnd* parent) : CDialog(PO_IDD_FMTOUT, parent) {}

void CFmtoutDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, PO_IDC_FMT_PRINTER, m_strPrinter);
    DDX_Text(pDX, PO_IDC_FMT_FILE, m_strFileName);
    DDX_Text(pDX, PO_IDC_FMT_HX, m_nOffsetHX);
    DDX_Text(pDX, PO_IDC_FMT_HY, m_nOffsetHY);
    DDX_Text(pDX, PO_IDC_FMT_VX, m_nOffsetVX);
    DDX_Text(pDX, PO_IDC_FMT_VY, m_nOffsetVY);
    DDX_Text(pDX, PO_IDC_FMT_SCALE, m_dScale);
    DDV_MinMaxDouble(pDX, m_dScale, 0.001, 100.0);
}

BOOL CFmtoutDialog::OnInitDialog()
{
    // Loaded before the base class call below, which is what puts the values into the controls.
    PoReadScaleAndOffsets(m_dScale, m_nOffsetHX, m_nOffsetHY, m_nOffsetVX, m_nOffsetVY);
    m_strPrinter = KvPrintHost().PrinterName();
    CDialog::OnInitDialog();
    // Orientation 1 opens the vertical pair of offsets, any other value the horizontal pair. The
    // disabled pair is still exchanged and saved, so its stored values survive an OK.
    const BOOL vertical = m_nOrientation == 1;
    KvEnableDlgItem(this, PO_IDC_FMT_HX, !vertical);
    KvEnableDlgItem(this, PO_IDC_FMT_HY, !vertical);
    KvEnableDlgItem(this, PO_IDC_FMT_VX, vertical);
    KvEnableDlgItem(this, PO_IDC_FMT_VY, vertical);
    return TRUE;
}

void CFmtoutDialog::OnChange()
{
    if (!UpdateData(TRUE))
        return;
    // Only the name shown changes; unlike the drawing dialog, this one does not load the scale and
    // offsets stored for the new printer. Writing the single field leaves the other entries alone.
    m_strPrinter = KvPrintHost().ChoosePrinter(this);
    SetDlgItemText(PO_IDC_FMT_PRINTER, m_strPrinter);
}

void CFmtoutDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    PoWriteScaleAndOffsets(m_dScale, m_nOffsetHX, m_nOffsetHY, m_nOffsetVX, m_nOffsetVY);
    EndDialog(IDOK);
}

// ---- Symbol List Output ----

BEGIN_MESSAGE_MAP(CVelumarkDlg, CDialog)
    ON_BN_CLICKED(PO_IDC_VM_BROWSE, OnBrowse)
    ON_BN_CLICKED(PO_IDC_VM_ALL, OnAllSymbols)
END_MESSAGE_MAP()

CVelumarkDlg::CVelumarkDlg(CWnd* parent) : CDialog(PO_IDD_VELUMARK, parent) {}

// Judges by the last extension only, without regard to case: "parts.smw" passes, while
// "parts.smw.bak" and a name with no extension do not. The file is not opened.
BOOL CVelumarkDlg::IsSymbolLibrary(const CString& path)
{
    const CString ext = PathFindExtension(path.GetString());
    return ext.CompareNoCase(L".SMW") == 0 ? TRUE : FALSE;
}

void CVelumarkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, PO_IDC_VM_FILE, m_strSymbolFile);
    DDX_Text(pDX, PO_IDC_VM_FIRST, m_nFirstNumber);
    DDV_MinMaxUInt(pDX, m_nFirstNumber, 1, 9999);
    DDX_Text(pDX, PO_IDC_VM_LAST, m_nLastNumber);
    DDV_MinMaxUInt(pDX, m_nLastNumber, 1, 9999);
    DDX_Check(pDX, PO_IDC_VM_ATTRIBUTES, m_bAttributeTexts);
    DDX_Check(pDX, PO_IDC_VM_MARKS, m_bPositionMarks);
    DDX_Check(pDX, PO_IDC_VM_EMPTY, m_bEmptyNumbers);
}

// The three options come from the SYMBOL section that KvPrintSymbolList writes after OK. The
// dialog itself saves nothing, so a cancelled run leaves the stored options as they were.
BOOL CVelumarkDlg::OnInitDialog()
{
    const CString ini = PoBatchIniPath();
    m_bAttributeTexts = static_cast<int>(GetPrivateProfileInt(L"SYMBOL", L"ATT_STRING", 1, ini.GetString()));
    m_bPositionMarks = static_cast<int>(GetPrivateProfileInt(L"SYMBOL", L"POINT", 1, ini.GetString()));
    m_bEmptyNumbers = static_cast<int>(GetPrivateProfileInt(L"SYMBOL", L"SPACE_OUT", 0, ini.GetString()));
    return CDialog::OnInitDialog();
}

void CVelumarkDlg::OnBrowse()
{
    CString filter, title;
    filter.LoadString(PO_IDS_SYMBOL_FILTER);
    title.LoadString(PO_IDS_SELECT_SYMBOL_FILE);
    CString folder = TheAppSettingValues().pathSymbol;
    if (folder.IsEmpty())
        folder = KvAppShell().GetProgramFolder();
    // The filter does not stop a user from typing a name with another extension, so the question
    // is repeated until a symbol library is chosen or the dialog is cancelled. The earlier file
    // name stays in place on cancel.
    for (;;) {
        CFileDialog dialog(TRUE, L"SMW", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter, this);
        dialog.m_ofn.lpstrTitle = title.GetString();
        dialog.m_ofn.lpstrInitialDir = folder.GetString();
        if (dialog.DoModal() != IDOK)
            return;
        const CString path = dialog.GetPathName();
        if (!IsSymbolLibrary(path)) {
            AfxMessageBox(PO_IDS_WRONG_FILE, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        m_strSymbolFile = path;
        SetDlgItemText(PO_IDC_VM_FILE, path);
        return;
    }
}

// Fills in the full span that DoDataExchange accepts, 1 to 9999. Only the edit fields change here;
// the members follow when OK reads the controls.
void CVelumarkDlg::OnAllSymbols()
{
    SetDlgItemText(PO_IDC_VM_FIRST, L"1");
    SetDlgItemText(PO_IDC_VM_LAST, L"9999");
}

// ---- File > Print of formats and symbol libraries ----

BOOL KvRunFormatOutDialog(KvFormatOutFields& fields)
{
    // File name and orientation go in, scale and offsets come out. After a cancel the caller's
    // fields are unchanged.
    CFmtoutDialog dialog;
    dialog.m_strFileName = fields.fileName;
    dialog.m_nOrientation = fields.orientation;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fields.scale = dialog.m_dScale;
    fields.offsetHX = dialog.m_nOffsetHX;
    fields.offsetHY = dialog.m_nOffsetHY;
    fields.offsetVX = dialog.m_nOffsetVX;
    fields.offsetVY = dialog.m_nOffsetVY;
    return TRUE;
}

void KvPrintFormatDocument(CLentraxDoc& doc)
{
    // The format shown by the active view; without one nothing is printed.
    CView* view = nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        if (CFrameWnd* child = frame->GetActiveFrame())
            view = child->GetActiveView();
    if (view == nullptr || view->GetDocument() != &doc)
        return;
    // A view that is not a CPageView has no page number, so page 0 is used.
    const CPageView* shown = dynamic_cast<const CPageView*>(view);
    CDataContainer* page = doc.GetPageData(shown != nullptr ? shown->GetViewPageNo() : 0);
    const int paper = page != nullptr ? page->m_PageInfo.paperKind : 1;
    CFmtoutDialog dialog;
    dialog.m_strFileName = doc.GetPathName();
    // Paper kinds 0 and 2 count as vertical (1), all others as horizontal (2). A missing page is
    // treated as kind 1 and so comes out horizontal. The result decides which offset pair
    // CFmtoutDialog lets the user edit.
    dialog.m_nOrientation = paper == 0 || paper == 2 ? 1 : 2;
    if (dialog.DoModal() != IDOK)
        return;
    const CString ini = PoBatchIniPath();
    // CFmtoutDialog does not ask for copies, so one uncollated copy is written before the start,
    // replacing any other count left in the ini file.
    WritePrivateProfileString(L"DEVMODE", L"COPIES", L"1", ini.GetString());
    WritePrivateProfileString(L"DEVMODE", L"COLLATE", L"0", ini.GetString());
    const AppSettingValues& app = TheAppSettingValues();
    KvStartPrintProgram(L"KVPTR.EXE",
                        KvFormatPrintParameters(app.pathSymbol, app.pathFormat, dialog.m_strFileName, dialog.m_dScale,
                                                dialog.m_nOffsetHX, dialog.m_nOffsetHY, dialog.m_nOffsetVX,
                                                dialog.m_nOffsetVY));
}

void KvPrintSymbolList(CLentraxDoc& doc, int currentNumber)
{
    CVelumarkDlg dialog;
    dialog.m_strSymbolFile = doc.GetPathName();
    // Both ends of the span start at the current symbol, so confirming the dialog unchanged prints
    // just that one.
    dialog.m_nFirstNumber = dialog.m_nLastNumber = static_cast<UINT>(currentNumber);
    if (dialog.DoModal() != IDOK)
        return;
    const CString temp = KvAppShell().GetTemporaryFolder();
    wchar_t copy[MAX_PATH + 1] = {};
    // With 0 as its number, GetTempFileName also creates an empty file under the name it returns.
    // From here on, each path that does not hand the file to the print program has to delete it.
    if (GetTempFileName(temp.GetString(), L"~SPO", 0, copy) == 0)
        return;
    // FALSE allows overwriting, which is needed because the target already exists as the empty
    // file created above. The source is the library on disk under the chosen path, which may
    // differ from the open document's.
    if (!CopyFile(dialog.m_strSymbolFile.GetString(), copy, FALSE)) {
        DeleteFile(copy);
        return;
    }
    const CString ini = PoBatchIniPath();
    // Stores any non-zero value as "1", so the ini file holds only 0 or 1. The options are written
    // before the program is started.
    auto put = [&](const wchar_t* key, int value) {
        WritePrivateProfileString(L"SYMBOL", key, value ? L"1" : L"0", ini.GetString());
    };
    put(L"ATT_STRING", dialog.m_bAttributeTexts);
    put(L"POINT", dialog.m_bPositionMarks);
    put(L"SPACE_OUT", dialog.m_bEmptyNumbers);
    CString title;
    title.LoadString(PO_IDS_SYMBOL_LIST_TITLE);
    const CString parameters = KvSymbolListParameters(copy, dialog.m_strSymbolFile,
                                                      static_cast<int>(dialog.m_nFirstNumber),
                                                      static_cast<int>(dialog.m_nLastNumber), title);
    // The copy is the job's; only a start that failed leaves it to us.
    if (!KvStartPrintProgram(L"Velumark.EXE", parameters))
        DeleteFile(copy);
}
