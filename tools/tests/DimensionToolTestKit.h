/*
 * Supplies the shared ground for dimension tests: a fixture that registers the dimension commands
 * and fixes the measurement settings, with helpers to press keys and read back results. The base
 * fixture is set up first and torn down last, so the dimension state is put in place while the
 * page and view exist.
 */
#pragma once
// The dimension commands on the tool tests' page and view, with the
// dimension settings at their loader defaults, page scale 1/1 and the
// direction mode and radius choices of earlier tests put back.

#include "tools/tests/ToolTestKit.h"

#include "commands/DimensionCore.h"
#include "common/MeasureGripEdit.h"
#include "outside/entcore/Measurement.h"
#include "tools/DimensionToolSupport.h"
#include "tools/DimensionTools.h"
#include "tools/PDMeasureRadius.h"
#include "outside/entcore/Circle.h"

class DimensionToolFixture : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterDimensionTools();
        CEntity::SetCurrentMMHeight(100);
        CEntity::SetCurrentMMTextSize(40);
        CEntity::SetCurrentMMDist(10);
        CEntity::SetCurrentMMAmount(10);
        CEntity::SetCurrentMMChgVal(100);
        CEntity::SetCurrentMMArrow(20);
        CEntity::SetCurrentMMKeta(2);
        CEntity::SetCurrentMMDecimalCut(0);
        SetMeasureScaleFactor(1.0);
        // These values are static and would otherwise carry over from an earlier test. They are
        // reset here and again in TearDown, so tests that use other fixtures also start from the
        // defaults.
        TheLinearDimensionState() = LinearDimensionState();
        CPDMeasureRadius::s_nRadiusChoice = 0;
        CPDMeasureRadius::s_nDisplayMode = 0;
        TheProgramSettings().dimension.cutline = 0;
    }
    void TearDown() override
    {
        TheLinearDimensionState() = LinearDimensionState();
        CPDMeasureRadius::s_nRadiusChoice = 0;
        CPDMeasureRadius::s_nDisplayMode = 0;
        ToolFixture::TearDown();
    }
    void Key(UINT key) { CPDFuncManager::OnKeyDown(key, 0); }
    void Hold(UINT vk, bool down) { KvUserSetKeyDown(vk, down ? TRUE : FALSE); }

    // The dimensions the commands added, in order.
    std::vector<CMeasurement*> Dimensions() const
    {
        std::vector<CMeasurement*> out;
        for (CEntity* e : Added()) {
            // Other entity types among the added ones are skipped, so an index here need not match
            // the one in Added().
            if (auto* m = dynamic_cast<CMeasurement*>(e)) {
                out.push_back(m);
            }
        }
        return out;
    }
    // Copying into a wstring makes EXPECT_EQ compare the characters and not two pointers.
    static std::wstring ValueOf(const CMeasurement* m) { return static_cast<const wchar_t*>(m->m_Text.m_Text); }
    int Mode() const { return TheLinearDimensionState().mode; }
};

inline ::testing::AssertionResult IsNear(const CDoublePoint& p, double x, double y, double tolerance = 1e-6)
{
    // The tolerance applies to x and y separately, not to the distance.
    if (std::fabs(p.x - x) > tolerance || std::fabs(p.y - y) > tolerance) {
        return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << "), wanted (" << x << ", " << y << ")";
    }
    return ::testing::AssertionSuccess();
}
