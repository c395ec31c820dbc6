// Records made from entities go through the old drawing file's page coding
// and come back as the same entities: layers, packed style bytes, runs and
// the members each record stores.
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Scratch = KvScratchFolder;

// GetNext moves pos on before the entity is deleted. The list nodes keep dangling pointers until
// RemoveAll, so nothing may read the list in between.
void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// Gives the list's entities by index. The pointers stay owned by the list and are good only until
// DeleteAll.
std::vector<CEntity*> Items(const CObList& list)
{
    std::vector<CEntity*> out;
    POSITION pos = list.GetHeadPosition();
    while (pos)
        out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    return out;
}

TEST(FlattenFile, APageOfEntitiesSurvivesTheOldFileCoding)
{
    CObList page;
    auto* pen = new CMovePen(CDoublePoint(10, 10));
    // The highest layer a record can carry: it is stored as 256, and a record layer of 257 would
    // come back as layer 0.
    pen->m_nLayer = 255;
    pen->m_nLst = 5;
    pen->m_nAux = 1;
    page.AddTail(pen);
    CEntity* previous = pen;
    for (double x : {110.0, 210.0, 310.0}) {
        auto* line = new CLine(CDoublePoint(x, 10));
        // Each line starts from the entity before it, which is what makes the four entities one
        // run; without the link a line has no start and gives no record.
        line->m_pStart = previous;
        line->m_nLayer = 255;
        line->m_nLst = 5;
        line->m_nAux = 1;
        line->m_nDivide = 3;
        page.AddTail(line);
        previous = line;
    }
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(50, 60);
    circle->m_dRadius = circle->m_dRadius2 = 25;
    circle->m_nLst = 15;
    circle->m_nAux = 1;
    circle->m_bPaint = 1;
    page.AddTail(circle);
    auto* text = new CText;
    text->m_Text = L"制御回路 A";
    text->m_ptOrigin = CDoublePoint(5, 6);
    text->m_dHeight = 35;
    text->m_dAngle = 270;
    text->m_nPosiV = 2;
    text->m_nPosiH = 1;
    text->m_bBold = 1;
    text->m_dWratio = 0.5;
    page.AddTail(text);
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = CDoublePoint(300, 400);
    symbol->m_nSymNo = 77;
    symbol->m_dAngle = 180;
    symbol->m_dScale = 0.5;
    symbol->m_nLst = 2;
    symbol->m_strLibName = L"標準";
    page.AddTail(symbol);
    auto* eline = new CElecLine;
    eline->m_ptEnd = CDoublePoint(0, 500);
    eline->m_nMarkSize = 20;
    eline->m_nPatternStart = 12;
    page.AddTail(eline);
    auto* orb = new COR;
    orb->m_nCount = 3;
    // Slot 3 is filled although the count is 3, so the equality below also needs this slot to come
    // back.
    orb->m_nPattern[3] = 4321;
    page.AddTail(orb);
    auto* point = new CContPoint;
    point->m_Point = CDoublePoint(-1, -2);
    page.AddTail(point);

    CDataMemConv conv;
    UINT count = 0;
    entity* head = conv.DataStructConvert(&page, nullptr, nullptr, nullptr, count, 1, L"", 1);
    ASSERT_NE(head, nullptr);
    entity* tail = head;
    // The writer takes both ends of the chain, and the conversion returns only the head, so the
    // last record is found by walking.
    while (tail->next)
        tail = tail->next;

    Scratch folder;
    const CString path((folder.path + "/F.ZMN").c_str());
    CDLL_FileRw rw;
    ZbnHeader header{};
    // The header is initialised and the file created before a page can be written into it.
    rw.ZbnHeaderInit(&header);
    ASSERT_EQ(rw.ZbnDataCreate(path, &header), 1) << rw.FileError.GetString();
    DataInfo info{};
    DataApl apl{};
    ASSERT_EQ(rw.ZbnDataWrite(path, &header, 1, count, head, tail, &info, &apl), 1) << rw.FileError.GetString();
    // The page is in the file by now, so the records can go; what is read back below is a separate
    // chain.
    conv.FreeStructMemory(head, count);

    unsigned readCount = 0;
    ZbnHeader readHeader{};
    DataInfo readInfo{};
    DataApl readApl{};
    ASSERT_EQ(rw.ZbnDataRead(path, &readHeader, 1, readCount, &readInfo, &readApl), 1) << rw.FileError.GetString();
    ASSERT_EQ(readCount, count);
    entity* readHead = rw.RecordHead;
    // The chain is taken over from the reader, which must not keep pointers to records that conv
    // releases a few lines on.
    rw.RecordHead = rw.RecordTail = nullptr;
    CObList back;
    EXPECT_NE(conv.DataConv(&back, nullptr, nullptr, nullptr, readHead, readCount), 0);
    // The entities in back are compared after this release, so they must not depend on the records
    // they were made from.
    conv.FreeStructMemory(readHead, readCount);

    const auto a = Items(page);
    const auto b = Items(back);
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->m_nType, a[i]->m_nType);
        EXPECT_EQ(b[i]->m_nLayer, a[i]->m_nLayer);
        // Text and connection points do not bring their own line style back; they take the style
        // of their layer. The other kinds must return the number they were given, such as 5 for
        // the run and 15 for the circle.
        EXPECT_EQ(b[i]->m_nLst, a[i]->m_nType == ENTITY_TEXT || a[i]->m_nType == ENTITY_CONTPOINT
                                   ? CDataMemConv::GetLayerStyle(a[i]->m_nLayer)
                                   : a[i]->m_nLst);
    }
    EXPECT_TRUE(*static_cast<CMovePen*>(b[0]) == *pen);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(*static_cast<CLine*>(b[i]) == *static_cast<CLine*>(a[i]));
        EXPECT_EQ(static_cast<CLine*>(b[i])->m_pStart, b[i - 1]);
    }
    EXPECT_TRUE(*static_cast<CCircle*>(b[4]) == *circle);
    EXPECT_TRUE(*static_cast<CText*>(b[5]) == *text);
    EXPECT_TRUE(*static_cast<CSymbol*>(b[6]) == *symbol);
    EXPECT_TRUE(*static_cast<CElecLine*>(b[7]) == *eline);
    EXPECT_TRUE(*static_cast<COR*>(b[8]) == *orb);
    EXPECT_TRUE(*static_cast<CContPoint*>(b[9]) == *point);
    DeleteAll(page);
    DeleteAll(back);
}

}  // namespace
