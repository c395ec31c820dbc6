/*
 * Gives tests of the circle tools a page with fixed starting settings and a check that compares
 * one drawn entity with an expected centre and radii.
 */
#pragma once
// The line-family test page with the arc group registered as well, the unit
// factor 1, and the arc settings off unless a test turns them on.

#include "tools/tests/ToolTestKit.h"

#include "outside/entcore/Circle.h"
#include "settings/ProgramSettings.h"
#include "tools/ArcToolSupport.h"
#include "tools/CircleTools.h"

class ArcToolFixture : public ToolFixture {
protected:
    void SetUp() override
    {
        // The base page is set up first; the values below then replace whatever an earlier test
        // left in the shared settings and view state.
        ToolFixture::SetUp();
        RegisterCircleTools();
        TheCommandViewState().unitFactor = 1.0;
        auto& s = TheProgramSettings();
        s.config.offsetInput = 0;
        s.params.arcfan = 0;
        s.params.paintCircle = 0;
        s.params.polygonEdge = 6;
        s.params.polygonOuter = 0;
    }
    int CloseUndoCount() const { return view.Count(WM_COMMAND, VC_CLOSE_UNDO_STEP); }
};

// A negative r2 means a true circle: with r1 = 5 and no r2, both radii must lie within 1e-4 of 5.
// A null entity fails as "not a circle".
inline ::testing::AssertionResult IsCircle(const CEntity* e, CDoublePoint centre, double r1, double r2 = -1.0,
                                           double tolerance = 1e-4)
{
    auto* c = dynamic_cast<const CCircle*>(e);
    if (c == nullptr) {
        return ::testing::AssertionFailure() << "not a circle";
    }
    if (r2 < 0.0) {
        r2 = r1;
    }
    if (std::fabs(c->m_ptCenter.x - centre.x) > tolerance || std::fabs(c->m_ptCenter.y - centre.y) > tolerance ||
        std::fabs(c->m_dRadius - r1) > tolerance || std::fabs(c->m_dRadius2 - r2) > tolerance) {
        return ::testing::AssertionFailure() << "circle (" << c->m_ptCenter.x << ", " << c->m_ptCenter.y << ") r "
                                             << c->m_dRadius << " / " << c->m_dRadius2;
    }
    return ::testing::AssertionSuccess();
}
