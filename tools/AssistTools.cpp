/*
 * Builds auxiliary points from clicks and picked segments, and creates the commands of three types
 * through one factory. The two-step commands keep their progress in m_nPoints: at zero they take
 * the first click or segment, otherwise the next one completes the construction, and Start shows
 * the prompt for the step now due. Finished points go to the view through SendAssistPoint or, for
 * a division, AddEntity, and ElementDone follows. A pick that finds no segment warns and leaves
 * the progress unchanged. The division dialog is separate and is reached through
 * RunDivisionDialog.
 */
#include "tools/AssistTools.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "outside/entcore/IPoint.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"
#include "tools/PDAssistGrid.h"
#include "tools/PDAssistLine.h"
#include "tools/PDEditErase2P.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>

using namespace kvtools;

namespace {

constexpr int kMinDivision = 2;
constexpr int kMaxDivision = 255;
constexpr UINT IDS_ASSIST_NO_LINE = 25412;
constexpr UINT IDS_NO_CROSSING = 24595;

// One point on the page as its own undo step.
void SendAssistPoint(const CPDFunc& f, const CDoublePoint& at)
{
    // The view takes the point over with the message; without a live view nobody would, so it is
    // deleted here.
    auto* p = new CIPoint(at);
    if (!HasLiveView(f)) {
        delete p;
        return;
    }
    SendToToolView(f, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(p), 0);
}

void AssistArrowCursor()
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

// ---- a point at a click ----

void CPDAssistPoint::Start()
{
    ShowToolPrompt(*this, 24027);
}

UINT CPDAssistPoint::NameId() const { return 24338; }

void CPDAssistPoint::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    SendAssistPoint(*this, *point);
    ElementDone(*this);
}

// ---- division between two points ----

int CPDAssistPointSep::StoredCount()
{
    // The profile is read at each use, so a newly typed count holds for the next division. A
    // stored 0 or 300 reads as 2, and so does a program without an application object.
    CWinApp* app = AfxGetApp();
    const int n = app != nullptr ? static_cast<int>(app->GetProfileInt(L"ASSIST", L"SEPNUM", kMinDivision)) : kMinDivision;
    return n >= kMinDivision && n <= kMaxDivision ? n : kMinDivision;
}

void CPDAssistPointSep::StoreCount(int count)
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(L"ASSIST", L"SEPNUM", count);
    }
}

void CPDAssistPointSep::Start()
{
    ShowToolPrompt(*this, 24047, m_nPoints + 1);
}

UINT CPDAssistPointSep::NameId() const { return 24590; }

void CPDAssistPointSep::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 0);
    } else {
        if (!CloseBand(*this, *point)) {
            return;
        }
        const CDoublePoint first = m_points[0];
        const int n = StoredCount();
        // The points are laid out level with the first click and then turned about it into the
        // direction of the second. With clicks 10 apart and a count of 4, the step is 2.5 and
        // points arise at 2.5, 5 and 7.5; the two ends get none.
        const double step = first.Dist(*point) / n;
        const double angle = first.Rad(*point);
        for (int i = 1; i < n; ++i) {
            CDoublePoint p(first.x + i * step, first.y);
            p.Rotate(angle, first);
            // The last point closes the undo step. StoredCount never answers less than 2, so the
            // loop runs at least once and there is a last point.
            AddEntity(*this, new CIPoint(p), i == n - 1);
        }
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

int CPDAssistPointSep::Back()
{
    return DropBand(*this, true);
}

void CPDAssistPointSep::ShowInputBar()
{
    CString label;
    label.LoadString(24591);
    CString text;
    text.Format(L"%d", StoredCount());
    ShowOneFieldBar(*this, label, 1, text);
}

void CPDAssistPointSep::ApplyTypedInput()
{
    double v = 0.0;
    if (!ReadBarValues(*this, &v, 1)) {
        return;
    }
    int count = StoredCount();
    // A count out of range keeps the one stored.
    if (v >= kMinDivision && v < kMaxDivision + 1) {
        count = static_cast<int>(v);
    }
    // The bar is filled from the stored count, so storing comes first; after a refused entry the
    // field shows the old count again.
    StoreCount(count);
    ShowInputBar();
}

// ---- perpendicular foot ----

void CPDAssistRightAngle::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24053 : 24594);
}

UINT CPDAssistRightAngle::NameId() const { return 24592; }

