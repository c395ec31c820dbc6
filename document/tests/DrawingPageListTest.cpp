/*
 * Writes a drawing file holding pages 1, 2, 3 and 5, then reads its page list back. The reader
 * must return one entry for each number up to the highest, so the gap at 4 gets an entry of its
 * own, told apart by its flag. A file that does not exist must give 0 and leave the list empty.
 */
#include "document/DrawingPageList.h"
#include "document/RefManager.h"

#include "outside/entcore/Circle.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/Path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(DrawingPageList, OneEntryPerPageNumberWithMissingPagesFlagged)
{
    namespace fs = std::filesystem;
    // KORVANE_HOME has to be set, since a path cannot be built from a null pointer.
    const fs::path root = fs::path(std::getenv("KORVANE_HOME")) / "pagelist";
    fs::create_directories(root);
    const CString path = KvProgramPath((root / "L.PDN").string());
    CDLL_Rawfile create;
    create.m_nDrawingType = kDrawingTypePDN;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    ZbnSetText(header.drawingName, L"Line 4");
    ASSERT_EQ(create.ZbnDataCreate(path, &header), 1);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (short page : {short(1), short(2), short(3), short(5)}) {
        CObList list;
        list.AddTail(new CCircle);
        CDLL_Rawfile writer(&list);
        CPageInfo info;
        info.m_strPageName.Format(L"P%d", page);
        ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
        // CObList does not delete what it holds, so the entity is freed here once written.
        delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();

    CObList pages;
    CString name;
    ASSERT_EQ(ReadDrawingPageList(path, pages, &name), 1);
    EXPECT_STREQ(name, L"Line 4");
    ASSERT_EQ(pages.GetCount(), 5);
    int n = 0;
    for (POSITION pos = pages.GetHeadPosition(); pos; ++n) {
        auto* entry = static_cast<CRefManager*>(pages.GetNext(pos));
        EXPECT_EQ(entry->m_nPage, n + 1);
        // n counts from 0, so n == 3 is page 4, the one never written.
        EXPECT_EQ(entry->m_bFlag, n == 3 ? 1 : 0);
        if (n == 4) {
            EXPECT_STREQ(entry->m_PageInfo.m_strPageName, L"P5");
        }
    }
    while (!pages.IsEmpty())
        delete pages.RemoveHead();

    CObList untouched;
    EXPECT_EQ(ReadDrawingPageList(KvProgramPath((root / "none.pdn").string()), untouched), 0);
    EXPECT_TRUE(untouched.IsEmpty());
    fs::remove_all(root);
}

}  // namespace
