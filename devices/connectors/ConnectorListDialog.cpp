#include "devices/connectors/ConnectorListDialog.h"

#include "common/AppShell.h"
#include "common/FocusWithin.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "devices/connectors/ConnectorCollect.h"
#include "devices/connectors/ConnectorDetailDlg.h"
#include "devices/connectors/ConnectorFiles.h"
#include "devices/connectors/ConnectorGridKeys.h"
#include "devices/connectors/ConnectorSpecDlg.h"
#include "devices/connectors/ConnectorTable.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LastError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <memory>

namespace {

const wchar_t* const kListSection = L"CONNECTORLIST";
constexpr UINT IDS_NO_CONNECTOR = 25091;
constexpr UINT IDS_READ_FROM_FILE = 25092;
constexpr UINT IDS_MARK_KIND_DIFFERS = 25093;
constexpr UINT IDS_TOO_FEW_PINS = 25094;
constexpr UINT IDS_CSV_WRITTEN = 25095;
constexpr UINT IDS_ASK_REREAD = 25111;
constexpr UINT IDS_CSV_FILTER = 24734;
constexpr UINT IDS_SPEC_ITEM = 25228;
constexpr UINT IDS_LIST_NUMBER = 25226;
constexpr UINT IDS_LIST_ALPHABET = 25227;
constexpr UINT IDS_DAMAGED_FILE = 28975;
constexpr UINT IDS_CSV_TITLE = 28976;
constexpr UINT IDS_LIST_COLUMN_NAMES = 24827;
constexpr COLORREF kListCellBackground = RGB(255, 251, 240);
constexpr DWORD kListHelpContext = 65536 + 479;

void ShowDamaged(const CString& path)
{
    CString message;
    message.Format(KvLoadText(IDS_DAMAGED_FILE), path.GetString());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BEGIN_MESSAGE_MAP(CConnectorListDialog, CGridEditDialog)
    ON_BN_CLICKED(CConnectorListDialog::IDC_REGISTER_SPEC, OnRegisterSpec)
    ON_BN_CLICKED(CConnectorListDialog::IDC_ARRANGE, OnArrange)
    ON_BN_CLICKED(CConnectorListDialog::IDC_DETAILS, OnDetails)
    ON_BN_CLICKED(CConnectorListDialog::IDC_CSV, OnCsv)
    ON_BN_CLICKED(CConnectorListDialog::IDC_REREAD, OnReread)
    ON_BN_CLICKED(CConnectorListDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_LBN_SELCHANGE(CConnectorListDialog::IDC_CONNECTOR_LIST, OnConnectorChanged)
    ON_CBN_SELCHANGE(CConnectorListDialog::IDC_SPEC, OnSpecChanged)
    ON_NOTIFY(GVN_BEGINLABELEDIT, CConnectorListDialog::IDC_PIN_GRID, OnGridBeginEdit)
    ON_NOTIFY(GVN_ENDLABELEDIT, CConnectorListDialog::IDC_PIN_GRID, OnGridEndEdit)
    ON_COMMAND(57635, OnCut)
    ON_COMMAND(57634, OnCopy)
    ON_COMMAND(57637, OnPaste)
    ON_COMMAND(32918, OnDelete)
    ON_COMMAND(57643, OnUndo)
    ON_COMMAND(57644, OnRedo)
    ON_COMMAND(33410, OnSortAscending)
    ON_COMMAND(33411, OnSortDescending)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_KV_DOCUMENT_CLOSING, OnDocumentClosing)
    ON_MESSAGE(GRID_RIGHT_PRESS_ROW, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_COL, OnGridMenuPress)
    ON_MESSAGE(GRID_RIGHT_PRESS_CELL, OnGridMenuPress)
END_MESSAGE_MAP()

CConnectorListDialog::CConnectorListDialog(CLentraxDoc* doc) : m_pDoc(doc)
{
    if (doc != nullptr)
        m_strDrawingPath = doc->GetPathName();
}

CConnectorListDialog::~CConnectorListDialog() { SaveAndFree(); }

BOOL CConnectorListDialog::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CConnectorListDialog::SaveAndFree()
{
    if (!m_bSaved) {
        m_bSaved = TRUE;
        if (!m_bCommitted && m_Grid.GetSafeHwnd() != nullptr)
            CommitGrid();
        if (!m_strDrawingPath.IsEmpty() && !m_strListPath.IsEmpty())
            WriteConnectorListFile(m_strDrawingPath, m_strListPath, m_Connectors);
    }
    m_pShownConnector = nullptr;
    FreeConnectorRecords<CConnector>(m_Connectors);
    FreeConnectorRecords<CConnector>(m_Previous);
    FreeConnectorRecords<CConnector_Spec2>(m_Specs);
    FreeConnectorRecords<CZmnConnect>(m_SymbolPins);
    m_pDoc = nullptr;
}

// ---- rows ----

std::vector<CConnectorListDialog::Row> CConnectorListDialog::ConnectorRows(const CConnector& c)
{
    std::vector<Row> rows;
    const int count = c.m_nPinCount;
    int next = 0;
    for (POSITION pos = c.m_Pins.GetHeadPosition(); pos != nullptr;) {
        const auto* pin = static_cast<const CPin_Wire*>(c.m_Pins.GetNext(pos));
        next = std::max(next, pin->m_nNumber);
        const int row = static_cast<int>(rows.size()) + 1;
        CString mark;
        if (c.m_nNotation == 1) {
            // A pin on a skipped letter has no row: the connector has no such
            // pin, and the next pin takes the row.
            CString letter;
            if (!NumberToLetterMark(c.m_strSkip, pin->m_nNumber, letter))
                continue;
            mark = pin->m_strMark.IsEmpty() ? letter : pin->m_strMark;
        } else {
            mark.Format(L"%d", pin->m_nNumber);
        }
        if (c.m_nGround && row == count)
            mark = L"E";
        rows.push_back(Row{mark, pin->m_strWireNo, pin->m_strComment, pin->m_strReference});
    }
    // Filler rows up to the pin count, with the next marks.
    while (static_cast<int>(rows.size()) < count) {
        const int row = static_cast<int>(rows.size()) + 1;
        ++next;
        CString mark;
        if (c.m_nNotation == 1) {
            while (!NumberToLetterMark(c.m_strSkip, next, mark) && next < 0xFFFF)
                ++next;
        } else {
            mark.Format(L"%d", next);
        }
        if (c.m_nGround && row == count)
            mark = L"E";
        rows.push_back(Row{mark, CString(), CString(), CString()});
    }
    return rows;
}

void CConnectorListDialog::CommitRows(CConnector& c, const std::vector<Row>& rows)
{
    c.DeletePins();
    FreeConnectorRecords<CPin_Wire>(c.m_ExtraPins);
    c.m_nExtraCount = 0;
    short letter = c.m_nNotation;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        auto* pin = new CPin_Wire;
        int number = 0;
        if (row[0].CompareNoCase(L"E") == 0) {
            pin->m_strMark = L"E";
        } else if (!row[0].IsEmpty()) {
            short flag = 0;
            number = PinTokenToNumber(row[0], &flag);
            if (number >= 1)
                letter = flag;
            pin->m_strMark = row[0];
        }
        pin->m_nNumber = number >= 1 ? number : static_cast<int>(r) + 1;
        pin->m_nLetter = letter;
        pin->m_strWireNo = row[1];
        pin->m_strComment = row[2];
        pin->m_strReference = row[3];
        c.m_Pins.AddTail(pin);
    }
    c.m_nPinCount = static_cast<WORD>(rows.size());
}

int CConnectorListDialog::LastUsedPinRow(const std::vector<Row>& rows, int ground)
{
    int last = static_cast<int>(rows.size()) - (ground ? 1 : 0);
    for (int r = last; r >= 1; --r) {
        const Row& row = rows[static_cast<size_t>(r - 1)];
        if (!row[1].IsEmpty() || !row[2].IsEmpty() || !row[3].IsEmpty())
            return r;
    }
    return 0;
}

void CConnectorListDialog::RelayoutPins(CConnector& c, int ground)
{
    const int n = c.m_nPinCount;
    const int b = static_cast<int>(c.m_Pins.GetCount());
    CObList fresh;
    CString pattern;
    CString groundMark, groundWire, groundComment, groundReference;
    bool keptGround = false;
    int copied = 0;
    for (POSITION pos = c.m_Pins.GetHeadPosition(); pos != nullptr && copied < n;) {
        const auto* src = static_cast<const CPin_Wire*>(c.m_Pins.GetNext(pos));
        auto* pin = new CPin_Wire;
        pin->m_nNumber = src->m_nNumber;
        pin->m_strMark = src->m_strMark;
        pin->m_strWireNo = src->m_strWireNo;
        pin->m_strComment = src->m_strComment;
        pin->m_strReference = src->m_strReference;
        pin->m_nLetter = src->m_nLetter;
        pin->m_bMatched = src->m_bMatched;
        ++copied;
        if (pin->m_nLetter)
            pattern = pin->m_strMark;
        if (c.m_nGround && n != b && copied == b) {
            keptGround = true;
            groundMark = pin->m_strMark;
            groundWire = pin->m_strWireNo;
            groundComment = pin->m_strComment;
            groundReference = pin->m_strReference;
            pin->m_strWireNo.Empty();
            pin->m_strComment.Empty();
            pin->m_strReference.Empty();
        }
        fresh.AddTail(pin);
    }
    if (ground && c.m_nGround && n < b && !fresh.IsEmpty()) {
        auto* last = static_cast<CPin_Wire*>(fresh.GetTail());
        const auto* old = static_cast<const CPin_Wire*>(c.m_Pins.GetTail());
        last->m_strWireNo = old->m_strWireNo;
        last->m_strComment = old->m_strComment;
        last->m_strReference = old->m_strReference;
    }
    int step = 0;
    for (int next = copied + 1; next <= n; ++next) {
        auto* pin = new CPin_Wire;
        pin->m_nNumber = next;
        pin->m_nLetter = pattern.IsEmpty() ? 0 : 1;
        if (pattern.IsEmpty())
            pin->m_strMark.Format(L"%d", next);
        else
            pin->m_strMark = ContinuePinMark(pattern, ++step);
        if (ground && keptGround && next == n) {
            pin->m_strMark = groundMark;
            pin->m_strWireNo = groundWire;
            pin->m_strComment = groundComment;
            pin->m_strReference = groundReference;
        }
        fresh.AddTail(pin);
    }
    c.DeletePins();
    while (!fresh.IsEmpty())
        c.m_Pins.AddTail(fresh.RemoveHead());
}

UINT CConnectorListDialog::ApplySpecification(CConnector& c, const CConnector_Spec2& s)
{
    const WORD oldCount = c.m_nPinCount;
    const CString oldSkip = c.m_strSkip;
    const int wanted = s.m_nPinCount + (s.m_nGround ? 1 : 0);
    c.m_nPinCount = static_cast<WORD>(wanted);
    c.m_strSkip = s.m_strSkip;
    UINT refusal = 0;
    if (c.m_nPinCount < c.m_Pins.GetCount()) {
        if (LastUsedPinRow(ConnectorRows(c), s.m_nGround) > s.m_nPinCount)
            refusal = IDS_TOO_FEW_PINS;
        else if (c.m_nNotation != s.m_nNotation)
            refusal = IDS_MARK_KIND_DIFFERS;
    } else if (c.m_nNotation != s.m_nNotation) {
        refusal = IDS_MARK_KIND_DIFFERS;
    }
    if (refusal != 0) {
        // A refused connector type leaves the connector as it was.
        c.m_nPinCount = oldCount;
        c.m_strSkip = oldSkip;
        return refusal;
    }
    c.m_strSpecName = s.m_strName;
    RelayoutPins(c, s.m_nGround);
    c.m_nGround = s.m_nGround ? 1 : 0;
    if (c.m_nNotation == 1 && !c.m_strSkip.IsEmpty())
        ReportSkippedLetterPins(c);
    return 0;
}

// ---- the window ----

void CConnectorListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONNECTOR_LIST, m_ConnectorList);
    DDX_Control(pDX, IDC_SPEC, m_SpecCombo);
    DDX_GridControl(pDX, IDC_PIN_GRID, m_Grid);
    DDX_Text(pDX, IDC_COMMENT, m_strComment);
    DDX_Text(pDX, IDC_SAVE_FILE, m_strSaveFile);
}

