/*
 * Implements the five tabs of the page property sheet: type, texts, source drawing, environment
 * and date. They share one working CPageInfo record, fetched from the sheet by message whenever it
 * is needed. Controls are filled from the record when a tab is activated and written back when it
 * is left, except on the source drawing tab, which reads on creation and writes on apply.
 * Old-format mode, asked of the main frame, disables some fields and shortens some text limits.
 * Without a record the transfer is skipped.
 */
#include "formats/PagePropertyPages.h"

#include "common/DesignerList.h"
#include "common/DrawingConvert.h"
#include "controls/DialogItems.h"
#include "document/PageTitle.h"
#include "files/CreateDrawingDialog.h"
#include "files/FrameFileHost.h"
#include "files/FramePageServices.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/PagePropertyRules.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/Document.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/core/Time.h"
#include "platform/win/DataExchange.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "settings/UserSetClass.h"
#include "uitools/CollectFile.h"
#include "view/ViewMessages.h"

namespace {

constexpr UINT PP_kOldFormatMode = 33487;        // the main frame's old-format flag
constexpr UINT PP_kCheckSymbol = WM_APP + 0x14A;  // posted by the Environment page to itself

// Type page
constexpr int PP_IDC_TYPE_FIRST = 1300;  // ten radio buttons, types 0..9
constexpr int PP_IDC_CLASS = 1310;
constexpr int PP_IDC_TYPE_TEXT = 1311;
// The string ids run parallel to the page types, so type 3 has its description at 24249.
constexpr UINT PP_kTypeTexts = 24246;    // 24246..24255
constexpr int PP_kPageTypes = 10;
constexpr int PP_kClasses = 256;

// Info. page
constexpr int PP_IDC_PAGE_NAME = 1320;
constexpr int PP_IDC_DRAFTER = 1321;
constexpr int PP_IDC_REVISER = 1322;
constexpr int PP_IDC_COMMENT1 = 1323;    // to 1327
constexpr int PP_IDC_DRAFTER_LABEL = 1331;
constexpr int PP_IDC_REVISER_LABEL = 1332;
constexpr int PP_IDC_COMMENT3_LABEL = 1335;
constexpr int PP_IDC_COMMENT4_LABEL = 1336;

// Source Drawing page
constexpr int PP_IDC_SOURCE = 1340;
constexpr int PP_IDC_BASIC_NO = 1341;
constexpr int PP_IDC_SOURCE_LABEL = 1342;
constexpr int PP_IDC_BASIC_NO_LABEL = 1343;
constexpr int PP_kSourceLength = 40;

// Environment page
constexpr int PP_IDC_SYMBOL = 1350;
constexpr int PP_IDC_SCALE = 1351;
constexpr int PP_IDC_SHEET = 1352;
constexpr int PP_IDC_CHANGING = 1353;
constexpr int PP_IDC_PLC_LABEL = 1354;
constexpr UINT PP_kSymbolMissing = 24849;
constexpr int PP_kOldSymbolTitle = 15;
constexpr const wchar_t* PP_kScales[] = {L"1/1", L"1/2", L"1/3", L"1/4", L"1/5", L"1/10", L"1/100"};

// Date page
constexpr int PP_IDC_DATE_FIRST = 1360;  // date, time of created, edited, printed
constexpr int PP_IDC_PRINTED_LABEL = 1368;

// The message result is taken as the record's address, so a page writes straight into the object
// the sheet hands out. A page without a sheet gets null, and callers must test for it.
CPageInfo* PP_SheetRecord(CPropertySheet* sheet)
{
    return sheet != nullptr ? reinterpret_cast<CPageInfo*>(sheet->SendMessage(PPS_GET_PAGE_INFO, 0, 0)) : nullptr;
}

CView* PP_ActiveView()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? reinterpret_cast<CView*>(main->SendMessage(FM_GET_ACTIVE_VIEW, 0, 0)) : nullptr;
}

