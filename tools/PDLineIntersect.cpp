/*
 * Reuses the parallel line's steps for a perpendicular by setting the flag they test, and switches
 * off the offset input mode.
 */
#include "tools/PDLineIntersect.h"

#include "tools/ToolSupport.h"

using namespace kvtools;

CPDLineIntersect::CPDLineIntersect()
{
    m_bPerpendicular = 1;
}

void CPDLineIntersect::Start()
{
    // The start step takes a point only.
    ShowToolPrompt(*this, m_nPoints == 0 ? 24053 : m_nPoints == 1 ? 24017 : 24018);
}

UINT CPDLineIntersect::NameId() const { return 24039; }

void CPDLineIntersect::ToggleInputMode() {}
