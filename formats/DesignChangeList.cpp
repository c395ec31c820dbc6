/*
 * Builds list pages of design changes from the sign file beside a drawing, and edits the designer
 * names kept in the profile. KvOnDesignChangeList has modified pages saved, then opens the dialog;
 * its OnOK reads the sign file, turns each design change into a CSignData and passes them to
 * KvMakeDesignChangePages, which draws frames and rows and writes page after page. All drawing
 * helpers take their measures from one KvChangeTable, so frame and text stay aligned. The designer
 * dialog works apart from this, through KvReadDesignerNames and KvWriteDesignerNames.
 */
#include "formats/DesignChangeList.h"

#include "common/AppShell.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/DocumentPageWalk.h"
#include "files/GeneratedListPages.h"
#include "outside/entcore/Entity.h"
#include "outside/seal/SealPerson.h"
#include "outside/seal/SealSet.h"
#include "outside/seal/SgnFile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {
constexpr UINT IDS_DC_OVERWRITE_SHIFT = 24719;
constexpr UINT IDS_DC_PAGE_NAME_KEY = 25210;
constexpr UINT IDS_DC_DEFAULT_NAME = 33584;
constexpr UINT IDS_DC_TITLE = 25240;
constexpr UINT IDS_DC_SGN_DAMAGED = 28789;
constexpr int IDC_DC_PAGE_NAME = 2013;
constexpr int IDC_DC_METHOD = 2149;
constexpr DWORD kDesignChangeHelp = 0x10000 + 33589;
const wchar_t kDCSection[] = L"DESIGNECHANGE";
// Column widths in units of KvChangeTable::u. They add up to 227, the divisor in the KvChangeTable
// constructor; change one and the other must follow, or the columns no longer fill the frame.
const int kDCWidths[16] = {5, 31, 11, 6, 16, 13, 16, 13, 16, 13, 16, 13, 16, 13, 16, 13};

CString DCText(UINT id)
{
    CString text;
    text.LoadString(id);
    // Strings of a command carry their tip after the line break.
    const int cut = text.Find(L'\n');
    return cut >= 0 ? text.Left(cut) : text;
}

// Looks up a person's name by code; the first match wins. An unknown code gives an empty string,
// so its cell stays blank.
CString DCNameOf(const CString& code, const CObList& people)
{
    for (POSITION pos = people.GetHeadPosition(); pos;) {
        const auto* person = static_cast<const CSealPerson*>(people.GetNext(pos));
        if (person->m_strID == code)
            return person->m_strName;
    }
    return CString();
}