void CConnectorListDialog::ReadSettings()
{
    const ConnectorListSettings s = ConnectorListSettings::Read(false);
    const int values[5] = {s.minimize, s.commentHold, s.wireNoOut, s.commentOut, s.pageOut};
    std::copy(values, values + 5, m_nSwitches);
}

BOOL CConnectorListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    ReadSettings();
    if (CWnd* comment = GetDlgItem(IDC_COMMENT))
        comment->SendMessage(EM_LIMITTEXT, 40, 0);

    m_Grid.SetEditable(TRUE);
    m_Grid.SetListMode(FALSE);
    m_Grid.EnableDragAndDrop(TRUE);
    m_Grid.EnableTitleTips(TRUE);
    m_Grid.SetTextBkColor(kListCellBackground);
    m_Grid.SetRowCount(2);
    m_Grid.SetColumnCount(4);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    const double scale = KvAppShell().GetScreenScale();
    const int widths[4] = {36, 70, 210, 90};
    const WORD limits[4] = {0, 10, 40, 10};
    for (int col = 0; col < 4; ++col) {
        m_Grid.SetItemText(0, col, KvLoadText(IDS_LIST_COLUMN_NAMES + static_cast<UINT>(col)));
        m_Grid.SetColumnWidth(col, static_cast<int>(widths[col] * scale));
        if (limits[col] != 0)
            m_Grid.SetColumnTextLimit(col, limits[col]);
    }
    m_Grid.SetRowCount(1);

    BOOL fromFile = FALSE;
    const ConnectorFileResult list = ReadConnectorListFile(m_strDrawingPath, m_Connectors, m_strListPath);
    if (list.read) {
        fromFile = TRUE;
        m_strSaveFile = list.path;
        // A list cut short inside a record is said, so the user learns it is incomplete before saving over it.
        if (list.damaged)
            ShowDamaged(list.path);
    } else if (m_pDoc != nullptr) {
        BuildConnectorList(*m_pDoc, m_Connectors, m_SymbolPins);
    }
    if (m_Connectors.IsEmpty()) {
        if (m_SymbolPins.IsEmpty())
            AfxMessageBox(IDS_NO_CONNECTOR, MB_OK | MB_ICONINFORMATION);
        EnableConnectorButtons(FALSE);
    } else {
        FillConnectorList();
        m_nShown = 0;
        ShowConnector(static_cast<CConnector*>(m_Connectors.GetHead()));
    }
    // Shown before the specifications are read, so their messages and the
    // saved-file note come over the window.
    ShowWindow(SW_SHOW);
    CString specName;
    if (!m_Connectors.IsEmpty())
        specName = static_cast<CConnector*>(m_Connectors.GetHead())->m_strSpecName;
    const ConnectorFileResult specs = ReadConnectorSpecs(KvProgramFolder(), m_Specs, m_strSpecPath);
    if (specs.damaged)
        ShowDamaged(specs.path);
    FillSpecCombo(specName);
    if (!m_Connectors.IsEmpty())
        m_ConnectorList.SetCurSel(m_nShown);
    SetDlgItemText(IDC_SAVE_FILE, m_strSaveFile);
    if (fromFile)
        AfxMessageBox(IDS_READ_FROM_FILE, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

void CConnectorListDialog::EnableConnectorButtons(BOOL enable)
{
    KvEnableDlgItems(this, {IDC_REREAD, IDC_CSV, IDC_ARRANGE}, enable);
}

void CConnectorListDialog::FillConnectorList()
{
    m_ConnectorList.ResetContent();
    for (POSITION pos = m_Connectors.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<CConnector*>(m_Connectors.GetNext(pos));
        const int item = m_ConnectorList.AddString(c->m_strName);
        if (item >= 0)
            m_ConnectorList.SetItemDataPtr(item, c);
    }
}

void CConnectorListDialog::FillSpecCombo(const CString& name)
{
    m_SpecCombo.ResetContent();
    for (POSITION pos = m_Specs.GetHeadPosition(); pos != nullptr;) {
        auto* spec = static_cast<CConnector_Spec2*>(m_Specs.GetNext(pos));
        CString item;
        item.Format(KvLoadText(IDS_SPEC_ITEM), spec->m_strName.GetString(), spec->m_nPinCount,
                    KvLoadText(spec->m_nNotation == 1 ? IDS_LIST_ALPHABET : IDS_LIST_NUMBER).GetString());
        const int index = m_SpecCombo.AddString(item);
        if (index >= 0)
            m_SpecCombo.SetItemDataPtr(index, spec);
    }
    SelectSpecByName(name);
}

void CConnectorListDialog::SelectSpecByName(const CString& name)
{
    int chosen = -1;
    int index = 0;
    for (POSITION pos = m_Specs.GetHeadPosition(); pos != nullptr && chosen < 0; ++index)
        if (static_cast<CConnector_Spec2*>(m_Specs.GetNext(pos))->m_strName == name && !name.IsEmpty())
            chosen = index;
    m_SpecCombo.SetCurSel(chosen);
}

std::vector<CConnectorListDialog::Row> CConnectorListDialog::GridRows() const
{
    std::vector<Row> rows;
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        rows.push_back(Row{m_Grid.GetItemText(r, 0), m_Grid.GetItemText(r, 1), m_Grid.GetItemText(r, 2),
                           m_Grid.GetItemText(r, 3)});
    return rows;
}

void CConnectorListDialog::ShowConnector(CConnector* c)
{
    m_pShownConnector = c;
    if (c == nullptr)
        return;
    SetDlgItemText(IDC_CONNECTOR, c->m_strName);
    CString pins;
    pins.Format(L"%d", c->m_nPinCount - (c->m_nGround ? 1 : 0));
    SetDlgItemText(IDC_PINS, pins);
    SetDlgItemText(IDC_SKIP, c->m_strSkip);
    m_strComment = c->m_strComment;
    SetDlgItemText(IDC_COMMENT, m_strComment);
    const std::vector<Row> rows = ConnectorRows(*c);
    m_Grid.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        m_Grid.SetItemText(row, 0, rows[r][0]);
        for (int col = 1; col < 4; ++col)
            SetConnectorGridCell(m_Grid, row, col, rows[r][static_cast<size_t>(col)]);
    }
    m_Grid.Invalidate();
}

