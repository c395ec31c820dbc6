/*
 * Walks the items stored in a clip file, lists them and collects how they are to be stored.
 * OnInitDialog sets up columns and fonts, has ListClipFile read m_strClipPath and fills the two
 * lists, or ends the dialog with IDCANCEL when the reading fails. m_nMode ties the rest together:
 * the radios feed it through DoDataExchange, EnableModeControls enables controls by it, and OnOK
 * chooses its checks and its question by it. The font controls work only when m_bGeneralFont is
 * set before the dialog runs.
 */
#include "exchange/DevClipDialog.h"

#include "common/AppShell.h"
#include "common/FileKind.h"
#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "files/ClipFileConversion.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/afx/WinApp.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr UINT IDS_CLIP_LOAD_FAILED = 24371;
constexpr UINT IDS_CLIP_COLUMN_FILE = 24411;
constexpr UINT IDS_CLIP_COLUMN_NUMBER = 24771;
constexpr UINT IDS_CLIP_COLUMN_NAME = 24214;
constexpr UINT IDS_CLIP_NOT_CLIP = 24933;
constexpr UINT IDS_CLIP_ASK_OVERWRITE = 24934;
constexpr UINT IDS_CLIP_ALIAS_EMPTY = 24935;
constexpr UINT IDS_CLIP_ALIAS_INVALID = 24936;
constexpr UINT IDS_CLIP_ASK_ALIAS = 24937;
constexpr DWORD kClipHelpContext = 98697;

// The position counts: index 0 selects the V40 readers in ListClipFile, and the loop bound of 5 in
// ClipTagIndex must grow with the table.
const wchar_t* const kClipTags[] = {L"#CLP", L"#C50", L"#C70", L"#C71", L"#CL2"};

int ClipScaled(int width)
{
    // The cast drops the fraction: 70 at a scale of 1.25 is 87.5 and gives 87.
    return static_cast<int>(width * KvAppShell().GetScreenScale());
}

// The tag's index in kClipTags, -1 for any other.
int ClipTagIndex(const ZbnHeaderED& header)
{
    for (int t = 0; t < 5; ++t) {
        bool same = true;
        // The comparison stops at the first difference, so a header tagged #C70 fails for indexes
        // 0 and 1 and returns 2.
        for (int i = 0; i < 4 && same; ++i)
            same = header.tag[i] == static_cast<char16_t>(kClipTags[t][i]);
        if (same)
            return t;
    }
    return -1;
}

// CObList holds bare pointers, so emptying it alone would leak the entities. The cast requires
// that the list holds nothing but CEntity objects.
void DeleteReadEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDevClipDialog, CDialog)
    ON_BN_CLICKED(CDevClipDialog::IDC_MODE_OVERWRITE, OnModeClicked)
    ON_BN_CLICKED(CDevClipDialog::IDC_MODE_ALIAS, OnModeClicked)
    ON_BN_CLICKED(CDevClipDialog::IDC_MODE_ZMX, OnModeClicked)
    ON_BN_CLICKED(CDevClipDialog::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CDevClipDialog::CDevClipDialog(CWnd* pParent) : CDialog(IDD_DEV_CLIP, pParent) {}

CDevClipDialog::~CDevClipDialog() = default;

void CDevClipDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GENERAL_FONT, m_FontCombo);
    DDX_Control(pDX, IDC_SYMBOL_LIST, m_SymbolList);
    DDX_Control(pDX, IDC_FORMAT_LIST, m_FormatList);
    // The mode radios are set apart by their notes, so they are read one by one.
    const int modes[] = {IDC_MODE_OVERWRITE, IDC_MODE_ALIAS, IDC_MODE_ZMX};
    for (int i = 0; i < 3; ++i) {
        CWnd* radio = GetDlgItem(modes[i]);
        // A missing radio is passed over, and when none is checked m_nMode keeps its value.
        if (radio == nullptr)
            continue;
        if (!pDX->m_bSaveAndValidate)
            radio->SendMessage(BM_SETCHECK, m_nMode == i ? BST_CHECKED : BST_UNCHECKED, 0);
        else if (radio->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED)
            m_nMode = i;
    }
    DDX_Text(pDX, IDC_SYMBOL_ALIAS, m_strSymbolAlias);
    DDV_MaxChars(pDX, m_strSymbolAlias, kAliasLimit);
    DDX_Text(pDX, IDC_FORMAT_ALIAS, m_strFormatAlias);
    DDV_MaxChars(pDX, m_strFormatAlias, kAliasLimit);
}