void PP_LimitText(CWnd* page, int id, int chars)
{
    // Combo boxes and edit boxes need different limit messages. Ids 1320 to 1322 are the name
    // combos, so 1321 gets CB_LIMITTEXT while 1323 gets EM_LIMITTEXT; a new combo outside that
    // range would be sent the wrong message.
    if (CWnd* item = page->GetDlgItem(id))
        item->SendMessage(id >= PP_IDC_PAGE_NAME && id <= PP_IDC_REVISER ? CB_LIMITTEXT : EM_LIMITTEXT,
                          static_cast<WPARAM>(chars), 0);
}

}  // namespace

// ---- CPagePropertyPageBase ----

CPageInfo* CPagePropertyPageBase::WorkingRecord() const { return PP_SheetRecord(GetSheet()); }

ZbnHeaderED* CPagePropertyPageBase::DrawingHeader() const
{
    CPropertySheet* sheet = GetSheet();
    return sheet != nullptr ? reinterpret_cast<ZbnHeaderED*>(sheet->SendMessage(PPS_GET_HEADER, 0, 0)) : nullptr;
}

// Asked afresh on each call. Without a main window the answer is false, so the full fields and
// limits apply.
bool CPagePropertyPageBase::IsOldFormatMode()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr && main->SendMessage(PP_kOldFormatMode, 0, 0) != 0;
}

// ---- Type ----

CPagePropertyType::CPagePropertyType() : CPagePropertyPageBase(IDD) {}

BOOL CPagePropertyType::OnInitDialog()
{
    CPagePropertyPageBase::OnInitDialog();
    if (IsOldFormatMode()) {
        KvEnableDlgItems(this, {PP_IDC_TYPE_FIRST + 2, PP_IDC_TYPE_FIRST + 5}, FALSE);
    }
    if (auto* classes = static_cast<CComboBox*>(GetDlgItem(PP_IDC_CLASS))) {
        const SettingsAppServices& services = GetSettingsAppServices();
        CUserSetClass** list = services.pageClasses ? services.pageClasses() : nullptr;
        // Without a count service the list is taken to hold 256 entries. Each number gets a row
        // even where no entry exists, because OnSetActive and OnKillActive use the row index as
        // the class number: class 7 must be row 7.
        const int count = services.pageClassCount ? services.pageClassCount() : PP_kClasses;
        for (int i = 0; i < PP_kClasses; ++i) {
            const CUserSetClass* entry = list != nullptr && i < count ? list[i] : nullptr;
            CString text;
            text.Format(L"%3d,%s", i, entry != nullptr ? entry->m_strName.GetString() : L"");
            classes->AddString(text);
        }
    }
    return TRUE;
}

BOOL CPagePropertyType::OnSetActive()
{
    if (const CPageInfo* info = WorkingRecord()) {
        m_nPageType = info->pageKind;
        m_nClassNo = info->m_nClassNo;
    }
    // A type outside 0..9 leaves all ten buttons clear.
    for (int i = 0; i < PP_kPageTypes; ++i)
        CheckDlgButton(PP_IDC_TYPE_FIRST + i, i == m_nPageType ? BST_CHECKED : BST_UNCHECKED);
    // A class number of 256 or more has no row and clears the selection. OnKillActive ignores an
    // empty selection, so such a number is kept unless the user picks a row.
    if (auto* classes = static_cast<CComboBox*>(GetDlgItem(PP_IDC_CLASS)))
        classes->SetCurSel(m_nClassNo < PP_kClasses ? m_nClassNo : -1);
    ShowType();
    return TRUE;
}

void CPagePropertyType::ShowType()
{
    CString text;
    if (m_nPageType >= 0 && m_nPageType < PP_kPageTypes)
        text.LoadString(PP_kTypeTexts + static_cast<UINT>(m_nPageType));
    SetDlgItemText(PP_IDC_TYPE_TEXT, text);
}