void CConnectorListDialog::CommitGrid()
{
    if (m_pShownConnector == nullptr || m_Connectors.IsEmpty())
        return;
    if (GetSafeHwnd() != nullptr)
        GetDlgItemText(IDC_COMMENT, m_strComment);
    CommitRows(*m_pShownConnector, GridRows());
    m_pShownConnector->m_strComment = m_strComment;
}

CConnector* CConnectorListDialog::GetCurrentConnector()
{
    CommitGrid();
    return m_pShownConnector;
}

BOOL CConnectorListDialog::IsFocusWithin() const { return KvIsFocusWithin(GetSafeHwnd()); }

void CConnectorListDialog::OnConnectorChanged()
{
    const int selected = m_ConnectorList.GetCurSel();
    if (selected < 0 || selected == m_nShown)
        return;
    CommitGrid();
    auto* c = static_cast<CConnector*>(m_ConnectorList.GetItemDataPtr(selected));
    if (c == nullptr)
        return;
    ShowConnector(c);
    SelectSpecByName(c->m_strSpecName);
    m_nShown = selected;
}

void CConnectorListDialog::OnSpecChanged()
{
    const int index = m_SpecCombo.GetCurSel();
    CConnector* c = GetCurrentConnector();
    auto* spec = index >= 0 ? static_cast<CConnector_Spec2*>(m_SpecCombo.GetItemDataPtr(index)) : nullptr;
    if (c == nullptr || spec == nullptr)
        return;
    const UINT refusal = ApplySpecification(*c, *spec);
    if (refusal != 0)
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    else
        m_nChosenSpec = index;
    ShowConnector(c);
    SelectSpecByName(c->m_strSpecName);
}