// Starts at the header's clipAreaOffset and goes from item to item by their lengths. Both vectors
// are emptied first, so they hold nothing after FALSE. An item head that cannot be read ends the
// walk but still gives TRUE, with the entries found so far.
BOOL CDevClipDialog::ListClipFile(const CString& path, std::vector<KvClipListEntry>& symbols,
                                  std::vector<KvClipListEntry>& formats)
{
    symbols.clear();
    formats.clear();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    CDLL_Rawfile headerReader;
    if (!headerReader.ZumenHeaderRead(file)) {
        AfxMessageBox(IDS_CLIP_LOAD_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const int tag = ClipTagIndex(headerReader.m_ZbnHeader);
    const std::int32_t first = headerReader.m_ZbnHeader.clipAreaOffset;
    if (first <= 0 || tag < 0) {
        AfxMessageBox(IDS_CLIP_NOT_CLIP, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const bool oldVersion = tag == 0;
    const int readType = headerReader.m_nDrawingType;
    const long long end = static_cast<long long>(file.GetLength());
    long long at = first;
    // The readers take the offset as a long, 32 bits on Windows, so the walk stops before the cast
    // could cut it off.
    while (at < end && at <= 0x7FFFFFFF) {
        std::int32_t length = 0;
        BYTE kind = 0;
        if (!KvReadClipItemHead(file, at, length, kind))
            break;
        // The listing needs just the names. A fresh list per item takes what the reader builds and
        // is emptied at the end of the round.
        CObList entities;
        CDLL_Rawfile reader(&entities);
        // This reader has not read the file header, so it is given the drawing type: the CLP type
        // for tag 0, otherwise what the header reader found.
        reader.m_nDrawingType = oldVersion ? kDrawingTypeCLP : readType;
        CString name;
        UINT count = 0;
        SymHeader info{};
        // Kinds 1 and 3 are read as symbols, every other kind as a format. An item whose read
        // fails is left out and the walk goes on.
        if (kind == 1 || kind == 3) {
            const int read = oldVersion ? reader.ClipSymbolReadV40(file, static_cast<long>(at), name, count, &info)
                                        : reader.ClipSymbolRead(file, static_cast<long>(at), name, count, &info);
            if (read)
                symbols.push_back({name, info.symbolNumber, CString(info.symbolText)});
        } else {
            reference ref{};
            CRefArea area;
            const int read = oldVersion
                                 ? reader.ClipFormatReadV40(file, static_cast<long>(at), name, count, &info, &ref)
                                 : reader.ClipFormatRead(file, static_cast<long>(at), name, count, &info, &ref, &area);
            if (read)
                formats.push_back({name, 0, CString(info.symbolText)});
        }
        DeleteReadEntities(entities);
        // The length counts from the start of the item: one at 512 with length 300 puts the next
        // at 812.
        at += length;
    }
    file.Close();
    return TRUE;
}

BOOL CDevClipDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_SymbolList.SetHighlightType(2);
    m_FormatList.SetHighlightType(2);
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    m_SymbolList.AddColumn(KvLoadText(IDS_CLIP_COLUMN_FILE), 0, 0, mask, LVCFMT_LEFT, ClipScaled(100));
    m_SymbolList.AddColumn(KvLoadText(IDS_CLIP_COLUMN_NUMBER), 1, 1, mask, LVCFMT_RIGHT, ClipScaled(70));
    m_SymbolList.AddColumn(KvLoadText(IDS_CLIP_COLUMN_NAME), 2, 2, mask, LVCFMT_LEFT, ClipScaled(130));
    m_FormatList.AddColumn(KvLoadText(IDS_CLIP_COLUMN_FILE), 0, 0, mask, LVCFMT_LEFT, ClipScaled(100));
    m_FormatList.AddColumn(KvLoadText(IDS_CLIP_COLUMN_NAME), 1, 1, mask, LVCFMT_LEFT, ClipScaled(130));
    SendDlgItemMessage(IDC_SYMBOL_ALIAS, EM_LIMITTEXT, kAliasLimit, 0);
    SendDlgItemMessage(IDC_FORMAT_ALIAS, EM_LIMITTEXT, kAliasLimit, 0);

    // The program's font list: no new enumeration.
    m_FontCombo.Initialize(FALSE);
    const CString standard = TheProgramSettings().v40.standardFont;
    // FindStringExact returns -1 for a font not in the list, which clears the selection just as an
    // empty name does.
    m_FontCombo.SetCurSel(standard.IsEmpty() ? -1 : m_FontCombo.FindStringExact(-1, standard));
    KvEnableDlgItem(this, IDC_GENERAL_FONT_LABEL, m_bGeneralFont != 0);
    m_FontCombo.EnableWindow(m_bGeneralFont != 0);

    std::vector<KvClipListEntry> symbols, formats;
    // ListClipFile has already shown its message, so the dialog just ends here.
    if (!ListClipFile(m_strClipPath, symbols, formats)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (const KvClipListEntry& entry : symbols) {
        const int row = m_SymbolList.AddItem(m_SymbolList.GetItemCount(), 0, entry.fileName);
        if (row < 0)
            continue;
        CString number;
        number.Format(L"%d", entry.number);
        m_SymbolList.SetItemText(row, 1, number);
        m_SymbolList.SetItemText(row, 2, entry.name);
    }
    for (const KvClipListEntry& entry : formats) {
        const int row = m_FormatList.AddItem(m_FormatList.GetItemCount(), 0, entry.fileName);
        if (row >= 0)
            m_FormatList.SetItemText(row, 1, entry.name);
    }
    EnableModeControls();
    return TRUE;
}

void CDevClipDialog::EnableModeControls()
{
    const int overwriteIds[] = {IDC_CAUTION_TITLE, IDC_CAUTION_SAME, IDC_CAUTION_ADVICE};
    const int aliasIds[] = {IDC_SYMBOL_ALIAS_LABEL, IDC_FORMAT_ALIAS_LABEL, IDC_SYMBOL_ALIAS, IDC_FORMAT_ALIAS,
                            IDC_ALIAS_NOTE};
    for (int id : overwriteIds)
        KvEnableDlgItem(this, id, m_nMode == 0);
    for (int id : aliasIds)
        KvEnableDlgItem(this, id, m_nMode == 1);
}

void CDevClipDialog::OnModeClicked()
{
    // The radios must be read into m_nMode first, since EnableModeControls goes by that member.
    UpdateData(TRUE);
    EnableModeControls();
}

BOOL CDevClipDialog::CheckAlias(int editId, const CString& alias)
{
    UINT problem = 0;
    if (alias.IsEmpty())
        problem = IDS_CLIP_ALIAS_EMPTY;
    else if (!KvIsSafeFileName(alias))
        problem = IDS_CLIP_ALIAS_INVALID;
    if (problem == 0)
        return TRUE;
    AfxMessageBox(problem, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* edit = GetDlgItem(editId))
        edit->SetFocus();
    return FALSE;
}

// Closes through EndDialog, as the fields are already read here. Answering No leaves the dialog
// open, and mode 2 closes without a question.
void CDevClipDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int selected = m_FontCombo.GetCurSel();
    // Cleared on each attempt, so a font taken before a No answer does not outlast a changed
    // selection.
    m_strGeneralFont.Empty();
    m_nGeneralFontCharSet = 0;
    if (m_bGeneralFont && selected >= 0) {
        m_FontCombo.GetLBText(selected, m_strGeneralFont);
        // The low byte of the item data is the character set: 0x0180 would give 0x80.
        m_nGeneralFontCharSet = static_cast<BYTE>(m_FontCombo.GetItemData(selected) & 0xFF);
    }
    if (m_nMode == 0) {
        if (AfxMessageBox(IDS_CLIP_ASK_OVERWRITE, MB_YESNO | MB_ICONQUESTION) == IDYES)
            EndDialog(IDOK);
        return;
    }
    if (m_nMode == 1) {
        // Both aliases must pass, whichever kinds the file holds. The second is not checked while
        // the first fails, so one message appears at a time.
        if (!CheckAlias(IDC_SYMBOL_ALIAS, m_strSymbolAlias) || !CheckAlias(IDC_FORMAT_ALIAS, m_strFormatAlias))
            return;
        if (AfxMessageBox(IDS_CLIP_ASK_ALIAS, MB_YESNO | MB_ICONQUESTION) == IDYES)
            EndDialog(IDOK);
        return;
    }
    EndDialog(IDOK);
}

void CDevClipDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kClipHelpContext);
}
