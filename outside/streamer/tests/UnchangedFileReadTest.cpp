// Pages read one after another from a drawing held open: what the reader
// keeps of an unchanged file (header, page table, FAT) never hides a change
// that another writer made in between, and the entities land in the
// caller's list with positions that belong to it.
#include "outside/streamer/DLL_Rawfile.h"

#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace library_fixture;

namespace {

struct KeptFamily {
    const char* name;
    int drawingType;
};

const KeptFamily kKeptFamilies[] = {{"ZMN", kDrawingTypeZMN}, {"PDN", kDrawingTypePDN}};

bool CreateKeptDrawing(const CString& path, int drawingType)
{
    ZbnHeaderED header;
    if (drawingType == kDrawingTypeZMN)
        CDLL_Rawfile::ZbnHeaderInit(&header);
    else
        CDLL_Rawfile::ZbnHeaderInitPDN(&header);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = drawingType;
    return raw.ZbnDataCreate(path, &header) == 1;
}

// The figure with a circle of the radius written as the page, through a
// file of its own, as another program would.
bool WriteFigurePage(const CString& path, short page, double radius)
{
    CFile file;
    if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone))
        return false;
    CObList list;
    Figure(list, radius);
    CDLL_Rawfile raw(&list);
    CPageInfo info;
    const int ok = raw.OpenedZbnDataWrite(file, nullptr, page, &info, 0);
    DeleteAll(list);
    return ok == 1;
}

// The circle's radius of the page read through the held file; -1 when the
// page cannot be read.
double RadiusOfPage(CFile& held, short page, int* pageCount = nullptr)
{
    CObList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT count = 0;
    if (!raw.OpenedZbnDataRead(held, &header, page, count, nullptr))
        return -1;
    if (pageCount)
        *pageCount = header.pageCount;
    const CCircle* circle = FindCircle(list);
    const double radius = circle ? circle->m_dRadius : -1;
    DeleteAll(list);
    return radius;
}

// A drawing folder nobody changed within the last second, as a user's
// drawings are: only then is what a read found kept for the next read.
void LetSettle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

TEST(UnchangedFileReadTest, APageChangedByAnotherWriterBetweenTwoReadsIsReadAnew)
{
    Scratch scratch;
    std::vector<CString> paths;
    for (const KeptFamily& family : kKeptFamilies) {
        const CString path(std::string(scratch.path + "/kept." + family.name).c_str());
        ASSERT_TRUE(CreateKeptDrawing(path, family.drawingType)) << family.name;
        ASSERT_TRUE(WriteFigurePage(path, 1, 5)) << family.name;
        ASSERT_TRUE(WriteFigurePage(path, 2, 7)) << family.name;
        paths.push_back(path);
    }
    LetSettle();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(kKeptFamilies[i].name);
        CFile held;
        ASSERT_TRUE(held.Open(paths[i], CFile::modeRead | CFile::shareDenyNone));
        int pages = 0;
        EXPECT_EQ(RadiusOfPage(held, 1, &pages), 5);
        EXPECT_EQ(RadiusOfPage(held, 2), 7);
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(RadiusOfPage(held, 3), -1);
        // Within the same second another writer moves page 1 to new clusters
        // and adds page 3: new page table, FAT and page count.
        ASSERT_TRUE(WriteFigurePage(paths[i], 1, 9));
        ASSERT_TRUE(WriteFigurePage(paths[i], 3, 11));
        EXPECT_EQ(RadiusOfPage(held, 1, &pages), 9);
        EXPECT_EQ(RadiusOfPage(held, 3), 11);
        EXPECT_EQ(RadiusOfPage(held, 2), 7);
        EXPECT_EQ(pages, 3);
        // Kept again once the file has settled.
        LetSettle();
        EXPECT_EQ(RadiusOfPage(held, 1), 9);
        EXPECT_EQ(RadiusOfPage(held, 3), 11);
    }
}

TEST(UnchangedFileReadTest, SegmentsStartAtPositionsOfTheCallersList)
{
    Scratch scratch;
    for (const KeptFamily& family : kKeptFamilies) {
        SCOPED_TRACE(family.name);
        const CString path(std::string(scratch.path + "/positions." + family.name).c_str());
        ASSERT_TRUE(CreateKeptDrawing(path, family.drawingType));
        ASSERT_TRUE(WriteFigurePage(path, 1, 5));
        CFile held;
        ASSERT_TRUE(held.Open(path, CFile::modeRead | CFile::shareDenyNone));
        for (const bool startEmpty : {true, false}) {
            CObList list;
            if (!startEmpty)
                Figure(list, 3);
            CDLL_Rawfile raw(&list);
            UINT count = 0;
            ASSERT_EQ(raw.OpenedZbnDataRead(held, nullptr, 1, count, nullptr), 1);
            EXPECT_EQ(list.GetCount(), startEmpty ? 3 : 6);
            // Into an empty list or behind entities already there, every
            // position an entity read holds is a node of this list.
            int lines = 0;
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                const auto* e = static_cast<CEntity*>(list.GetNext(pos));
                if (e->m_Pos) {
                    EXPECT_EQ(e->m_Pos, at);
                }
                const auto* line = dynamic_cast<const CLine*>(e);
                if (!line || !line->m_posStart)
                    continue;
                ++lines;
                EXPECT_EQ(list.GetAt(line->m_posStart), line->m_pStart);
            }
            EXPECT_EQ(lines, 1);
            DeleteAll(list);
        }
    }
}

}  // namespace