BOOL CPagePropertyType::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // One range test serves all ten buttons: id 1304 selects type 4. The other buttons are cleared
    // explicitly, so showing a single choice does not depend on how the template groups them.
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= PP_IDC_TYPE_FIRST && id < PP_IDC_TYPE_FIRST + PP_kPageTypes) {
        for (int i = 0; i < PP_kPageTypes; ++i)
            CheckDlgButton(PP_IDC_TYPE_FIRST + i, PP_IDC_TYPE_FIRST + i == id ? BST_CHECKED : BST_UNCHECKED);
        m_nPageType = id - PP_IDC_TYPE_FIRST;
        ShowType();
        // The sheet is told at once, although the record gets the new type only in OnKillActive.
        // The circuit tab therefore follows the button without waiting for this page to be left.
        if (CPropertySheet* sheet = GetSheet())
            sheet->SendMessage(PPS_ENABLE_CIRCUIT_TAB, m_nPageType < kFirstNonCircuitPageType ? 1 : 0, 0);
        return TRUE;
    }
    return CPagePropertyPageBase::OnCommand(wParam, lParam);
}

BOOL CPagePropertyType::OnKillActive()
{
    // With no button checked m_nPageType keeps its value, so a type outside 0..9 is written back
    // as it was read.
    for (int i = 0; i < PP_kPageTypes; ++i)
        if (IsDlgButtonChecked(PP_IDC_TYPE_FIRST + i) == BST_CHECKED)
            m_nPageType = i;
    if (auto* classes = static_cast<CComboBox*>(GetDlgItem(PP_IDC_CLASS)); classes != nullptr && classes->GetCurSel() >= 0)
        m_nClassNo = classes->GetCurSel();
    if (CPageInfo* info = WorkingRecord()) {
        info->pageKind = static_cast<WORD>(m_nPageType);
        info->m_nClassNo = static_cast<WORD>(m_nClassNo);
    }
    return TRUE;
}

// ---- Info. ----

BEGIN_MESSAGE_MAP(CPagePropertyInfo, CPagePropertyPageBase)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CPagePropertyInfo::CPagePropertyInfo() : CPagePropertyPageBase(IDD) {}

void CPagePropertyInfo::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    const bool old = IsOldFormatMode();
    DDX_Control(pDX, PP_IDC_PAGE_NAME, m_names[0]);
    DDX_Control(pDX, PP_IDC_DRAFTER, m_names[1]);
    DDX_Control(pDX, PP_IDC_REVISER, m_names[2]);
    DDX_CBString(pDX, PP_IDC_PAGE_NAME, m_strPageName);
    // Each length check must directly follow the exchange of its own control, because a failed
    // check puts the focus back on the control exchanged last.
    DDV_MaxChars(pDX, m_strPageName, old ? 40 : 80);
    DDX_CBString(pDX, PP_IDC_DRAFTER, m_strDrafter);
    DDV_MaxChars(pDX, m_strDrafter, 24);
    DDX_CBString(pDX, PP_IDC_REVISER, m_strReviser);
    DDV_MaxChars(pDX, m_strReviser, 24);
    // These limits repeat those OnInitDialog sets on the controls and must change together with
    // them, or text the box accepts would be refused here. The fifth comment, for example, takes
    // 20 characters in old-format mode and 40 otherwise.
    const int oldLimits[5] = {10, 10, 40, 40, 20};
    for (int i = 0; i < 5; ++i) {
        DDX_Text(pDX, PP_IDC_COMMENT1 + i, m_strComment[i]);
        DDV_MaxChars(pDX, m_strComment[i], old ? oldLimits[i] : 40);
    }
}