CString DCNumber(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The right edge of column c (1-based).
double DCColumnRight(const KvChangeTable& t, int c)
{
    int sum = 0;
    for (int i = 0; i < c; ++i)
        sum += kDCWidths[i];
    return 100 + t.u * sum;
}

void DCAddPageFrame(CObList& list, const KvChangeTable& t)
{
    AddTextEntity(&list, DCText(IDS_DC_TITLE), CDoublePoint(100, t.top + 20), 1, 2, 3 * t.h, 1.0, 0.0);
    AddRectangleEntity(&list, CDoublePoint(100, 100), CDoublePoint(t.right, t.top), 2);
    AddLineEntity(&list, CDoublePoint(100, t.top - t.h - 5), CDoublePoint(t.right, t.top - t.h - 5), 2);
    // Fifteen lines are enough: the right edge of column 16 is the side of the rectangle.
    for (int c = 1; c <= 15; ++c)
        AddLineEntity(&list, CDoublePoint(DCColumnRight(t, c), 100), CDoublePoint(DCColumnRight(t, c), t.top), 0);
    // One string id per column. From column 6 on, every second column shares 25239, as these are
    // the date columns of DCAddRow.
    static const UINT kHeaders[16] = {25229, 25230, 25231, 25232, 25233, 25239, 25234, 25239,
                                      25235, 25239, 25236, 25239, 25237, 25239, 25238, 25239};
    for (int c = 1; c <= 16; ++c) {
        const UINT id = kHeaders[c - 1];
        const double x = (DCColumnRight(t, c - 1) + DCColumnRight(t, c)) / 2;
        AddTextEntity(&list, DCText(id), CDoublePoint(x, t.top - t.h - 2), 0, 2, t.h, 1.0, 0.0);
    }
}

// Draws one record with its first line at height y. Numbers sit half a unit inside the right edge
// of their column, the contents half a unit inside the left edge of column 2, and names and dates
// at the middle of theirs.
void DCAddRow(CObList& list, const KvChangeTable& t, const CSignData& data, const CString& contents, double y)
{
    AddTextEntity(&list, DCNumber(data.m_nChangeNumber), CDoublePoint(DCColumnRight(t, 1) - t.u / 2, y), 2, 2, t.h, 1.0, 0.0);
    AddTextEntity(&list, contents, CDoublePoint(DCColumnRight(t, 1) + t.u / 2, y), 1, 2, t.h, 1.0, 0.0);
    AddTextEntity(&list, DCNumber(data.m_nPoints), CDoublePoint(DCColumnRight(t, 3) - t.u / 2, y), 2, 2, t.h, 1.0, 0.0);
    AddTextEntity(&list, DCNumber(data.m_nPage), CDoublePoint(DCColumnRight(t, 4) - t.u / 2, y), 2, 2, t.h, 1.0, 0.0);
    const CString* names[6] = {&data.m_strChanger, &data.m_strNames[0], &data.m_strNames[1],
                               &data.m_strNames[2], &data.m_strNames[3], &data.m_strNames[4]};
    const CString* dates[6] = {&data.m_strChangeDate, &data.m_strDates[0], &data.m_strDates[1],
                               &data.m_strDates[2], &data.m_strDates[3], &data.m_strDates[4]};
    for (int i = 0; i < 6; ++i) {
        // Each person takes a name column and the date column after it: i = 0 fills columns 5 and
        // 6, i = 5 fills 15 and 16.
        const int c = 5 + 2 * i;
        AddTextEntity(&list, *names[i], CDoublePoint((DCColumnRight(t, c - 1) + DCColumnRight(t, c)) / 2, y), 0, 2, t.h,
                      1.0, 0.0);
        AddTextEntity(&list, *dates[i], CDoublePoint((DCColumnRight(t, c) + DCColumnRight(t, c + 1)) / 2, y), 0, 2, t.h,
                      1.0, 0.0);
    }
}
}  // namespace

KvChangeTable::KvChangeTable(int paperKind)
{
    // Smaller kinds keep the default right and top of the class.
    if (paperKind >= 2) {
        right = 2870;
        top = 4000;
    }
    // For the large paper u is 2770 / 227, a little over 12, and h becomes 2 * 12 = 24.
    u = (right - 100) / 227;
    h = 2 * static_cast<int>(u);
}

// Fills everything but m_nPoints, which the caller has to work out from the page and change number
// set here.
void KvFillSignData(const CSgnRecord& record, const CObList& people, CSignData& data)
{
    data.m_nKind = record.Type();
    data.m_nPage = record.Page();
    data.m_nChangeNumber = record.ChangeNumber();
    data.m_strChanger = DCNameOf(record.Code(), people);
    data.m_strChangeDate = record.Date();
    data.m_strContents = record.Description();
    for (int k = 0; k < CSgnRecord::kSigners; ++k) {
        data.m_strNames[k] = DCNameOf(record.SignerCode(k), people);
        data.m_strDates[k] = record.SignerDate(k);
    }
}

// Breaks the contents into pieces joined by line feeds and counts them in lines, which sets the
// row height. Existing line breaks are removed first, so the old layout is lost. Pieces of 30, 30
// and 10 characters give lines = 3; empty contents still give one empty line.
CString KvSplitChangeContents(const CString& contents, int& lines)
{
    CString rest = contents;
    rest.Remove(L'\r');
    rest.Remove(L'\n');
    CString joined;
    lines = 0;
    do {
        CString piece = CutWithoutSplittingDoubleByte(rest, 30);
        // An empty piece would never shorten rest and the loop would not end, so at least one
        // character is taken.
        if (piece.IsEmpty() && !rest.IsEmpty())
            piece = rest.Left(1);
        if (lines > 0)
            joined += L"\n";
        joined += piece;
        ++lines;
        rest = rest.Mid(piece.GetLength());
    } while (!rest.IsEmpty());
    return joined;
}

