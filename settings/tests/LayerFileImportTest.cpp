/*
 * Checks how a layer file is recognised and how its values reach existing records, then how
 * entities take colours by layer number. The import tests write files of both layouts to a scratch
 * directory, ask for the layout, and import chosen fields into three records preset with
 * recognisable values. A field that was not chosen must keep its preset, whereas a chosen field
 * whose key is absent falls back to a default. The colour test needs no file and works on a list
 * of circles.
 */
#include "settings/LayerFileImport.h"
#include "settings/LayerTable.h"

#include "common/LayerColors.h"
#include "outside/entcore/Circle.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class LayerImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::path(std::getenv("KORVANE_HOME")) / "layerimport";
        fs::create_directories(m_root);
        for (int n = 0; n < 3; ++n) {
            // The third record is layer 100, so its position and its number differ. An import that
            // matched records by position would give it layer 2's values.
            auto* layer = new CLayerTable(static_cast<WORD>(n == 2 ? 100 : n), L"keep");
            layer->SetName(L"keep");
            layer->SetColor(7);
            layer->SetWidth(3);
            layer->SetStyle(2);
            m_layers.AddTail(layer);
        }
    }
    void TearDown() override
    {
        while (!m_layers.IsEmpty())
            delete m_layers.RemoveHead();
        fs::remove_all(m_root);
    }
    // A file of the current layout with every layer coloured but `gap`.
    CString CurrentFile(const char* name, int gap)
    {
        std::ofstream out(m_root / name, std::ios::binary);
        for (int n = 0; n < 256; ++n) {
            char section[32];
            std::snprintf(section, sizeof section, "[LAYER_%03d]\r\n", n);
            out << section;
            // A gap of -1 matches no layer, so every section gets its colour.
            if (n != gap)
                out << "COLOR=" << 1000 + n << "\r\n";
            if (n == 1)
                out << "NAME=Power\r\nWIDTH=5\r\nSTYLE=4\r\n";
        }
        return KvProgramPath((m_root / name).string());
    }
    CString OldFile(const char* name)
    {
        std::ofstream out(m_root / name, std::ios::binary);
        out << "[LAYER]\r\nNAME100=Old100\r\nPEN_WIDTH100=9\r\n[COLOR]\r\n";
        for (int n = 0; n < 256; ++n) {
            char key[32];
            std::snprintf(key, sizeof key, "RGB%02d=%d\r\n", n, 2000 + n);
            out << key;
        }
        return KvProgramPath((m_root / name).string());
    }
    CLayerTable* Layer(int i)
    {
        POSITION pos = m_layers.FindIndex(i);
        return static_cast<CLayerTable*>(m_layers.GetAt(pos));
    }

    fs::path m_root;
    CObList m_layers;
};

TEST_F(LayerImport, LayoutsAreTakenOnlyWhole)
{
    // A gap of -1 gives the complete file, and layout 1 is the current one.
    EXPECT_EQ(DetectLayerFileLayout(CurrentFile("full.ini", -1)), 1);
    // Layer 255 without a colour: not the current layout, and not the old one.
    EXPECT_EQ(DetectLayerFileLayout(CurrentFile("gap.ini", 255)), 0);
    EXPECT_EQ(DetectLayerFileLayout(OldFile("old.ini")), 2);
    EXPECT_EQ(DetectLayerFileLayout(KvProgramPath((m_root / "none.ini").string())), 0);
}

TEST_F(LayerImport, OnlyTheChosenFieldsChange)
{
    const CString file = CurrentFile("full.ini", 0);
    // The second flag selects the colours, so names, widths and styles have to stay as preset.
    ImportLayerTable(m_layers, file, FALSE, TRUE, FALSE, FALSE);
    EXPECT_EQ(Layer(0)->GetColor(), 0u);  // no COLOR key: the default
    EXPECT_EQ(Layer(1)->GetColor(), 1001u);
    EXPECT_STREQ(Layer(1)->GetName(), L"keep");
    EXPECT_EQ(Layer(1)->GetWidth(), 3);
    ImportLayerTable(m_layers, file, TRUE, FALSE, TRUE, TRUE);
    EXPECT_STREQ(Layer(1)->GetName(), L"Power");
    EXPECT_EQ(Layer(1)->GetWidth(), 5);
    EXPECT_EQ(Layer(1)->GetStyle(), 4);
    // The file has no NAME for layer 0, and a chosen name is then cleared instead of keeping its
    // old text.
    EXPECT_TRUE(Layer(0)->GetName().IsEmpty());

    Layer(2)->SetStyle(2);
    ImportOldLayerTable(m_layers, OldFile("old.ini"), TRUE, TRUE, TRUE);
    EXPECT_STREQ(Layer(2)->GetName(), L"Old100");
    EXPECT_EQ(Layer(2)->GetColor(), 2100u);
    EXPECT_EQ(Layer(2)->GetWidth(), 9);
    EXPECT_EQ(Layer(2)->GetStyle(), 2);  // the old layout has no style
}

TEST(LayerColors, EntitiesTakeTheirLayersColour)
{
    CObList entities;
    // Layer 300 lies beyond the 256 entries of the table below and must be passed over by the
    // indexed update.
    for (WORD layer : {WORD(1), WORD(2), WORD(300)}) {
        auto* circle = new CCircle;
        circle->m_nLayer = layer;
        circle->m_Color = 5;
        entities.AddTail(circle);
    }
    int table[256];
    // An entry of -1 means no change, so the first call counts no entity. Setting entry 2 alone
    // then changes one circle.
    std::fill(table, table + 256, -1);
    EXPECT_EQ(ApplyIndexedValues(entities, table), 0);
    table[2] = 0xFF;
    EXPECT_EQ(ApplyIndexedValues(entities, table), 1);
    EXPECT_EQ(static_cast<CEntity*>(entities.GetAt(entities.FindIndex(1)))->m_Color, 0xFFu);
    // This function compares layer numbers without a table, so it does reach layer 300.
    EXPECT_EQ(SetColorOfLayerEntities(entities, 300, 9), 1);
    EXPECT_EQ(static_cast<CEntity*>(entities.GetTail())->m_Color, 9u);
    while (!entities.IsEmpty())
        delete static_cast<CEntity*>(entities.RemoveHead());
}

}  // namespace
