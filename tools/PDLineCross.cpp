/*
 * Draws a cross as two pen-and-line pairs around a centre. The first point is the centre and opens
 * the band; the second acts as a corner of the box around the cross. Typed sizes are converted to
 * such a corner and handed to OnPoint, so both kinds of input build the entities in one place.
 */
#include "tools/PDLineCross.h"

#include "commands/CommandMessages.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "tools/ToolSupport.h"

#include <cmath>

using namespace kvtools;

void CPDLineCross::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24021 : 24034);
}

UINT CPDLineCross::NameId() const { return 24040; }

void CPDLineCross::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 9);
    } else {
        const CDoublePoint c = m_points[0];
        if (!CloseBand(*this, *point)) {
            return;
        }
        // Absolute distances make all four corners equal: centre (10, 10) and corner (4, 13) give
        // dx 6 and dy 3, so the arms run from 4 to 16 and from 7 to 13.
        const double dx = std::fabs(point->x - c.x);
        const double dy = std::fabs(point->y - c.y);
        const CDoublePoint ends[4] = {
            CDoublePoint(c.x - dx, c.y), CDoublePoint(c.x + dx, c.y),
            CDoublePoint(c.x, c.y + dy), CDoublePoint(c.x, c.y - dy),
        };
        // Entries 0 and 1 of ends are the horizontal pair, 2 and 3 the vertical one.
        for (int i = 0; i < 2; ++i) {
            auto* pen = new CMovePen;
            pen->SetPoint(ends[2 * i]);
            auto* line = new CLine;
            line->SetPoint(ends[2 * i + 1]);
            ApplyCrossLineAttributes(pen);
            ApplyCrossLineAttributes(line);
            AddEntity(*this, pen, false);
            AddEntity(*this, line, i == 1);
        }
        ElementDone(*this);
    }
    Start();
    ShowInputBar();
}

void CPDLineCross::ShowInputBar()
{
    ShowBarLayout(*this, m_nPoints == 0 ? 3 : 12);
}

void CPDLineCross::ToggleInputMode() {}

void CPDLineCross::ApplyTypedInput()
{
    double v[2];
    if (!ReadBarValues(*this, v, 2)) {
        return;
    }
    CDoublePoint p;
    if (m_nPoints == 0) {
        p = TypedAbsolute(*this, v[0], v[1]);
    } else {
        // Width and height of the whole cross.
        const double unit = GetUnitFactor();
        // OnPoint expects half sizes, so a typed width of 8 puts the corner 4 units from the
        // centre.
        p = CDoublePoint(m_points[0].x + v[0] / 2.0 * unit, m_points[0].y + v[1] / 2.0 * unit);
    }
    OnPoint(&p, nullptr, 0);
}