void CPDAssistRightAngle::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        CDoubleLine picked;
        if (!PickNearestLine(0, picked)) {
            Warn(*this, IDS_ASSIST_NO_LINE);
        } else {
            // The segment is kept for the second click, and the band gets it as reference line
            // once StartBand has run, if there is a band at all.
            m_held = picked;
            StartBand(*this, *point, 62);
            if (m_pRubberBand != nullptr) {
                m_pRubberBand->m_refLine[0] = picked;
            }
        }
    } else {
        // Adding pi/2 to the held segment's direction gives a line through the click at right
        // angles to it, so their crossing is the foot. The length of 100 only gives that line its
        // direction.
        const CDoubleLine across(*point, m_held.Rad() + 1.5707963267948966, 100.0);
        CDoublePoint foot;
        // Without a crossing nothing changes: band and held segment stay, and Start repeats the
        // second prompt.
        if (across.CrossPoint(m_held, foot)) {
            SendToToolView(*this, VM_BAND_DROP, 1, 0);
            SendAssistPoint(*this, foot);
            m_nPoints = 0;
            ElementDone(*this);
        }
    }
    Start();
}

int CPDAssistRightAngle::Back()
{
    return DropBand(*this, false);
}

void CPDAssistRightAngle::SetCursor(CPoint* pos)
{
    if (m_nPoints == 0) {
        AssistArrowCursor();
    } else {
        CPDFunc::SetCursor(pos);
    }
}

// ---- crossing of two segments ----

void CPDAssistLineCross::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24070 : 24076);
}

UINT CPDAssistLineCross::NameId() const { return 24593; }

void CPDAssistLineCross::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    CDoubleLine picked;
    if (!PickNearestLine(0, picked)) {
        Warn(*this, IDS_ASSIST_NO_LINE);
    } else if (m_nPoints == 0) {
        // No band is started here, so the command sets m_nPoints itself to mark that a segment is
        // held.
        m_held = picked;
        m_nPoints = 1;
    } else {
        CDoublePoint cross;
        if (!m_held.CrossPoint(picked, cross)) {
            // The first segment stays held for another try.
            Warn(*this, IDS_NO_CROSSING);
        } else {
            SendAssistPoint(*this, cross);
            m_nPoints = 0;
            ElementDone(*this);
        }
    }
    Start();
}

int CPDAssistLineCross::Back()
{
    // Answers 0 when no segment was held, and 1 when one was let go and the first prompt shows
    // again.
    if (m_nPoints == 0) {
        return 0;
    }
    m_nPoints = 0;
    Start();
    return 1;
}

void CPDAssistLineCross::SetCursor(CPoint*)
{
    AssistArrowCursor();
}

// ---- Insert Division Points ----

CDivisionDialog::CDivisionDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDivisionDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Each range check stands right after the exchange of its own field, the order MFC's data
    // exchange needs to put the focus on the field that failed.
    DDX_Text(pDX, IDC_ANGLE, m_nAngle);
    DDV_MinMaxInt(pDX, m_nAngle, -359, 359);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDV_MinMaxUInt(pDX, m_nCount, kMinDivision, kMaxDivision);
}

BOOL CDivisionDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN))) {
        spin->SetRange(kMinDivision, kMaxDivision);
    }
    // Without an input context no IME composition can start in these fields, so the keys arrive as
    // plain characters.
    for (int id : {IDC_COUNT, IDC_ANGLE}) {
        if (CWnd* edit = GetDlgItem(id)) {
            ::ImmAssociateContext(edit->GetSafeHwnd(), nullptr);
        }
    }
    // The start angle matters for a circle only, so its label and field are enabled just for that.
    // The angle is still exchanged and checked in either case.
    if (m_bCircle) {
        for (int id : {IDC_START_LABEL, IDC_ANGLE}) {
            if (CWnd* w = GetDlgItem(id)) {
                w->EnableWindow(TRUE);
            }
        }
    }
    return TRUE;
}

// ---- registration ----

CPDFunc* CreateAssistTool(int type, int kind)
{
    if ((type == 9 || type == 10) && kind == 0) {
        return new CPDEditErase2P;
    }
    if (type != 8) {
        return nullptr;
    }
    switch (kind) {
    case 0: return new CPDAssistPoint;
    case 1: return new CPDAssistPointSep;
    case 2: return new CPDAssistRightAngle;
    case 3: return new CPDAssistLineCross;
    case 4: return new CPDAssistLine;
    case 5: return new CPDAssistGrid;
    default: return nullptr;
    }
}

void RegisterAssistTools()
{
    CPDFuncManager::RegisterDrawTool(8, &CreateAssistTool);
    CPDFuncManager::RegisterDrawTool(9, &CreateAssistTool);
    CPDFuncManager::RegisterDrawTool(10, &CreateAssistTool);
}

int RunDivisionDialog(CWnd* parent, int& count, int& angle, BOOL circle)
{
    CDivisionDialog dialog(parent);
    // The member is unsigned: a count of -1 would turn into a value of over four billion, so
    // negative counts start as 0.
    dialog.m_nCount = static_cast<UINT>(std::max(count, 0));
    dialog.m_nAngle = angle;
    dialog.m_bCircle = circle;
    const int answer = static_cast<int>(dialog.DoModal());
    // Any other answer leaves the caller's count and angle as they were.
    if (answer == IDOK) {
        count = static_cast<int>(dialog.m_nCount);
        angle = dialog.m_nAngle;
    }
    return answer;
}