void CConnectorListDialog::OnRegisterSpec()
{
    CConnectorSpecDlg dialog(&m_Specs, this);
    if (dialog.DoModal() != IDOK)
        return;
    CConnector* c = GetCurrentConnector();
    FillSpecCombo(c != nullptr ? c->m_strSpecName : CString());
    if (c != nullptr) {
        for (POSITION pos = m_Specs.GetHeadPosition(); pos != nullptr;) {
            const auto* spec = static_cast<const CConnector_Spec2*>(m_Specs.GetNext(pos));
            if (spec->m_strName != c->m_strSpecName)
                continue;
            c->m_nPinCount = static_cast<WORD>(spec->m_nPinCount + (spec->m_nGround ? 1 : 0));
            RelayoutPins(*c, spec->m_nGround);
            c->m_nGround = spec->m_nGround ? 1 : 0;
            c->m_strSkip = spec->m_strSkip;
            ShowConnector(c);
            break;
        }
    }
    WriteConnectorSpecs(m_strSpecPath, m_Specs);
}

void CConnectorListDialog::OnDetails()
{
    CConnectorDetailDlg dialog(this);
    if (dialog.DoModal() == IDOK)
        ReadSettings();
}

void CConnectorListDialog::OnReread()
{
    if (AfxMessageBox(IDS_ASK_REREAD, MB_OKCANCEL | MB_ICONQUESTION) != IDOK || m_pDoc == nullptr)
        return;
    CommitGrid();
    m_pShownConnector = nullptr;
    while (!m_Connectors.IsEmpty())
        m_Previous.AddTail(m_Connectors.RemoveHead());
    FreeConnectorRecords<CZmnConnect>(m_SymbolPins);
    BuildConnectorList(*m_pDoc, m_Connectors, m_SymbolPins);
    if (m_nSwitches[1])
        HoldConnectorComments(m_Connectors, m_Previous);
    m_nShown = 0;
    FillConnectorList();
    if (!m_Connectors.IsEmpty()) {
        auto* c = static_cast<CConnector*>(m_Connectors.GetHead());
        ShowConnector(c);
        m_ConnectorList.SetCurSel(0);
        FillSpecCombo(c->m_strSpecName);
    } else {
        m_Grid.SetRowCount(1);
        m_Grid.Invalidate();
    }
    FreeConnectorRecords<CConnector>(m_Previous);
    FreeConnectorRecords<CZmnConnect>(m_SymbolPins);
}