BOOL CPagePropertyInfo::OnInitDialog()
{
    CPagePropertyPageBase::OnInitDialog();
    // Enter and Escape stay the sheet's.
    for (CComboBoxAc& combo : m_names)
        combo.m_nDialogHosted = 1;
    if (CWnd* main = AfxGetMainWnd()) {
        // The list is only read here, not freed. GetNext returns the current title and advances
        // pos, so the loop has no step of its own; a null list gives a null start position and the
        // combo simply gets no titles.
        auto* titles = reinterpret_cast<CObList*>(main->SendMessage(FM_GETPAGETITLES, 0, 0));
        auto* combo = static_cast<CComboBox*>(GetDlgItem(PP_IDC_PAGE_NAME));
        for (POSITION pos = titles != nullptr ? titles->GetHeadPosition() : nullptr; pos != nullptr && combo != nullptr;)
            combo->AddString(static_cast<CPageTitle*>(titles->GetNext(pos))->m_strTitle);
    }
    CStringArray designers;
    GetDesignerNames(designers);
    for (int id : {PP_IDC_DRAFTER, PP_IDC_REVISER})
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id)))
            for (INT_PTR i = 0; i < designers.GetSize(); ++i)
                combo->AddString(designers[i]);
    const bool old = IsOldFormatMode();
    PP_LimitText(this, PP_IDC_PAGE_NAME, old ? 40 : 80);
    PP_LimitText(this, PP_IDC_DRAFTER, 24);
    PP_LimitText(this, PP_IDC_REVISER, 24);
    const int oldLimits[5] = {10, 10, 40, 40, 20};
    for (int i = 0; i < 5; ++i)
        PP_LimitText(this, PP_IDC_COMMENT1 + i, old ? oldLimits[i] : 40);
    if (old) {
        KvEnableDlgItems(this, {PP_IDC_DRAFTER, PP_IDC_REVISER, PP_IDC_DRAFTER_LABEL, PP_IDC_REVISER_LABEL,
                                PP_IDC_COMMENT1 + 2, PP_IDC_COMMENT1 + 3, PP_IDC_COMMENT3_LABEL, PP_IDC_COMMENT4_LABEL},
                         FALSE);
    }
    // Only the page name and the five comments are handed to the resizer, anchored on both sides
    // so that they widen with the page. The drafter and reviser combos are left out.
    for (int id : {PP_IDC_PAGE_NAME, PP_IDC_COMMENT1, PP_IDC_COMMENT1 + 1, PP_IDC_COMMENT1 + 2, PP_IDC_COMMENT1 + 3,
                   PP_IDC_COMMENT1 + 4})
        if (CWnd* item = GetDlgItem(id))
            m_resizer.Add(item, CDlgItemResizer::kLeft | CDlgItemResizer::kRight | CDlgItemResizer::kTop);
    return TRUE;
}