// Lays the records out on as many pages as they need and returns the writer's count. The page info
// of the current page serves as the pattern for the new ones.
int KvMakeDesignChangePages(CLentraxDoc& doc, int currentPage, int method, const CString& pageName,
                            const std::vector<CSignData>& records)
{
    CPageInfo record;
    if (CDataContainer* data = doc.GetPageData(currentPage))
        record = data->m_PageInfo;
    record.m_strPageName = pageName;
    record.pageKind = 7;
    // Reduces the paper to the two sizes KvChangeTable knows: 0 and 1 become 0, anything higher
    // becomes 2.
    record.paperKind = record.paperKind <= 1 ? 0 : 2;
    record.m_bFormatHidden = 1;
    record.m_bMarking = 0;
    record.m_nMarkedObjects = 0;
    const KvChangeTable t(record.paperKind);

    CListPageWriter writer(doc, currentPage, record);
    int page = KvFirstListPage(method, currentPage, doc.m_ZbnHeader.pageCount);
    CEntityList list;
    DCAddPageFrame(list, t);
    // The first row starts h + 5 below the header line. On the large paper that is 4000 - 48 - 10
    // = 3942, and a row of two lines moves y down by 2 * 24 + 5 = 53 to 3889.
    double y = t.top - 2 * t.h - 10;
    for (const CSignData& data : records) {
        if (writer.Failed())
            break;
        int lines = 1;
        const CString contents = KvSplitChangeContents(data.m_strContents, lines);
        DCAddRow(list, t, data, contents, y);
        y -= t.h * lines + 5;
        // y is now where the next row would start; below 100, the bottom of the frame, that row
        // goes to a new page.
        if (y < 100) {
            writer.WritePage(list, page++);
            DCAddPageFrame(list, t);
            y = t.top - 2 * t.h - 10;
        }
    }
    // Writes the page in progress. Without records it would hold just the frame, which is why OnOK
    // skips the call for an empty list.
    writer.WritePage(list, page);
    writer.Finish();
    return writer.Written();
}

// ---- CDsnChgListDlg ----

BEGIN_MESSAGE_MAP(CDsnChgListDlg, CDialog)
    ON_BN_CLICKED(1388, OnHelpButton)
END_MESSAGE_MAP()

CDsnChgListDlg::CDsnChgListDlg(CLentraxDoc& doc, int currentPage, CWnd* parent)
    : CDialog(IDD, parent), m_doc(doc), m_nCurrentPage(currentPage)
{
}

void CDsnChgListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DC_PAGE_NAME, m_strPageName);
    DDV_MaxChars(pDX, m_strPageName, 40);
    DDX_CBIndex(pDX, IDC_DC_METHOD, m_nMethod);
}

BOOL CDsnChgListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CAppProfile& profile = KvAppShell().GetProfile();
    CString key;
    key.LoadString(IDS_DC_PAGE_NAME_KEY);
    m_strPageName = profile.GetProfileString(kDCSection, key, DCText(IDS_DC_DEFAULT_NAME));
    m_nMethod = static_cast<int>(profile.GetProfileInt(kDCSection, L"METHOD", 0));
    // A value from the profile outside 0 to 2 has no entry to select, so it falls back to 0.
    if (m_nMethod < 0 || m_nMethod > 2)
        m_nMethod = 0;
    KvFillListPlacementCombo(*this, IDC_DC_METHOD);
    // A second transfer is needed: the one in the base call ran before the profile values were set
    // and the combo was filled.
    UpdateData(FALSE);
    return TRUE;
}

void CDsnChgListDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kDesignChangeHelp);
}

void CDsnChgListDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Method 0 asks for confirmation first; any answer but Yes returns to the open dialog with
    // nothing read or written.
    if (m_nMethod == 0 && AfxMessageBox(IDS_DC_OVERWRITE_SHIFT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor wait;
    CSealSet seals(1.0);
    CObList people;
    seals.GetSealDB(people);
    std::vector<CSignData> records;
    CSgnFile file;
    const CString path = CSgnFile::SidePath(m_doc.GetPathName());
    const int read = file.Read(path);
    if (read == CSgnFile::kDamaged) {
        CString text;
        text.Format(DCText(IDS_DC_SGN_DAMAGED).GetString(), path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else if (read == CSgnFile::kRead) {
        // A damaged file, or one that was not read, leaves records empty: no page is made, yet the
        // method is stored and the dialog closes.
        for (size_t i : file.DesignChanges()) {
            CSignData data;
            KvFillSignData(file.m_records[i], people, data);
            data.m_nPoints = seals.GetDsnChgPoints(&m_doc.m_File, data.m_nPage, data.m_nChangeNumber);
            records.push_back(data);
        }
    }
    // The people must stay alive until the loop ends, because DCNameOf reads them for every
    // record.
    seals.FreeSealDF(people);
    if (!records.empty()) {
        KvMakeDesignChangePages(m_doc, m_nCurrentPage, m_nMethod, m_strPageName, records);
    }
    KvAppShell().GetProfile().WriteProfileInt(kDCSection, L"METHOD", m_nMethod);
    EndDialog(IDOK);
}

void KvOnDesignChangeList(CLentraxDoc& doc, int currentPage)
{
    if (currentPage < 1)
        return;
    // The pages are written into the file: shown edits go there first, as
    // the user agrees.
    if (!KvSaveModifiedPagesIfAgreed(doc))
        return;
    CDsnChgListDlg dialog(doc, currentPage);
    dialog.DoModal();
}

// ---- CDesignerListDialog ----

std::vector<CString> KvReadDesignerNames()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    std::vector<CString> names;
    // Reads NAME_1, NAME_2 and so on up to the first missing or empty one, so a gap in the numbers
    // would hide the names after it.
    for (int n = 1;; ++n) {
        CString key;
        key.Format(L"NAME_%d", n);
        const CString name = profile.GetProfileString(L"DESIGNER", key, L"");
        if (name.IsEmpty())
            break;
        names.push_back(name);
    }
    return names;
}

void KvWriteDesignerNames(const std::vector<CString>& names)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    // A null key clears the whole section, so a shorter list leaves no old names behind.
    profile.WriteProfileString(L"DESIGNER", nullptr, nullptr);
    int n = 0;
    for (const CString& name : names) {
        if (name.IsEmpty())
            continue;
        CString key;
        // n grows just for names that are kept, which leaves no gap for the reader: "A", "", "B"
        // become NAME_1 = A and NAME_2 = B.
        key.Format(L"NAME_%d", ++n);
        profile.WriteProfileString(L"DESIGNER", key, name);
    }
}

BEGIN_MESSAGE_MAP(CDesignerListDialog, CDialog)
    ON_BN_CLICKED(1388, OnHelpButton)
END_MESSAGE_MAP()

CDesignerListDialog::CDesignerListDialog(CWnd* parent) : CDialog(IDD, parent) {}

void CDesignerListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1132, m_list);
    DDX_Control(pDX, 1131, m_buddy);
}

BOOL CDesignerListDialog::OnInitDialog()
{
    // The base call attaches m_list and m_buddy to their controls through DoDataExchange, so it
    // must come before they are used.
    CDialog::OnInitDialog();
    m_list.ResetContent();
    for (const CString& name : KvReadDesignerNames())
        m_list.AddString(name);
    m_list.SetEditTextLimit(24);
    m_buddy.SetListbox(&m_list);
    return TRUE;
}

// Saves the list in its shown order; blank entries are dropped by KvWriteDesignerNames.
void CDesignerListDialog::OnOK()
{
    std::vector<CString> names;
    for (int i = 0; i < m_list.GetCount(); ++i) {
        CString name;
        m_list.GetText(i, name);
        names.push_back(name);
    }
    KvWriteDesignerNames(names);
    CDialog::OnOK();
}

void CDesignerListDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + 33050);
}
