/*
 * Writes small layout files to disk, runs ReadSymbolLayoutFile on them and checks the headings and
 * symbol ranges it puts into two lists. The reader gets the path of the library, relay.stl, and
 * has to find the layout file beside it. The fixture supplies the scratch folder and owns what the
 * reader allocates. One test covers section and range syntax in a byte file, the other a UTF-16
 * file and then a missing one.
 */
#include "common/SymDispLayout.h"

#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::filesystem::path(std::getenv("KORVANE_HOME")) / "dpl";
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override
    {
        // CObList holds bare pointers and does not delete them, so the entries the reader
        // allocated are freed here.
        for (CObList* list : {&m_heads, &m_areas})
            while (!list->IsEmpty())
                delete list->RemoveHead();
        std::filesystem::remove_all(m_root);
    }
    CString Library() const { return KvProgramPath((m_root / "relay.stl").string()); }

    std::filesystem::path m_root;
    CObList m_heads;
    CObList m_areas;
};

TEST_F(LayoutFixture, HeadingsAndRangesComeFromTheirSections)
{
    // The extension is in capitals here and in small letters in the other test; both must be
    // found. The line ahead of the first section and the lines without $$ leave no entry, and
    // Empty$$0 gives no area either, so Relays and Spare are the two that remain.
    std::ofstream(m_root / "relay.DPL", std::ios::binary)
        << "ignored$$5\r\n<head>\r\nMain$$3\r\nNone$$\r\nno mark\r\n<AREA>\r\nRelays$$1-5,8,10-12\r\n"
           "Empty$$0\r\nno mark either\r\nSpare$$4,,\r\n";
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    ASSERT_EQ(m_heads.GetCount(), 2);
    auto* main = static_cast<CSymDispHead*>(m_heads.GetHead());
    EXPECT_STREQ(main->m_strName, L"Main");
    EXPECT_EQ(main->m_nNumber, 3);
    EXPECT_EQ(static_cast<CSymDispHead*>(m_heads.GetTail())->m_nNumber, 0);

    ASSERT_EQ(m_areas.GetCount(), 2);
    auto* relays = static_cast<CSymDispAreaManager*>(m_areas.GetHead());
    EXPECT_STREQ(relays->m_strName, L"Relays");
    // 1-5 gives a span, while the single number 8 becomes a range that starts and ends at 8.
    const WORD expected[3][2] = {{1, 5}, {8, 8}, {10, 12}};
    ASSERT_EQ(relays->m_AreaList.GetCount(), 3);
    POSITION pos = relays->m_AreaList.GetHeadPosition();
    for (const auto& range : expected) {
        auto* area = static_cast<CSymDispArea*>(relays->m_AreaList.GetNext(pos));
        EXPECT_EQ(area->GetStart(), range[0]);
        EXPECT_EQ(area->GetEnd(), range[1]);
    }
    // Empty items of a list name no symbol: no area 0..0 for them.
    auto* spare = static_cast<CSymDispAreaManager*>(m_areas.GetTail());
    ASSERT_EQ(spare->m_AreaList.GetCount(), 1);
    EXPECT_EQ(static_cast<CSymDispArea*>(spare->m_AreaList.GetHead())->GetStart(), 4);
}

TEST_F(LayoutFixture, UnicodeFilesAndMissingFiles)
{
    const std::u16string text = u"<HEAD>\r\n主回路$$7\r\n";
    std::ofstream out(m_root / "relay.dpl", std::ios::binary);
    out << "\xFF\xFE";
    out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size() * 2));
    out.close();
    ASSERT_EQ(ReadSymbolLayoutFile(Library(), m_heads, m_areas), 1);
    ASSERT_EQ(m_heads.GetCount(), 1);
    EXPECT_STREQ(static_cast<CSymDispHead*>(m_heads.GetHead())->m_strName, L"主回路");

    std::filesystem::remove(m_root / "relay.dpl");
    // A missing file returns 0 and leaves the lists alone: the heading from the first read is
    // still there.
    EXPECT_EQ(ReadSymbolLayoutFile(Library(), m_heads, m_areas), 0);
    EXPECT_EQ(m_heads.GetCount(), 1);
    EXPECT_TRUE(m_areas.IsEmpty());
}

}  // namespace
