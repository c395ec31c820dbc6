#pragma once
// A renderer test's settings: own colours on a light background (the
// display's monochrome switch off), the rest at their defaults, put back
// afterwards; the line drawer's merging starts empty.

#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

class KvRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = TheProgramSettings();
        TheProgramSettings() = CProgramSettings();
        TheProgramSettings().disp.monochrome = 0;
        KvResetMinusculeMerge();
    }
    void TearDown() override
    {
        TheProgramSettings() = m_saved;
        KvResetMinusculeMerge();
    }
    static CProgramSettings& Settings() { return TheProgramSettings(); }

private:
    CProgramSettings m_saved;
};