BOOL CPagePropertyInfo::OnSetActive()
{
    if (const CPageInfo* info = WorkingRecord()) {
        m_strPageName = info->m_strPageName;
        m_strDrafter = info->m_strDrafter;
        m_strReviser = info->m_strReviser;
        for (int i = 0; i < 5; ++i)
            m_strComment[i] = info->m_strComment[i];
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CPagePropertyInfo::OnKillActive()
{
    // A failed check returns FALSE, which keeps this tab active and leaves both the record and the
    // designer names untouched.
    if (!UpdateData(TRUE))
        return FALSE;
    // The drafted-by name ends first.
    AddDesignerName(m_strReviser);
    AddDesignerName(m_strDrafter);
    if (CPageInfo* info = WorkingRecord()) {
        info->m_strPageName = m_strPageName;
        info->m_strDrafter = m_strDrafter;
        info->m_strReviser = m_strReviser;
        for (int i = 0; i < 5; ++i)
            info->m_strComment[i] = m_strComment[i];
    }
    return TRUE;
}

void CPagePropertyInfo::OnSize(UINT nType, int cx, int cy)
{
    CPagePropertyPageBase::OnSize(nType, cx, cy);
    // WM_SIZE can arrive while the window is being created, before OnInitDialog has registered any
    // control, so an empty resizer is skipped.
    if (m_resizer.GetCount() > 0)
        m_resizer.Resize(this);
}

// ---- Source Drawing ----

CPagePropertySd::CPagePropertySd() : CPagePropertyPageBase(IDD) {}

void CPagePropertySd::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    DDX_Text(pDX, PP_IDC_SOURCE, m_strSourceDrawing);
    DDV_MaxChars(pDX, m_strSourceDrawing, PP_kSourceLength);
    DDX_Text(pDX, PP_IDC_BASIC_NO, m_strBasicDrawingNo);
    DDV_MaxChars(pDX, m_strBasicDrawingNo, PP_kSourceLength);
}

BOOL CPagePropertySd::OnInitDialog()
{
    // The members are loaded before the base call because its data exchange fills the controls
    // from them; loading them afterwards would leave the boxes empty.
    if (const CPageInfo* info = WorkingRecord()) {
        m_strSourceDrawing = info->m_strSourceDrawing;
        m_strBasicDrawingNo = info->m_strBasicDrawingNo;
    }
    CPagePropertyPageBase::OnInitDialog();
    PP_LimitText(this, PP_IDC_SOURCE, PP_kSourceLength);
    PP_LimitText(this, PP_IDC_BASIC_NO, PP_kSourceLength);
    if (IsOldFormatMode()) {
        KvEnableDlgItems(this, {PP_IDC_SOURCE, PP_IDC_BASIC_NO, PP_IDC_SOURCE_LABEL, PP_IDC_BASIC_NO_LABEL}, FALSE);
    }
    return TRUE;
}

BOOL CPagePropertySd::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // The record is filled before the base OnApply runs, so whatever that call sets off already
    // finds the new texts. A failed check above stops the apply with the record unchanged.
    if (CPageInfo* info = WorkingRecord()) {
        info->m_strSourceDrawing = m_strSourceDrawing;
        info->m_strBasicDrawingNo = m_strBasicDrawingNo;
    }
    return CPagePropertyPageBase::OnApply();
}

// ---- Environment ----

BEGIN_MESSAGE_MAP(CPagePropertyConfig, CPagePropertyPageBase)
    ON_MESSAGE(PP_kCheckSymbol, OnCheckSymbol)
END_MESSAGE_MAP()

CPagePropertyConfig::CPagePropertyConfig() : CPagePropertyPageBase(IDD) {}

// OnSetActive formats the changing number with this flag and OnKillActive parses it with the same
// one, so both must see the same header for a number to come back unchanged. No header counts as
// false.
bool CPagePropertyConfig::LetterStyle() const
{
    const ZbnHeaderED* header = DrawingHeader();
    return header != nullptr && header->changingNumberKind != 0;
}

// The search ignores case, as Windows file names do. An empty name is reported as not listed
// without searching.
bool CPagePropertyConfig::IsListedSymbol(const CString& name) const
{
    if (name.IsEmpty())
        return false;
    for (INT_PTR i = 0; i < m_symbols.GetSize(); ++i)
        if (m_symbols[i].CompareNoCase(name) == 0)
            return true;
    return false;
}

void CPagePropertyConfig::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    // The symbol combo is deliberately not exchanged here: OnSetActive and OnKillActive handle it
    // by row index, because a name without a row needs separate treatment.
    DDX_CBString(pDX, PP_IDC_SCALE, m_strScale);
    DDX_Text(pDX, PP_IDC_SHEET, m_strSheetName);
    DDV_MaxChars(pDX, m_strSheetName, IsOldFormatMode() ? 7 : 10);
    DDX_Text(pDX, PP_IDC_CHANGING, m_strChangingNo);
    DDV_MaxChars(pDX, m_strChangingNo, 3);
    DDX_Text(pDX, PP_IDC_PLC_LABEL, m_strPlcLabel);
    DDV_MaxChars(pDX, m_strPlcLabel, 50);
}