void CConnectorListDialog::OnCsv()
{
    CConnector* c = GetCurrentConnector();
    if (c == nullptr)
        return;
    CWinApp* app = AfxGetApp();
    const CString folder =
        app != nullptr ? app->GetProfileString(kListSection, L"CSV_HOLDER", KvProgramFolder()) : KvProgramFolder();
    const CString title = KvLoadText(IDS_CSV_TITLE);
    CFileDialog dialog(FALSE, L"CSV", nullptr, OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT | OFN_PATHMUSTEXIST,
                       KvLoadText(IDS_CSV_FILTER), this);
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (app != nullptr)
        app->WriteProfileString(kListSection, L"CSV_HOLDER", dialog.GetFolderPath());
    const std::string bytes = BuildConnectorCsv(*c, m_nSwitches[2], m_nSwitches[3], m_nSwitches[4]);
    if (!KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size())) {
        const LONG error = static_cast<LONG>(GetLastError());
        CFileException failure(CFileException::OsErrorToException(error), error, path);
        wchar_t text[512] = {};
        failure.GetErrorMessage(text, 512);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    AfxMessageBox(IDS_CSV_WRITTEN, MB_OK | MB_ICONINFORMATION);
}

void CConnectorListDialog::OnArrange()
{
    GetDlgItemText(IDC_COMMENT, m_strComment);
    ShowWindow(SW_HIDE);
    if (m_nSwitches[0])
        ShowWindow(SW_SHOWMINNOACTIVE);
    else if (CWnd* main = AfxGetMainWnd())
        main->SetFocus();
    CConnector* c = GetCurrentConnector();
    if (c != nullptr)
        ArrangeConnectorTable(*c, m_nSwitches[2], m_nSwitches[3], m_nSwitches[4]);
}

void CConnectorListDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kListHelpContext);
}

void CConnectorListDialog::OnSortAscending() { SortByColumn(m_nSortColumn, TRUE); }
void CConnectorListDialog::OnSortDescending() { SortByColumn(m_nSortColumn, FALSE); }

void CConnectorListDialog::OnDestroy()
{
    // The grid still holds its texts here; the destructor saves them.
    CommitGrid();
    m_bCommitted = TRUE;
    // Posted, not sent: the frame deletes this window when it answers,
    // which must not happen inside the window's own OnDestroy.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kClosedCommand, 0);
    CDialog::OnDestroy();
}

LRESULT CConnectorListDialog::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    if (m_pDoc == nullptr || reinterpret_cast<CDocument*>(lParam) != static_cast<CDocument*>(m_pDoc))
        return 0;
    // Saved now, while the drawing is still there; the frame destroys us.
    SaveAndFree();
    return 1;
}

LRESULT CConnectorListDialog::OnGridMenuPress(WPARAM wParam, LPARAM lParam)
{
    return KvAnswerGridMenuPress(this, m_Grid, kConnectorListMenu, wParam, lParam, nullptr, &m_nSortColumn);
}
