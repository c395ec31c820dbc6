// Reading pages by document kind, layer sets of a page, and the call
// operands below a point.

#include "document/LentraxDoc.h"
#include "document/tests/LoadedPage.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "settings/ProgramSettings.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Scratch = KvScratchFolder;

// A drawing with page 1: an original-drawing text, a text, a symbol and an
// option area.
CString MakeServicesDrawing(const Scratch& folder)
{
    // The file is created with its header first, because the page is written later into the
    // already open file.
    const CString path = folder.File("A.PDX");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();

    CObList page;
    auto* original = new CText;
    original->m_bOriginal = 1;
    page.AddTail(original);
    page.AddTail(new CText);
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 4;
    page.AddTail(symbol);
    auto* option = new COption;
    option->m_rcArea = CDoubleRect(0, 0, 100, 100);
    page.AddTail(option);
    CPageInfo record;
    record.m_bOptionData = 1;
    record.m_dGridPitchX = 10.0;
    record.m_strPageName = L"P1";

    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(&page);
    UINT none = 0;
    // The read with page number 0 fills the same header object that the write of page 1 is then
    // given, so the order of the two calls matters.
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    file.Close();
    // The list holds bare pointers and deletes nothing itself, so the four entities are freed
    // here, after the write has used them.
    while (!page.IsEmpty())
        delete page.RemoveHead();
    return path;
}

// Saves the grid of the program-wide settings when made and puts it back in the destructor, so
// even a failed ASSERT that leaves the test early does not leak changed settings into later tests.
struct GridGuard {
    CProgramSettings::Grid saved = TheProgramSettings().grid;
    ~GridGuard() { TheProgramSettings().grid = saved; }
};

TEST(PageServices, ReadPageOfADrawing)
{
    Scratch folder;
    const CString path = MakeServicesDrawing(folder);
    CLentraxDoc doc;
    // The document lives on the stack, so it must not delete itself when it closes or loses its
    // last view.
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    doc.m_nVersion = 5;
    ASSERT_TRUE(doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));

    EXPECT_FALSE(doc.ReadPage(2));  // no such page
    // A failed read must not leave a half-made page behind in the loaded list.
    EXPECT_TRUE(doc.m_LoadedPages.IsEmpty());

    ASSERT_TRUE(doc.ReadPage(1));
    CDataContainer* c = doc.GetPageData(1);
    ASSERT_NE(c, nullptr);
    // Four entities were written. The original-drawing text goes to its own list, which leaves the
    // text, the symbol and the option area: 4 - 1 = 3. The option area is therefore reachable from
    // both the main list and the option list.
    EXPECT_EQ(c->m_pList->GetCount(), 3);
    ASSERT_NE(c->m_pOriginalList, nullptr);
    ASSERT_EQ(c->m_pOriginalList->GetCount(), 1);
    EXPECT_EQ(c->m_pOriginalList->GetHead()->m_bOriginal, 1);
    ASSERT_NE(c->m_pOptionList, nullptr);
    ASSERT_EQ(c->m_pOptionList->GetCount(), 1);
    EXPECT_EQ(c->m_pOptionList->GetHead()->m_nType, ENTITY_OPTION);
    EXPECT_EQ(c->m_PageInfo.m_nPageNumber, 1);
    EXPECT_EQ(c->m_PageInfo.m_dGridPitchX, 10.0);
    EXPECT_FALSE(c->IsModified());
    for (POSITION pos = c->m_pList->GetHeadPosition(); pos;) {
        // GetNext moves pos on before the comparison, so the entity's own place is kept first.
        // Each entity must know its position in the main list.
        POSITION at = pos;
        EXPECT_EQ(c->m_pList->GetNext(pos)->m_Pos, at);
    }

    // Read again while loaded: the page in memory with its edits stays.
    auto* added = new CText;
    doc.AddEntity(1, added, TRUE, FALSE);
    ASSERT_TRUE(doc.ReadPage(1));
    EXPECT_EQ(doc.GetPageData(1), c);
    // A fresh read from the file would bring the count back to 3, so 4 entities in the same
    // container show that nothing was reloaded.
    EXPECT_EQ(c->m_pList->GetCount(), 4);
    EXPECT_EQ(c->m_UndoList.GetCount(), 1);

    // An old-header drawing shows the program's grid.
    GridGuard guard;
    // The value differs from the 10.0 stored in the page record, so the check can tell which of
    // the two grids was used.
    TheProgramSettings().grid.pitchx = 77.0;
    TheProgramSettings().grid.disp = 1;
    // The page has to be unloaded first, since ReadPage leaves a loaded page as it is and the
    // header flag would have no effect. This also drops the added text, hence 3 entities again
    // below.
    doc.UnloadPage(1);
    doc.m_bOldHeader = 1;
    ASSERT_TRUE(doc.ReadPage(1));
    EXPECT_EQ(doc.GetPageData(1)->m_PageInfo.m_dGridPitchX, 77.0);
    EXPECT_EQ(doc.GetPageData(1)->m_PageInfo.m_bGridShow, 1);
    EXPECT_EQ(doc.GetPageData(1)->m_pList->GetCount(), 3);
    doc.m_File.Close();
}

