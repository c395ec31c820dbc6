/*
 * Collects clicked points into a chain in m_points and, on a decide request, copies them into one
 * CSpLine for the view. The contlClose setting chooses both the preview mode and whether the
 * finished curve is open, and it is read anew at each use.
 */
#include "tools/PDOpenedCurve.h"

#include "commands/CommandMessages.h"
#include "commands/RubberBand.h"
#include "outside/entcore/SpLine.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"

using namespace kvtools;

void CPDOpenedCurve::Start()
{
    ShowChainPrompt(*this, 24047, 24408, 24129);
}

UINT CPDOpenedCurve::NameId() const { return 24224; }

bool CPDOpenedCurve::IsClosing() const
{
    return TheProgramSettings().params.contlClose != 0;
}

void CPDOpenedCurve::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (decide) {
        // The decide request's own point is not a control point.
        if (m_nPoints < kFewestChainPoints) {
            return;
        }
        DecideCurve();
    } else if (point != nullptr) {
        if (m_nPoints == 0) {
            StartChain(*this, *point, 0);
        } else if (!AppendChainPoint(*this, *point, IsClosing() ? 14 : 13)) {
            return;
        }
    }
    Start();
    ShowInputBar();
}

void CPDOpenedCurve::DecideCurve()
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    auto* curve = new CSpLine;
    curve->m_ptStart = m_points[0];
    // The first point is kept in m_ptStart and the rest in m_pPoints, so five points give a count
    // of 4. OnPoint has already turned away chains below kFewestChainPoints.
    curve->m_nCount = static_cast<WORD>(m_nPoints - 1);
    curve->m_pPoints = new CDoublePoint[m_nPoints - 1];
    for (int i = 1; i < m_nPoints; ++i) {
        curve->m_pPoints[i - 1] = m_points[i];
    }
    curve->m_bOpen = IsClosing() ? 0 : 1;
    // With a live view the curve is handed over; otherwise it is still owned here and has to be
    // deleted.
    if (HasLiveView(*this)) {
        SendToToolView(*this, VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(curve), 0);
    } else {
        delete curve;
    }
    m_nPoints = 0;
    ElementDone(*this);
}

int CPDOpenedCurve::Back()
{
    return BackChain(*this, false);
}

int CPDOpenedCurve::Cancel()
{
    return CancelChain(*this);
}

void CPDOpenedCurve::OnCloseLine()
{
    if (m_nPoints < 2 || m_pRubberBand == nullptr) {
        return;
    }
    // Erased in the old shape and drawn again in the new one, so no trace of
    // the old one stays on the screen.
    SendToToolView(*this, VM_BAND_ERASE, 1, 0);
    m_pRubberBand->SetMode(IsClosing() ? 14 : 13);
    PointerMoved(*this);
}
