/*
 * Compares m_nPoints with the derived class's OffsetState() on each query, so cursor shape and
 * snapping follow the point count without a flag.
 */
#include "tools/PDOffsetStep.h"

#include "tools/ArcToolSupport.h"

int CPDOffsetStepFunc::Cancel()
{
    return Back();
}

void CPDOffsetStepFunc::SetCursor(CPoint* pos)
{
    kvtools::ArcOffsetCursor(*this, pos, OffsetState());
}

int CPDOffsetStepFunc::WantsSnap()
{
    return m_nPoints == OffsetState() ? 0 : 1;
}

int CPDOffsetStepFunc::GetCursorShape()
{
    return m_nPoints == OffsetState() ? 0 : CPDFunc::GetCursorShape();
}