BOOL CPagePropertyConfig::OnInitDialog()
{
    CPagePropertyPageBase::OnInitDialog();
    m_symbols.RemoveAll();
    CString drawing;
    if (CView* view = PP_ActiveView(); view != nullptr && view->GetDocument() != nullptr)
        drawing = view->GetDocument()->GetPathName();
    CString ext = SymbolExtForDrawingExt(drawing);
    // Drops one leading dot, so the collector gets the bare extension whichever way the mapping
    // returns it.
    if (ext.Left(1) == L".")
        ext = ext.Mid(1);
    const CString folder = FrameFileHost().GetSymbolFolder();
    const bool oldFamily = KvFormatListSource().IsActiveDocOldFormat();
    if (!folder.IsEmpty() && !ext.IsEmpty()) {
        CCollectFile collector;
        collector.Collect(folder, ext, 0, 0);
        for (POSITION pos = collector.GetHeadPosition(); pos != nullptr;) {
            const CString title = collector.GetNext(pos);
            // For the old family a title of 15 characters still passes and one of 16 is dropped.
            // IsListedSymbol searches this same array, so a dropped title later counts as missing
            // even though its file exists.
            if (!title.IsEmpty() && !(oldFamily && title.GetLength() > PP_kOldSymbolTitle))
                m_symbols.Add(title);
        }
    }
    if (auto* symbols = static_cast<CComboBox*>(GetDlgItem(PP_IDC_SYMBOL)))
        for (INT_PTR i = 0; i < m_symbols.GetSize(); ++i)
            symbols->AddString(m_symbols[i]);
    if (auto* scales = static_cast<CComboBox*>(GetDlgItem(PP_IDC_SCALE))) {
        // These are suggestions only: the scale is exchanged as plain text with no check on its
        // form, so a typed value such as 1/20 also reaches the record.
        for (const wchar_t* scale : PP_kScales)
            scales->AddString(scale);
        ImmAssociateContext(scales->GetSafeHwnd(), nullptr);  // a scale is typed in plain figures
    }
    // The same limits as in DoDataExchange. Here they stop the typing; there they check the text
    // when the page is left.
    PP_LimitText(this, PP_IDC_SHEET, IsOldFormatMode() ? 7 : 10);
    PP_LimitText(this, PP_IDC_CHANGING, 3);
    PP_LimitText(this, PP_IDC_PLC_LABEL, 50);
    // Posted rather than sent, so a message box about the symbol comes after this function has
    // returned and not in the middle of setting up the page.
    PostMessage(PP_kCheckSymbol, 0, 0);
    return TRUE;
}

