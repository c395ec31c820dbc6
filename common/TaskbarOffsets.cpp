/*
 * Turns the area reserved at the screen edges into offsets for placing a window, and shows the
 * last system error. The work area is compared with the full screen to build up to four bands,
 * which are then filtered by shape and position and summed. The sums take the bands as an
 * argument, so they can be used without a desktop.
 */
#include "common/TaskbarOffsets.h"

#include "platform/core/LastError.h"
#include "platform/win/WinApi.h"

int TopTaskbarHeightOf(const std::vector<CRect>& panels, int limitY)
{
    int height = 0;
    // The shape separates horizontal bands from vertical ones, which also begin at the top.
    for (const CRect& r : panels)
        if (r.top < limitY && r.Width() > r.Height())
            height += r.Height();
    return height;
}

int LeftTaskbarWidthOf(const std::vector<CRect>& panels)
{
    int width = 0;
    for (const CRect& r : panels)
        if (r.left == 0 && r.Height() > r.Width())
            width += r.Width();
    return width;
}

std::vector<CRect> GetDesktopPanels()
{
    // There is no taskbar window to find here; the desktop's panels are
    // what the window system keeps out of the primary screen's work area.
    std::vector<CRect> panels;
    RECT work{};
    // No work area means no bands, and both offsets become 0.
    if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0))
        return panels;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (work.top > 0)
        panels.emplace_back(0, 0, width, work.top);
    if (work.left > 0)
        panels.emplace_back(0, 0, work.left, height);
    if (work.bottom < height)
        panels.emplace_back(0, work.bottom, width, height);
    if (work.right < width)
        panels.emplace_back(work.right, 0, width, height);
    return panels;
}

int GetTopTaskbarHeight()
{
    return TopTaskbarHeightOf(GetDesktopPanels(), GetSystemMetrics(SM_CYFULLSCREEN) / 2);
}

int GetLeftTaskbarWidth()
{
    return LeftTaskbarWidthOf(GetDesktopPanels());
}

int ShowLastErrorMessage()
{
    // Read first, since later system calls may replace the code.
    const DWORD code = GetLastError();
    if (code == 0)
        return 0;
    const CString text = KvFormatSystemMessage(code);
    CString caption;
    caption.LoadString(24006);
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
    return 1;
}
