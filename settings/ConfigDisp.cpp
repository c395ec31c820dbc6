/*
 * Edits the display settings through plain dialog data exchange. OnInitDialog copies the settings
 * into the members before the controls are filled from them, and OnApply goes the other way once
 * the fields have passed validation. DisplayChanged stands apart from the page's own state: it
 * compares two settings records to tell whether a redraw is due.
 */
#include "settings/ConfigDisp.h"

#include "controls/DialogItems.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "settings/ProgramSettings.h"

IMPLEMENT_DYNCREATE(CConfigDisp, CPropertyPage)

namespace {
constexpr int IDC_GRID_DOT = 1978;
constexpr int IDC_STRSIZE = 2086;
constexpr int IDC_COMMENT = 2088;
constexpr int IDC_ADD_DEBNAME = 2143;
constexpr int IDC_DCNNDIZ = 2144;
constexpr int IDC_SKIP_CSP = 2145;
constexpr int IDC_DRAWING_MINIMUM = 2214;
constexpr int IDC_DISPGRID_NEWPAGE = 2244;
constexpr int IDC_SHOW_MINUSCULE = 2245;
constexpr int kOptionAreaFirst = 2084;
constexpr int kOptionAreaLast = 2088;
// "Un-display" .. "Individual display setting".
constexpr UINT IDS_COMMENT_DISPLAY_FIRST = 26900;
// The combo's selected index is stored as the setting, so the settings value runs from 0 to 4 in
// the order of these strings.
constexpr int kCommentDisplayCount = 5;
}  // namespace

CConfigDisp::CConfigDisp() : CPropertyPage(IDD) {}

CConfigDisp::~CConfigDisp() = default;

void CConfigDisp::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Transfers the index of the checked button within its group, 0 for IDC_GRID_DOT itself.
    DDX_Radio(pDX, IDC_GRID_DOT, m_nGrid);
    DDX_Text(pDX, IDC_STRSIZE, m_nStrSize);
    // Must directly follow the exchange of the same field, since a failed check puts the focus
    // back on the control exchanged last.
    DDV_MinMaxInt(pDX, m_nStrSize, 5, 256);
    DDX_CBIndex(pDX, IDC_COMMENT, m_nComment);
    DDX_Check(pDX, IDC_ADD_DEBNAME, m_bAddDebname);
    DDX_Check(pDX, IDC_DCNNDIZ, m_bDcnndiz);
    DDX_Check(pDX, IDC_SKIP_CSP, m_bSkipCsp);
    DDX_Check(pDX, IDC_DRAWING_MINIMUM, m_bDrawingMinimum);
    DDX_Check(pDX, IDC_DISPGRID_NEWPAGE, m_bDispGridNewPage);
    DDX_Check(pDX, IDC_SHOW_MINUSCULE, m_bShowMinuscule);
}

BOOL CConfigDisp::OnInitDialog()
{
    // The strings have to be in the combo before the base OnInitDialog runs the exchange, because
    // an index cannot be selected in an empty list.
    KvFillComboWithStrings(this, IDC_COMMENT, IDS_COMMENT_DISPLAY_FIRST, kCommentDisplayCount);
    const CProgramSettings& s = TheProgramSettings();
    m_nGrid = s.circuit.grid;
    m_nStrSize = s.option.strsize;
    m_nComment = s.option.comment;
    m_bAddDebname = s.disp.addDebnamePrint;
    m_bDcnndiz = s.disp.dcnndiz;
    m_bSkipCsp = s.disp.skipCsp;
    m_bDrawingMinimum = s.disp.drawingMinimum;
    m_bDispGridNewPage = s.disp.dispgridNewpage;
    m_bShowMinuscule = s.disp.showMinuscule;
    // Called after the members are set, as it is this call that moves them into the controls.
    CPropertyPage::OnInitDialog();
    for (int id = kOptionAreaFirst; id <= kOptionAreaLast; ++id)
        KvShowDlgItem(this, id, SW_SHOW);
    return TRUE;
}

BOOL CConfigDisp::OnApply()
{
    // A text size of 4 fails the range check: the exchange stops, the settings stay untouched and
    // the sheet stays open.
    if (!UpdateData(TRUE))
        return FALSE;
    CProgramSettings& s = TheProgramSettings();
    s.circuit.grid = m_nGrid;
    s.option.strsize = m_nStrSize;
    s.option.comment = m_nComment;
    s.disp.addDebnamePrint = m_bAddDebname;
    s.disp.dcnndiz = m_bDcnndiz;
    s.disp.skipCsp = m_bSkipCsp;
    s.disp.drawingMinimum = m_bDrawingMinimum;
    s.disp.dispgridNewpage = m_bDispGridNewPage;
    s.disp.showMinuscule = m_bShowMinuscule;
    return CPropertyPage::OnApply();
}

// Works on its arguments alone, so the caller needs a copy of the settings from before the sheet.
// A text size going from 10 to 12 answers TRUE; a change of drawingMinimum alone answers FALSE.
BOOL CConfigDisp::DisplayChanged(const CProgramSettings& before, const CProgramSettings& after)
{
    // DRAWING_MINIMUM and DISPGRID_NEWPAGE act later by themselves.
    return before.circuit.grid != after.circuit.grid || before.option.strsize != after.option.strsize ||
           before.option.comment != after.option.comment ||
           before.disp.addDebnamePrint != after.disp.addDebnamePrint || before.disp.dcnndiz != after.disp.dcnndiz ||
           before.disp.skipCsp != after.disp.skipCsp || before.disp.showMinuscule != after.disp.showMinuscule;
}
