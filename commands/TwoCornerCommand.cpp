/*
 * Collects two corners by turns: m_nPoints2 is 0 while the first is awaited and 1 while the band
 * is up. Back returns 1 when there is no corner to take back, and 0 after dropping one.
 */
#include "commands/TwoCornerCommand.h"

#include "commands/CommandMessages.h"

void CTwoCornerCommand::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints2 == 0) {
        m_points2[0] = *point;
        m_nPoints2 = 1;
        SendToView(VM_BAND_CREATE, 15, reinterpret_cast<LPARAM>(&m_points2[0]));
    } else if (AcceptSecondCorner(*point)) {
        m_nPoints2 = 0;
        SendToView(VM_BAND_DROP, 1, 0);
        OnRectangle(m_points2[0], *point);
    }
    Start();
}

int CTwoCornerCommand::Back()
{
    if (m_nPoints2 == 0) {
        return 1;
    }
    m_nPoints2 = 0;
    SendToView(VM_BAND_DROP, 1, 0);
    Start();
    return 0;
}

int CTwoCornerCommand::Cancel()
{
    return Back();
}
