/*
 * Copies the user's current circuit settings into a new connect line, power line or OR junction.
 * The line kind picks one column from each table of the entity's block, while pitches, mark size
 * and crossing states do not depend on it. Both line types go through one fill routine and differ
 * just in the block passed.
 */
#include "common/CircuitLineDefaults.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"

namespace {
// The line kind in force; one outside 1..4 is put back to 1 for good.
int CurrentKind()
{
    // Writes the corrected kind back into the shared settings. Callers index rows of five entries
    // with the result, so it must stay within 1..4; a stored 7 becomes 1.
    CircuitLineSettings& s = TheCircuitLineSettings();
    if (s.lineKind <= 0 || s.lineKind > 4)
        s.lineKind = 1;
    return s.lineKind;
}

WORD Low16(DWORD v)
{
    return static_cast<WORD>(v & 0xFFFFu);
}

// What lines and OR junctions take alike: the mark size, the three pitches
// of their block and the crossing states.
template <class Shape, int Rows>
void FillSharedValues(Shape& shape, const CircuitLineSettings& s, const CircuitLineSettings::Block<Rows>& b)
{
    shape.m_nMarkSize = s.value;
    shape.m_nPitchX = Low16(b.shared[0]);
    shape.m_nPitchY = Low16(b.shared[1]);
    shape.m_nPitchT = Low16(b.shared[2]);
    shape.m_nCrossStateStart = s.crossing[0];
    shape.m_nCrossStateEnd = s.crossing[1];
}

void FillLine(CElecLine& line, const CircuitLineSettings::Block<6>& b)
{
    const CircuitLineSettings& s = TheCircuitLineSettings();
    const int k = CurrentKind();
    line.m_nPhaseStart = static_cast<WORD>(k);
    line.m_nPhaseEnd = static_cast<WORD>(k);
    // Tables 0 and 1 hold the patterns, 2 and 3 the shapes, 4 and 5 the connect flags, each as
    // start and end.
    line.m_nShapeStart = Low16(b.table[2][k]);
    line.m_nShapeEnd = Low16(b.table[3][k]);
    line.m_nPatternStart = b.table[0][k];
    line.m_nPatternEnd = b.table[1][k];
    line.m_bConnectStart = b.table[4][k];
    line.m_bConnectEnd = b.table[5][k];
    FillSharedValues(line, s, b);
}
}

CircuitLineSettings& TheCircuitLineSettings()
{
    static CircuitLineSettings settings;
    return settings;
}

void SetCircuitLineDefaults2(CElecLine& line)
{
    FillLine(line, TheCircuitLineSettings().elecLine);
}

void SetCircuitLineDefaults3(CElecLine& line)
{
    FillLine(line, TheCircuitLineSettings().powerLine);
}

void SetCircuitLineDefaults(COR& junction)
{
    const CircuitLineSettings& s = TheCircuitLineSettings();
    const auto& b = s.orJunction;
    const int k = CurrentKind();
    junction.m_nPhase = static_cast<WORD>(k);
    // The layout differs from the line blocks: four pattern tables come first, so shapes move to 4
    // and 5 and connect flags to 6 and 7.
    junction.m_nShapeStart = Low16(b.table[4][k]);
    junction.m_nShapeEnd = Low16(b.table[5][k]);
    for (int i = 0; i < 4; ++i)
        junction.m_nPattern[i] = b.table[i][k];
    junction.m_bConnectStart = b.table[6][k];
    junction.m_bConnectEnd = b.table[7][k];
    FillSharedValues(junction, s, b);
}
