/*
 * Takes two clicks as opposite corners and sends the rectangle between them to the view as the
 * format's frame. The first click is stored and starts the band; the second drops it, resets the
 * count and sends the rectangle if both sides are long enough. m_nPoints, 0 or 1, tells which
 * corner comes next.
 */
#include "formats/FmtRefArea.h"

#include "commands/CommandMessages.h"
#include "uitools/DoubleRect.h"
#include "view/ViewScreenCommands.h"

namespace {
constexpr UINT IDS_NAME = 24398;
constexpr UINT IDS_FIRST_CORNER = 24034;
constexpr UINT IDS_DIAGONAL = 24035;
constexpr UINT IDS_SAME_POINT = 24128;
}  // namespace

CPDFunc* CFmtRefArea::Make(int, INT_PTR, INT_PTR, INT_PTR)
{
    return new CFmtRefArea;
}

void CFmtRefArea::Start()
{
    ShowPrompt(IDS_NAME, m_nPoints == 0 ? IDS_FIRST_CORNER : IDS_DIAGONAL);
}

CString CFmtRefArea::GetName(CString& name)
{
    name.LoadString(IDS_NAME);
    return name;
}

void CFmtRefArea::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr)
        return;
    if (m_nPoints == 0) {
        m_points[0] = *point;
        m_nPoints = 1;
        SendToView(VM_BAND_CREATE, 15, reinterpret_cast<LPARAM>(&m_points[0]));
        Start();
        return;
    }
    // A second click on the first corner only warns; the corner and the band stay.
    if (m_points[0].IsSame(*point, 1e-10)) {
        SendToView(VM_WARNING_TEXT, IDS_SAME_POINT, 0);
        return;
    }
    m_nPoints = 0;
    SendToView(VM_BAND_DROP, 1, 0);
    CDoubleRect rect(m_points[0].x, m_points[0].y, point->x, point->y);
    rect.NormalizeRect();
    if (rect.Width() < kRefAreaMinimumSide || rect.Height() < kRefAreaMinimumSide)
        return;
    // The rectangle is a local, so the address sent is valid only during this call.
    SendToView(VM_SET_FORMAT_FRAME, reinterpret_cast<WPARAM>(&rect), 0);
    Start();
}

int CFmtRefArea::Back()
{
    if (m_nPoints == 0)
        return 1;
    m_nPoints = 0;
    SendToView(VM_BAND_DROP, 1, 0);
    Start();
    return 0;
}

int CFmtRefArea::Cancel()
{
    return Back();
}