// Kinds 6 and 7 take their page from an object in memory, a symbol or a format, so no file is
// opened here. Without that object the read fails.
TEST(PageServices, ReadPageOfOtherKinds)
{
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 6;
    EXPECT_FALSE(doc.ReadPage(1));  // no symbol to edit

    CSymbol symbol;
    symbol.m_pOwnList = new CEntityList(10);
    symbol.m_pOwnList->AddTail(new CText);
    symbol.m_pOwnList->AddTail(new CText);
    symbol.m_OwnHeader[140] = 0x05;  // layers 0 and 2 shown
    doc.SetEditSymbol(&symbol);
    ASSERT_TRUE(doc.ReadPage(1));
    CDataContainer* c = doc.GetPageData(1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_pList->GetCount(), 2);
    EXPECT_NE(c->m_pList->GetHead(), symbol.m_pOwnList->GetHead());  // copies
    EXPECT_EQ(c->m_nRecordCount, 2);
    EXPECT_EQ(c->m_PageInfo.paperKind, 6);
    // Header byte 140 becomes the low byte of the first display word, while the print set starts
    // with its bits on and the lock set with its bits off.
    EXPECT_EQ(c->m_PageInfo.m_dwLayerDisp[0], 0x05u);
    EXPECT_EQ(c->m_PageInfo.m_dwLayerPrint[7], 0xFFFFFFFFu);
    EXPECT_EQ(c->m_PageInfo.m_dwLayerLock[0], 0u);
    EXPECT_FALSE(c->IsModified());

    CLentraxDoc formats;
    formats.m_bAutoDelete = FALSE;
    formats.m_nDocKind = 7;
    EXPECT_FALSE(formats.ReadPage(1));
    CDataContainer format;
    format.m_nPageNo = 1;
    format.m_pList = new CEntityList(10);
    format.m_pList->AddTail(new CText);
    formats.m_pEditFormat = &format;
    ASSERT_TRUE(formats.ReadPage(1));
    // The second read must succeed without adding a second container, which the count of 1
    // confirms.
    ASSERT_TRUE(formats.ReadPage(1));
    EXPECT_EQ(formats.m_LoadedPages.GetCount(), 1);  // the only page
    ASSERT_NE(formats.GetPageData(1), nullptr);
    EXPECT_NE(formats.GetPageData(1), &format);  // a copy
    EXPECT_EQ(formats.GetPageData(1)->m_pList->GetCount(), 1);
}

TEST(PageServices, LayerSetsAndTheModifiedFlag)
{
    CLentraxDoc doc;
    CDataContainer* c = AddEmptyLoadedPage(doc, 1);
    CRecordingView view(1), otherPage(2);
    doc.AddView(&view);
    doc.AddView(&otherPage);
    using Draw = std::pair<int, int>;

    // Through the view, as the layer bar reaches the page.
    view.SetPageLayerDisplay(3, FALSE);
    EXPECT_TRUE(c->IsModified());
    // Each word holds 32 layers, so layer 3 is bit 3 of word 0, with mask 8.
    EXPECT_EQ(c->m_PageInfo.m_dwLayerDisp[0] & 8u, 0u);
    EXPECT_EQ(view.m_LayerDraws, (std::vector<Draw>{{3, 10}}));
    view.SetPageLayerDisplay(3, TRUE);
    // The flag follows a comparison with the saved layer sets; it does not simply stay on after
    // the first change.
    EXPECT_FALSE(c->IsModified());  // back as saved
    EXPECT_EQ(view.m_LayerDraws.back(), Draw(3, -1));

    view.SetPageLayerLock(40, TRUE);
    // Layer 40 falls in word 40 / 32 = 1 at bit 40 % 32 = 8.
    EXPECT_EQ(c->m_PageInfo.m_dwLayerLock[1], 1u << 8);
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(view.m_LayerDraws.size(), 2u);  // locking draws nothing
    view.SetPageLayerPrint(3, FALSE);
    doc.SetPageLockLayer(1, 40, FALSE);
    EXPECT_TRUE(c->IsModified());  // the print set still differs
    doc.SetPagePrintLayer(1, 3, TRUE);
    EXPECT_FALSE(c->IsModified());
    // A view on page 2 exists but no page data is loaded for it, so the call must neither fail nor
    // draw.
    doc.SetPageDisplayLayer(2, 3, FALSE);  // not loaded: nothing
    EXPECT_TRUE(otherPage.m_LayerDraws.empty());
    EXPECT_TRUE(view.m_Draws.empty());
    // The views are stack objects too, so the document must let go of them before they are
    // destroyed.
    doc.RemoveView(&otherPage);
    doc.RemoveView(&view);
}

} // namespace
