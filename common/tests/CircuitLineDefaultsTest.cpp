/*
 * Checks that new line and junction objects are filled from the shared circuit line settings for
 * the line kind that is current. The fixture gives each table entry its own number, so a member
 * filled from the wrong table, block or kind shows where its value came from. A test sets lineKind
 * first and then calls the setter, because the setter reads the kind from the settings and may
 * correct it there. The settings outlive a test, so they are saved before it and put back after
 * it.
 */
#include "common/CircuitLineDefaults.h"

#include "outside/entcore/ElecLine.h"
#include "outside/entcore/OR.h"

#include <gtest/gtest.h>

namespace {

// Every table entry distinct: table t, kind k -> base + 100 t + k, with a
// high half that a 16-bit member must drop.
class CircuitLineDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the reference below is written through, or the old
        // settings would be lost.
        m_saved = TheCircuitLineSettingsCopy();
        CircuitLineSettings& s = TheCircuitLineSettings();
        // Kinds count from 1, so entry 0 of each table is left alone.
        for (int k = 1; k <= 4; ++k) {
            for (int t = 0; t < 6; ++t) {
                // Table 2 of kind 3 holds 0x10000 + 1203 here. The power block uses 2000 as its
                // base and the junction block 3000, so no two blocks share a number.
                s.elecLine.table[t][k] = 0x10000u + 1000 + 100 * t + k;
                s.powerLine.table[t][k] = 0x10000u + 2000 + 100 * t + k;
            }
            for (int t = 0; t < 8; ++t)
                s.orJunction.table[t][k] = 0x10000u + 3000 + 100 * t + k;
        }
        for (int i = 0; i < 3; ++i) {
            // These values have no kind index and serve all four kinds. Their high half must also
            // drop out: 0x20000 + 10 arrives as 10 in a pitch member.
            s.elecLine.shared[i] = 0x20000u + 10 + i;
            s.powerLine.shared[i] = 0x20000u + 20 + i;
            s.orJunction.shared[i] = 0x20000u + 30 + i;
        }
        s.crossing[0] = 0x70001u;
        s.crossing[1] = 0x70002u;
        s.value = 77;
    }
    void TearDown() override { TheCircuitLineSettings() = m_saved; }
    // Returns by value, so later writes to the settings don't reach the saved copy.
    static CircuitLineSettings TheCircuitLineSettingsCopy() { return TheCircuitLineSettings(); }
    CircuitLineSettings m_saved;
};

TEST_F(CircuitLineDefaultsTest, LinesTakeTheirBlockForTheCurrentKind)
{
    TheCircuitLineSettings().lineKind = 3;
    CElecLine connect;
    SetCircuitLineDefaults2(connect);
    EXPECT_EQ(connect.m_nPhaseStart, 3);
    EXPECT_EQ(connect.m_nPhaseEnd, 3);
    EXPECT_EQ(connect.m_nShapeStart, 1203);   // T2, low 16 bits
    EXPECT_EQ(connect.m_nShapeEnd, 1303);     // T3
    EXPECT_EQ(connect.m_nMarkSize, 77);
    EXPECT_EQ(connect.m_nPatternStart, 0x10000u + 1003);  // T0, whole
    EXPECT_EQ(connect.m_nPatternEnd, 0x10000u + 1103);    // T1
    EXPECT_EQ(connect.m_nPitchX, 10);
    EXPECT_EQ(connect.m_nPitchY, 11);
    EXPECT_EQ(connect.m_nPitchT, 12);
    EXPECT_EQ(connect.m_bConnectStart, 0x10000u + 1403);  // T4
    EXPECT_EQ(connect.m_bConnectEnd, 0x10000u + 1503);    // T5
    // The crossing values keep their high half, unlike the shape and pitch values, and are the
    // same for all kinds.
    EXPECT_EQ(connect.m_nCrossStateStart, 0x70001u);
    EXPECT_EQ(connect.m_nCrossStateEnd, 0x70002u);

    CElecLine power;
    // The power setter fills the same members by the same table order, but from the block based on
    // 2000, with shared values 20 to 22.
    SetCircuitLineDefaults3(power);
    EXPECT_EQ(power.m_nShapeStart, 2203);
    EXPECT_EQ(power.m_nPatternStart, 0x10000u + 2003);
    EXPECT_EQ(power.m_nPitchT, 22);
    EXPECT_EQ(power.m_bConnectEnd, 0x10000u + 2503);
}

TEST_F(CircuitLineDefaultsTest, JunctionTakesTheOrBlock)
{
    TheCircuitLineSettings().lineKind = 2;
    COR junction;
    SetCircuitLineDefaults(junction);
    EXPECT_EQ(junction.m_nPhase, 2);
    // The junction has eight tables instead of six: T0 to T3 fill the four patterns, which moves
    // the shapes to T4 and T5 and the connect values to T6 and T7.
    EXPECT_EQ(junction.m_nShapeStart, 3402);  // T4
    EXPECT_EQ(junction.m_nShapeEnd, 3502);    // T5
    EXPECT_EQ(junction.m_nMarkSize, 77);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(junction.m_nPattern[i], 0x10000u + 3002 + 100 * i);
    EXPECT_EQ(junction.m_nPitchX, 30);
    EXPECT_EQ(junction.m_nPitchT, 32);
    EXPECT_EQ(junction.m_bConnectStart, 0x10000u + 3602);  // T6
    EXPECT_EQ(junction.m_bConnectEnd, 0x10000u + 3702);    // T7
    EXPECT_EQ(junction.m_nCrossStateEnd, 0x70002u);
}

TEST_F(CircuitLineDefaultsTest, KindOutsideOneToFourIsResetToOne)
{
    // The values lie just below the range, just above it and below zero. The setter uses kind 1
    // for the object and also writes 1 back to the settings, so the next object finds a valid
    // kind.
    for (int bad : {0, 5, -3}) {
        TheCircuitLineSettings().lineKind = bad;
        CElecLine line;
        SetCircuitLineDefaults2(line);
        EXPECT_EQ(line.m_nPhaseStart, 1);
        EXPECT_EQ(line.m_nPatternStart, 0x10000u + 1001);
        EXPECT_EQ(TheCircuitLineSettings().lineKind, 1);
    }
    TheCircuitLineSettings().lineKind = 9;
    COR junction;
    SetCircuitLineDefaults(junction);
    EXPECT_EQ(junction.m_nPhase, 1);
    EXPECT_EQ(TheCircuitLineSettings().lineKind, 1);
    // 4 is the highest valid kind and must not be reset. The junction is used again, so its phase
    // has to change from 1 to 4.
    TheCircuitLineSettings().lineKind = 4;
    SetCircuitLineDefaults(junction);
    EXPECT_EQ(junction.m_nPhase, 4);
}

}  // namespace