// Once per opening: a symbol file the folder does not hold is named.
LRESULT CPagePropertyConfig::OnCheckSymbol(WPARAM, LPARAM)
{
    const CPageInfo* info = WorkingRecord();
    if (info == nullptr || IsListedSymbol(info->m_strSymbolLibrary))
        return 0;
    CString format;
    format.LoadString(PP_kSymbolMissing);
    CString text;
    // The loaded string serves as the format, so any translation of it must keep a placeholder
    // that takes one string.
    text.Format(format.GetString(), info->m_strSymbolLibrary.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

BOOL CPagePropertyConfig::OnSetActive()
{
    if (const CPageInfo* info = WorkingRecord()) {
        m_strScale = info->m_strScale;
        m_strSheetName = info->m_strSheetName;
        m_strPlcLabel = info->m_strPlcLabel;
        m_strChangingNo = KvChangingNumberText(info->m_nChangingNo, LetterStyle());
        m_strSymbol = info->m_strSymbolLibrary;
    }
    UpdateData(FALSE);
    if (auto* symbols = static_cast<CComboBox*>(GetDlgItem(PP_IDC_SYMBOL))) {
        // The lookup starts at -1 to cover the whole combo and ignores case like IsListedSymbol,
        // so a name stored in other letter case still finds its row.
        const int index = IsListedSymbol(m_strSymbol) ? symbols->FindStringExact(-1, m_strSymbol) : CB_ERR;
        symbols->SetCurSel(index);
        // Remembered for OnKillActive, which must tell a name that had no row from a selection
        // that was taken away.
        m_bSymbolMissing = index == CB_ERR ? TRUE : FALSE;
    }
    return TRUE;
}

BOOL CPagePropertyConfig::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CPageInfo* info = WorkingRecord();
    if (info == nullptr)
        return TRUE;
    if (auto* symbols = static_cast<CComboBox*>(GetDlgItem(PP_IDC_SYMBOL))) {
        const int index = symbols->GetCurSel();
        // An unknown name survives a combo left empty.
        if (index >= 0) {
            symbols->GetLBText(index, m_strSymbol);
            info->m_strSymbolLibrary = m_strSymbol;
        } else if (!m_bSymbolMissing) {
            // Reached when the name had a row on activation but nothing is selected now, so the
            // empty selection is a real change and clears the stored name.
            info->m_strSymbolLibrary.Empty();
        }
    }
    info->m_strScale = m_strScale;
    info->m_strSheetName = m_strSheetName;
    info->m_strPlcLabel = m_strPlcLabel;
    info->m_nChangingNo = KvParseChangingNumber(m_strChangingNo, LetterStyle());
    return TRUE;
}

// ---- Date ----

CPagePropertyDate::CPagePropertyDate() : CPagePropertyPageBase(IDD) {}

void CPagePropertyDate::DoDataExchange(CDataExchange* pDX)
{
    CPagePropertyPageBase::DoDataExchange(pDX);
    // The pickers form pairs, date at the even index and time at the odd one: ids 1360 and 1361
    // are created, 1362 and 1363 edited, 1364 and 1365 printed. The loops below rely on this
    // order.
    for (int i = 0; i < 6; ++i)
        DDX_Control(pDX, PP_IDC_DATE_FIRST + i, m_pickers[i]);
}

BOOL CPagePropertyDate::OnInitDialog()
{
    CPagePropertyPageBase::OnInitDialog();
    // Text in single quotes is shown literally. The hh field is a twelve-hour clock, so tt is
    // needed to tell 03 in the morning from 03 in the afternoon.
    for (int i = 0; i < 6; ++i)
        m_pickers[i].SetFormat(i % 2 == 0 ? L"yyyy'/'MMM'/'dd' ('ddd')'" : L"tt hh':'mm':'ss");
    if (IsOldFormatMode()) {
        KvEnableDlgItems(this, {PP_IDC_PRINTED_LABEL, PP_IDC_DATE_FIRST + 4, PP_IDC_DATE_FIRST + 5}, FALSE);
    }
    return TRUE;
}

BOOL CPagePropertyDate::OnSetActive()
{
    const CPageInfo* info = WorkingRecord();
    if (info == nullptr)
        return TRUE;
    const std::int64_t times[3] = {info->m_tmCreate, info->m_tmUpdate, info->m_tmPrint};
    for (int i = 0; i < 3; ++i) {
        // Both pickers of a pair receive the full moment, though each displays only its own half.
        const CTime when(static_cast<__time64_t>(times[i]));
        m_pickers[i * 2].SetTime(&when);
        m_pickers[i * 2 + 1].SetTime(&when);
    }
    return TRUE;
}

BOOL CPagePropertyDate::OnKillActive()
{
    CPageInfo* info = WorkingRecord();
    if (info == nullptr)
        return TRUE;
    // Same order as the times array in OnSetActive; if the two differed, a visit to this tab would
    // swap the stored times.
    std::int64_t* targets[3] = {&info->m_tmCreate, &info->m_tmUpdate, &info->m_tmPrint};
    for (int i = 0; i < 3; ++i) {
        CTime date, time;
        // A pair is skipped when either half has no valid value, which leaves that stored time
        // alone while the other pairs are still written. Otherwise the halves are joined: 5 March
        // in picker 2 and 14:30:00 in picker 3 store 5 March, 14:30:00 as the edited time.
        if (m_pickers[i * 2].GetTime(date) != GDT_VALID || m_pickers[i * 2 + 1].GetTime(time) != GDT_VALID)
            continue;
        *targets[i] = MakeLocalTimeValue(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(),
                                         time.GetMinute(), time.GetSecond());
    }
    return TRUE;
}
