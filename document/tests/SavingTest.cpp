// Writing pages back into their files: drawings (with the authentication
// question, view state, markers, the original drawing and the option flag),
// clip files whose tail moves behind the grown page area, symbol libraries,
// and the count of failed saves.

#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/testing/ScriptedUser.h"

#include "document/tests/ResourceScope.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Scratch = KvScratchFolder;

// The path goes through CStringA because the stream is opened by a narrow name. Binary mode keeps
// each byte as stored, which the before-and-after comparisons rely on. A file that cannot be
// opened gives an empty string.
std::string Bytes(const CString& path)
{
    std::ifstream in(std::string(CStringA(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A drawing (header-image family) with pages 1 and 2, one text each.
CString MakeTwoPageDrawing(const Scratch& folder, const char* name = "A.PDW", const wchar_t* tag = nullptr)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    // The drawing type on the raw file and the initialiser of the header belong together: both
    // have to name the same layout before ZbnDataCreate writes the file.
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    if (tag != nullptr)
        ZbnSetText(header.tag, tag);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    for (short page = 1; page <= 2; ++page) {
        CObList list;
        list.AddTail(new CText);
        CDLL_Rawfile writer(&list);
        CPageInfo record;
        UINT none = 0;
        // Page 0 with no record asks for the file's header only. It is read anew for each page, so
        // the write that follows works with the header as the previous page left it.
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &record, 0), 1);
        // The list holds plain pointers and deletes nothing itself, so the text is freed by hand
        // after it was written.
        delete list.RemoveHead();
    }
    file.Close();
    return path;
}

// The page as the file holds it: its entities (owned by the caller's list
// guard) and record.
struct FilePage {
    // The constructor's reader fills this list and the destructor deletes its entities. A pointer
    // taken from it is valid only as long as the FilePage lives.
    CObList list;
    CPageInfo info;
    ZbnHeaderED header{};
    // Stays false when the file cannot be opened or the reader returns 0. Page 0 is used to look
    // at the header alone.
    bool ok = false;
    FilePage(const CString& path, short page)
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        ok = reader.OpenedZbnDataRead(file, &header, page, count, &info) != 0;
    }
    ~FilePage()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // A negative kind, the default, counts all entities; any other value counts those whose
    // m_nType equals it.
    int Count(int kind = -1) const
    {
        int n = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // The list stores base pointers and the cast is unchecked, so nothing but entities may
            // be in it.
            const auto* e = static_cast<CEntity*>(list.GetNext(pos));
            n += (kind < 0 || e->m_nType == kind) ? 1 : 0;
        }
        return n;
    }
};

// A drawing document opened the way the open does it (shared read-only).
struct OpenDrawing {
    CLentraxDoc doc;
    explicit OpenDrawing(const CString& path)
    {
        // The document is a member here and not on the heap, so it must not delete itself when its
        // last view goes, which happens in the tests that call RemoveView.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        doc.m_nVersion = 5;
        doc.SetPathName(path, FALSE);
        EXPECT_TRUE(doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));
        // The header goes straight into the document. Tests change it there afterwards, for
        // example to set the authentication stamp, without touching the file.
        CDLL_Rawfile reader;
        UINT none = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(doc.m_File, &doc.m_ZbnHeader, 0, none, nullptr), 1);
    }
    // Closes the handle only if the document holds one at that moment, since saving closes and
    // reopens the file.
    ~OpenDrawing()
    {
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
    }
    // Loads the page, adds one text and returns the page's container, now modified. The container
    // stays the document's. Each call adds another text, so a fresh page with one stored text has
    // two after the first call.
    CDataContainer* Edit(int page)
    {
        EXPECT_TRUE(doc.ReadPage(page));
        doc.AddEntity(page, new CText, TRUE, FALSE);
        CDataContainer* c = doc.GetPageData(page);
        EXPECT_TRUE(c->IsModified());
        return c;
    }
};

// Stands in for the frame while it lives: the constructor registers it and the destructor clears
// the registration. It has to be created before the save whose calls it records, and two must not
// overlap, because the first to go would leave no link at all.
struct RecordingLink : CDocumentFrameLink {
    std::vector<int> images;
    int pageInfoUpdates = 0;
    int pageItemUpdates = 0;
    std::vector<CString> optimised;
    RecordingLink() { SetDocumentFrameLink(this); }
    ~RecordingLink() override { SetDocumentFrameLink(nullptr); }
    void SetProjectTreeImage(const CString&, int image) override { images.push_back(image); }
    void UpdatePageInfo(const CString&, int, const CPageInfo&) override { ++pageInfoUpdates; }
    void UpdateProjectPageItem(const CString&, int, const CPageInfo&) override { ++pageItemUpdates; }
    // Answers that the optimising succeeded but leaves the file as it is, so a test sees only
    // whether it was asked for.
    BOOL OptimizeDrawingFile(const CString& path) override
    {
        optimised.push_back(path);
        return TRUE;
    }
};

// A view whose answers come from public fields. The test fills them before a save, and the save
// asks the view for its grid, the comparison result and the symbol numbers.
class GridView : public CRecordingView {
public:
    using CRecordingView::CRecordingView;
    KvViewGridState state;
    int differs = 0;
    int shownSymbol = 0;
    int loadedSymbol = 0;
    BOOL GetViewGridState(KvViewGridState& out) const override
    {
        out = state;
        return TRUE;
    }
    int UpdateCircuitCompare() override { return differs; }
    int GetViewSymbolNumber() const override { return shownSymbol; }
    int GetLoadedSymbolNumber() const override { return loadedSymbol; }
    // The save reports a new symbol number through this call, so loadedSymbol shows afterwards
    // whether the view was moved to it.
    void SetLoadedSymbolNumber(int n) override { loadedSymbol = n; }
};

TEST(Saving, ModifiedPagesAreSavedAndFailuresCounted)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder);
    OpenDrawing open(path);
    CDataContainer* one = open.Edit(1);
    ASSERT_TRUE(open.doc.ReadPage(2));  // loaded, not modified

    // The return value is the number of pages that failed, so 0 means success here.
    EXPECT_EQ(open.doc.SaveModifiedPages(), 0);
    EXPECT_FALSE(one->IsModified());
    // One stored text plus the one from Edit. Page 2 was only loaded, so it keeps its single text.
    EXPECT_EQ(FilePage(path, 1).Count(), 2);
    EXPECT_EQ(FilePage(path, 2).Count(), 1);
    // Back to shared read-only: another reader and writer may open it.
    {
        CFile other;
        EXPECT_TRUE(other.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    }

    // An authenticated drawing whose user declines: two failures, nothing written.
    open.Edit(1);
    open.Edit(2);
    // The stamp is set in the document's header only; that alone is enough for the question to be
    // asked.
    open.doc.m_ZbnHeader.authenticated = 1;
    const std::string before = Bytes(path);
    CScriptedUser user;
    // One answer for each of the two modified pages: the question is put again for page 2 after No
    // on page 1.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(open.doc.SaveModifiedPages(), 2);
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(open.doc.GetPageData(1)->IsModified());
    EXPECT_EQ(open.doc.m_ZbnHeader.authenticated, 1);

    // Other kinds save nothing here.
    open.doc.m_nDocKind = 3;
    // Both pages are still modified after the declined saves, so the 0 comes from the document
    // kind and not from a lack of work.
    EXPECT_EQ(open.doc.SaveModifiedPages(), 0);
}

TEST(Saving, AuthenticatedDrawingAsksAndClearsTheStampOnYes)
{
    ResourceScope resources;
    struct Case {
        const wchar_t* tag;
        int oldHeader;
        int image;
    } cases[] = {{L"#V70", 0, 2}, {L"#V71", 0, 51}, {L"#V70", 1, 22}};
    // The project tree gets a new image once the stamp is gone. The image depends on the header's
    // tag and the old-header flag: 2 for #V70, 51 for #V71, and 22 for #V70 with the old header.
    for (const Case& k : cases) {
        Scratch folder;
        const CString path = MakeTwoPageDrawing(folder);
        OpenDrawing open(path);
        open.Edit(1);
        // Only the header in memory gets the tag of the case. It is set after opening, because the
        // read would replace it.
        ZbnSetText(open.doc.m_ZbnHeader.tag, k.tag);
        open.doc.m_bOldHeader = k.oldHeader;
        open.doc.m_ZbnHeader.authenticated = 1;
        RecordingLink link;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(open.doc.SavePage(1, TRUE)) << CStringA(k.tag).GetString();
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(open.doc.m_ZbnHeader.authenticated, 0);
        ASSERT_EQ(link.images.size(), 1u);
        EXPECT_EQ(link.images[0], k.image);
        EXPECT_EQ(FilePage(path, 1).header.authenticated, 0);
    }
}

// The caller, or the list it is added to, has to free the circle. Both radii get the same value,
// 5.
CCircle* Circle(double x)
{
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(x, 10);
    circle->m_dRadius = circle->m_dRadius2 = 5;
    return circle;
}

// A drawing of the old ("#ZMN") or the new ("#PDN") family with one page,
// sealed the way an authentication tool seals it: ten header bytes.
CString MakeSealedDrawing(const Scratch& folder, bool pdn)
{
    const CString path = folder.File(pdn ? "S.PDN" : "S.ZMN");
    CDLL_Rawfile raw;
    ZbnHeaderED header;
    // The new family needs its type on the raw file as well as its own header; the old one works
    // with the type a fresh CDLL_Rawfile has.
    if (pdn) {
        CDLL_Rawfile::ZbnHeaderInitPDN(&header);
        raw.m_nDrawingType = kDrawingTypePDN;
    } else {
        CDLL_Rawfile::ZbnHeaderInit(&header);
    }
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    {
        // The file is closed at the end of this block, before the seal is written through a
        // separate stream.
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CObList list;
        list.AddTail(Circle(10));
        CDLL_Rawfile writer(&list);
        CPageInfo record;
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 0), 1);
        delete list.RemoveHead();
    }
    const BYTE seal[10] = {0xF0, 0x0A, 0xB1, 0xFF, 0x00, 0x7C, 'K', 'V', 12, 0};
    // Opening for reading and writing together keeps the existing contents; output alone would
    // empty the drawing.
    std::fstream out(std::string(CStringA(path)), std::ios::in | std::ios::out | std::ios::binary);
    // The seal's place differs by family: offset 512 for #PDN, 66 for #ZMN. The test below looks
    // for the zeroed bytes at the same offsets.
    out.seekp(pdn ? 512 : 66);
    out.write(reinterpret_cast<const char*>(seal), sizeof seal);
    return path;
}

TEST(Saving, ClearedAuthenticationLeavesTheFileOfBothFamilies)
{
    ResourceScope resources;
    for (const bool pdn : {false, true}) {
        SCOPED_TRACE(pdn ? "#PDN" : "#ZMN");
        Scratch folder;
        const CString path = MakeSealedDrawing(folder, pdn);
        const std::string sealed = Bytes(path);
        {
            OpenDrawing open(path);
            // Nothing sets the stamp by hand here. The reader derives it from the sealed bytes, so
            // this also checks that the seal is recognised.
            ASSERT_EQ(open.doc.m_ZbnHeader.authenticated, 1);
            ASSERT_TRUE(open.doc.ReadPage(1));
            open.doc.AddEntity(1, Circle(30), TRUE, FALSE);
            RecordingLink link;
            CScriptedUser user;
            // No keeps the stamp and the file.
            user.QueueMessageBoxAnswer(IDNO);
            // The circle stays in the page after No, so the second attempt saves the same edit and
            // the page then has two entities.
            EXPECT_FALSE(open.doc.SavePage(1, TRUE));
            EXPECT_EQ(Bytes(path), sealed);
            user.QueueMessageBoxAnswer(IDYES);
            EXPECT_TRUE(open.doc.SavePage(1, TRUE));
            // The count runs over both attempts, one question each.
            EXPECT_EQ(user.MessageBoxes().size(), 2u);
            EXPECT_EQ(FilePage(path, 1).header.authenticated, 0);
            EXPECT_EQ(FilePage(path, 1).Count(), 2);
        }
        // The seal's bytes are gone, code and all: the next open does not ask.
        const std::string saved = Bytes(path);
        const std::size_t at = pdn ? 512 : 66;
        // All ten bytes must be zero, not just the first, or parts of the old seal would stay in
        // the file.
        EXPECT_EQ(saved.substr(at, 10), std::string(10, '\0'));
        OpenDrawing again(path);
        EXPECT_EQ(again.doc.m_ZbnHeader.authenticated, 0);
        ASSERT_TRUE(again.doc.ReadPage(1));
        again.doc.AddEntity(1, Circle(50), TRUE, FALSE);
        // No answer is queued. A question would be recorded in this user and show in the check
        // after the save.
        CScriptedUser quiet;
        EXPECT_TRUE(again.doc.SavePage(1, TRUE));
        EXPECT_TRUE(quiet.MessageBoxes().empty());
    }
}

// A page with texts that hold a null character, saved after an edit of
// another entity: the texts come back whole, the one that starts with the
// null too, in both families and the header-image layout.
TEST(Saving, TextsHoldingNullsAreSavedWhole)
{
    ResourceScope resources;
    // The lengths are given because a wide literal without one would end at its first null:
    // "NULA", the null and "TAIL1" make 10 characters. The three texts have the null in the
    // middle, at the end and at the start.
    const std::wstring texts[] = {std::wstring(L"NULA\0TAIL1", 10), std::wstring(L"END\0", 4),
                                  std::wstring(L"\0LEAD", 5)};
    // One row per file layout: the type for the raw file, the function that fills the header, and
    // a tag that replaces the initialiser's own unless it is null.
    struct Layout {
        const char* name;
        int type;
        void (*init)(ZbnHeaderED*);
        const wchar_t* tag;
    } layouts[] = {
        {"T.ZMN", 0, CDLL_Rawfile::ZbnHeaderInit, nullptr},
        {"T.PDN", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInitPDN, nullptr},
        {"T.PDW", kDrawingTypeV70, CDLL_Rawfile::ZbnHeaderInitV70, L"#V70"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        Scratch folder;
        const CString path = folder.File(layout.name);
        CDLL_Rawfile raw;
        raw.m_nDrawingType = layout.type;
        ZbnHeaderED header;
        layout.init(&header);
        if (layout.tag != nullptr)
            ZbnSetText(header.tag, layout.tag);
        ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
            CObList list;
            list.AddTail(Circle(10));
            for (const std::wstring& text : texts) {
                auto* t = new CText;
                // The text is assigned as a whole string object, which carries its length. An
                // assignment from a character pointer would stop at the null.
                t->m_Text.str() = text;
                t->m_ptOrigin = CDoublePoint(100, 100);
                t->m_dHeight = 50;
                list.AddTail(t);
            }
            CDLL_Rawfile writer(&list);
            CPageInfo record;
            UINT none = 0;
            ASSERT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 0), 1);
            while (!list.IsEmpty())
                delete list.RemoveHead();
        }
        {
            OpenDrawing open(path);
            ASSERT_TRUE(open.doc.ReadPage(1));
            // The circle only serves to make the page modified. The texts go through a load and a
            // save untouched, which is where a text cut at its null would lose its tail.
            open.doc.AddEntity(1, Circle(30), TRUE, FALSE);
            EXPECT_TRUE(open.doc.SavePage(1, TRUE));
        }
        const FilePage saved(path, 1);
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.Count(ENTITY_CIRCLE), 2);
        std::vector<std::wstring> back;
        // The cast gives null for the two circles, so only texts are collected, in the order of
        // the list.
        for (POSITION pos = saved.list.GetHeadPosition(); pos;)
            if (const auto* t = dynamic_cast<const CText*>(static_cast<CEntity*>(saved.list.GetNext(pos))))
                back.push_back(t->m_Text.str());
        // Compares contents, lengths and order: comparing wide strings does not stop at a null
        // character.
        EXPECT_EQ(back, std::vector<std::wstring>(std::begin(texts), std::end(texts)));
    }
}

TEST(Saving, DrawingPageTakesViewStateMarkerAndWritesItsOriginalDrawing)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder);
    OpenDrawing open(path);
    CDataContainer* c = open.Edit(1);
    auto* original = new CText;
    // The flag marks the text as part of the original drawing. It goes into the container's
    // separate original list, not among the page's own entities.
    original->m_bOriginal = 1;
    c->m_pOriginalList->AddTail(original);
    c->m_pList->AddTail(new CMarking);
    RecordingLink link;
    GridView view(1);
    // The values follow the field order of the grid state. The checks below find them again in the
    // page record: 1 as the grid switch, 12.5 and 7.5 as pitches, 25.0 as the bind, 2 as the
    // origin mode, 200.0 as the origin's y.
    view.state = {1, 12.5, 7.5, 25.0, 2, 100.0, 200.0};
    view.differs = 1;
    open.doc.AddView(&view);

    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    // The view is on the stack and is destroyed before the document, so it has to be taken out of
    // the document first.
    open.doc.RemoveView(&view);

    const CPageInfo& info = c->m_PageInfo;
    EXPECT_EQ(info.m_bGridShow, 1);
    EXPECT_EQ(info.m_dGridPitchX, 12.5);
    EXPECT_EQ(info.m_dGridPitchY, 7.5);
    EXPECT_EQ(info.m_dGridBind, 25.0);
    EXPECT_EQ(info.m_nOriginMode, 2);
    EXPECT_EQ(info.m_dOriginY, 200.0);
    EXPECT_EQ(info.m_bMarking, 1);
    EXPECT_EQ(info.m_bOriginalDiffers, 1);
    EXPECT_EQ(link.pageInfoUpdates, 1);
    EXPECT_EQ(link.pageItemUpdates, 1);
    // In memory the original drawing is in its own list only.
    EXPECT_EQ(c->m_pList->GetCount(), 3);
    EXPECT_EQ(c->m_nRecordCount, 3);
    EXPECT_EQ(c->m_pOriginalList->GetCount(), 1);
    EXPECT_EQ(c->m_pList->Find(original), nullptr);

    FilePage file(path, 1);
    ASSERT_TRUE(file.ok);
    // The file has one entity more than the list in memory, because the original drawing is
    // written along with the page.
    EXPECT_EQ(file.Count(), 4);
    EXPECT_EQ(file.Count(ENTITY_MARKING), 1);
    EXPECT_EQ(file.info.m_dGridPitchX, 12.5);
    EXPECT_EQ(file.info.m_bMarking, 1);

    // Unchanged marker: the frame is not told again.
    delete c->m_pList->RemoveTail();
    // The marking was the last entity, so it had to be removed before this text is added; in the
    // other order the text would be deleted instead.
    open.doc.AddEntity(1, new CText, TRUE, FALSE);
    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    // The marker flag goes from 1 to 0 with this save, and that change is what brings the second
    // call.
    EXPECT_EQ(link.pageInfoUpdates, 2);  // the marking went away
    EXPECT_EQ(c->m_PageInfo.m_bMarking, 0);
}

TEST(Saving, LiveOleItemsAreWrittenAsTheLastEntityAndLeaveTheListAgain)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder);
    OpenDrawing open(path);
    CDataContainer* c = open.Edit(1);
    auto* item = new CRectItem(&open.doc);
    const BYTE data[] = {9, 8, 7};
    item->SetItemData(data, sizeof(data));
    item->m_ptSecond = CDoublePoint(40.0, 50.0);
    // Live items are kept in a list of their own. For the write they are packed into one stored
    // entity, which must not remain in m_pList afterwards, or the next save would write the items
    // twice.
    c->m_OleItems.AddTail(item);

    // Declined: nothing written and no stored entity stays behind.
    open.doc.m_ZbnHeader.authenticated = 1;
    {
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(open.doc.SavePage(1, TRUE));
    }
    // Still the stored text and the one from Edit. The declined save has to remove the packed
    // entity as well, not only the successful one.
    EXPECT_EQ(c->m_pList->GetCount(), 2);
    open.doc.m_ZbnHeader.authenticated = 0;

    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    EXPECT_EQ(c->m_pList->GetCount(), 2);
    EXPECT_EQ(c->m_nRecordCount, 2);
    FilePage file(path, 1);
    ASSERT_EQ(file.Count(), 3);
    // The stored items come last, behind the two texts, hence the tail. The cast yields null if
    // another entity type is found there.
    auto* stored = dynamic_cast<COleObject*>(static_cast<CEntity*>(file.list.GetTail()));
    ASSERT_NE(stored, nullptr);
    std::vector<BYTE> expected;
    // A second list with the same item is packed by the same function, so the comparison covers
    // the whole block without spelling out its layout.
    CRectItemList items;
    items.AddTail(item);
    ASSERT_TRUE(CLentraxDoc::StoreItemsToBytes(items, expected));
    ASSERT_EQ(stored->m_nSize, expected.size());
    EXPECT_EQ(std::vector<BYTE>(stored->m_pData, stored->m_pData + stored->m_nSize), expected);
    DWORD count = 0;
    // The block starts with the number of items as four bytes, ahead of the items themselves.
    std::memcpy(&count, stored->m_pData, 4);
    EXPECT_EQ(count, 1u);
    c->m_OleItems.RemoveAll();
}

TEST(Saving, OptionAreasSetTheDrawingsOptionFlag)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder);
    OpenDrawing open(path);
    // Makes sure the flag starts at 0, so the 1 after the save can only come from the new option
    // area.
    ASSERT_EQ(open.doc.m_ZbnHeader.optionData, 0);
    CDataContainer* c = open.Edit(1);
    auto* option = new COption;
    option->m_rcArea = CDoubleRect(0, 0, 10, 10);
    c->m_pList->AddTail(option);

    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    // The flag travels in three steps: from the entity to the page record, from there to the
    // document's header, and with the header into the file.
    EXPECT_EQ(c->m_PageInfo.m_bOptionData, 1);
    EXPECT_EQ(open.doc.m_ZbnHeader.optionData, 1);
    EXPECT_EQ(FilePage(path, 0).header.optionData, 1);
}

TEST(Saving, SuppressedWritesReportSuccessAndKeepThePageModified)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder);
    OpenDrawing open(path);
    CDataContainer* c = open.Edit(1);
    const std::string before = Bytes(path);
    // The switch is global and not tied to this document, so it is turned off again right after
    // the one write; left on, it would affect the tests that follow.
    SetPageWriteSuppressed(TRUE);
    EXPECT_TRUE(open.doc.WritePage(1, TRUE));
    SetPageWriteSuppressed(FALSE);
    // Success is reported but nothing was stored, so the page has to stay modified or the edit
    // would be lost without a question.
    EXPECT_TRUE(c->IsModified());
    EXPECT_EQ(Bytes(path), before);
    // The switch is off by now. The write fails because page 9 has no container in the document.
    EXPECT_FALSE(open.doc.WritePage(9, TRUE));  // not loaded
}

TEST(Saving, ClipFileTailMovesBehindTheGrownPageArea)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeTwoPageDrawing(folder, "C.CLP");
    // A symbol stored in the clip area behind the pages.
    long tail = 0;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        // The symbol is appended at the current end of the file, so the file length is the offset
        // of the clip area.
        tail = static_cast<long>(file.GetLength());
        // The write gets its own variable, so tail keeps the start offset whatever happens to the
        // argument.
        long position = tail;
        CObList symbol;
        auto* text = new CText;
        text->m_Text = L"TAIL";
        symbol.AddTail(text);
        SymHeader info{};
        ASSERT_TRUE(raw.ClipSymbolWrite(file, position, L"LIB", &symbol, &info, 3));
        // Stores the header with the new clip area offset. Without this step the file would hold
        // the symbol but no way to find it.
        ASSERT_TRUE(raw.ZumenHeaderWrite(file, 0));
        delete symbol.RemoveHead();
        file.Close();
    }
    ASSERT_EQ(FilePage(path, 0).header.clipAreaOffset, tail);

    OpenDrawing open(path);
    // The helper opens every file as an ordinary drawing, so the flag that makes the save move the
    // tail is set by hand.
    open.doc.m_bClipFile = 1;
    CDataContainer* c = open.Edit(1);
    // With the stored text and the one from Edit this makes 402 entities, enough to push the page
    // area over the place where the symbol lies.
    for (int i = 0; i < 400; ++i) {
        auto* t = new CText;
        t->m_Text = L"a long enough text to need further clusters of the data area";
        c->m_pList->AddTail(t);
    }
    EXPECT_TRUE(open.doc.SavePage(1, TRUE));
    EXPECT_FALSE(c->IsModified());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"C.CLP"});  // no working copy left

    FilePage page(path, 1);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.Count(), 402);
    const std::int32_t moved = page.header.clipAreaOffset;
    EXPECT_GT(moved, tail);
    // The document's header has to follow the file. With the old offset in memory, a later save
    // would look for the tail in the middle of the page data.
    EXPECT_EQ(open.doc.m_ZbnHeader.clipAreaOffset, moved);
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CObList entities;
    CDLL_Rawfile reader(&entities);
    CString name;
    UINT count = 0;
    SymHeader info{};
    // Reading at the moved offset shows that the symbol itself went along and not just the number
    // in the header.
    EXPECT_TRUE(reader.ClipSymbolRead(file, moved, name, count, &info));
    EXPECT_EQ(name, L"LIB");
    ASSERT_EQ(entities.GetCount(), 1);
    EXPECT_EQ(static_cast<CText*>(entities.GetHead())->m_Text, L"TAIL");
    delete entities.RemoveHead();
    // This handle is closed before the next saves, which replace the drawing on disk.
    file.Close();

    // A write that fails leaves the drawing as it was, and no copy behind.
    open.Edit(1);
    open.doc.m_ZbnHeader.authenticated = 1;
    const std::string before = Bytes(path);
    CScriptedUser user;
    // The stamp makes the write fail at the question, after the clip file handling has begun;
    // file, folder and open handle must then be as before.
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(open.doc.SavePage(1, TRUE));
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"C.CLP"});
    // The document holds its drawing again.
    EXPECT_EQ(open.doc.m_File.GetFilePath(), path);

    // A replace that fails (read-only drawing) keeps the page modified, so
    // closing still asks instead of dropping the edit.
    open.doc.m_ZbnHeader.authenticated = 0;
    CDataContainer* edited = open.Edit(1);
    const std::string kept = Bytes(path);
    namespace fs = std::filesystem;
    const fs::path native{std::string(CStringA(path))};
    // The permissions are kept and put back right after the save, before the checks, so that the
    // file can be read and the folder cleaned up even if one of them fails.
    const fs::perms mode = fs::status(native).permissions();
    fs::permissions(native, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(open.doc.SavePage(1, TRUE));
    fs::permissions(native, mode);
    // The page counts as saved only once the drawing has been replaced, not when its new contents
    // have been written.
    EXPECT_TRUE(edited->IsModified());
    EXPECT_EQ(Bytes(path), kept);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"C.CLP"});
}

TEST(Saving, FullDataAreaOffersToOptimise)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = folder.File("FULL.PDW");
    {
        CDLL_Rawfile raw;
        raw.m_nDrawingType = kDrawingTypeV70;
        ZbnHeaderED header;
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        // A table of two entries leaves hardly any room for data, so a large page must run out of
        // it.
        header.fatCount = 2;
        // The data area starts directly behind the table: two entries of 2 bytes each put it 4
        // bytes after fatOffset.
        header.dataOffset = header.fatOffset + 2 * header.fatCount;
        ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    }
    // Both rounds use the same file. That works because the save fails either way and the frame's
    // optimising is only recorded.
    for (int answer : {IDNO, IDYES}) {
        OpenDrawing open(path);
        // The container is put together by hand instead of being read, because the new drawing has
        // no page 1 yet.
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        // 10 is the list's allocation step, not its capacity, so 3000 entities fit.
        c->m_pList = new CEntityList(10);
        for (int i = 0; i < 3000; ++i) {
            auto* t = new CText;
            t->m_Text = L"text that fills more clusters than the drawing has";
            c->m_pList->AddTail(t);
        }
        c->m_pOriginalList = new CEntityList(10);
        c->m_pOriginalList->AddTail(new CText);
        open.doc.AddLoadedPage(c);
        c->SetModified(TRUE);
        RecordingLink link;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        // Yes fails as well: optimising is offered in place of the save, and the page stays
        // modified so that it can be saved again later.
        EXPECT_FALSE(open.doc.SavePage(1, TRUE));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);  // no further message after optimising
        CString question;
        question.LoadString(25071);
        EXPECT_EQ(user.MessageBoxes()[0].text, question);
        EXPECT_EQ(link.optimised.size(), answer == IDYES ? 1u : 0u);
        EXPECT_TRUE(c->IsModified());
        // The original text joins the page only for the write. After a failure the two lists must
        // be apart again, 3000 and 1, or the original drawing would turn into ordinary entities.
        EXPECT_EQ(c->m_pList->GetCount(), 3000);
        EXPECT_EQ(c->m_pOriginalList->GetCount(), 1);
        // The document has its file open again after the failure; pages not loaded yet are still
        // to be read from it.
        EXPECT_NE(open.doc.m_File.m_hFile, CFile::hFileNull);
    }
}

// Gives the number of entities in a library symbol, or -1 if the library has no symbol of that
// number, so a missing symbol differs from an empty one.
int LibrarySymbolCount(const CString& path, int number)
{
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    UINT count = 0;
    const int found = reader.SymDataRead(path, &header, static_cast<short>(number), count, &info);
    const int n = static_cast<int>(list.GetCount());
    while (!list.IsEmpty())
        delete list.RemoveHead();
    return found ? n : -1;
}

TEST(Saving, RenumberedLibrarySymbolAsksBeforeOverwriting)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = folder.File("LIB.STW");
    {
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.CreateSybmolFile(path)) << raw.GetLastErrorString().GetString();
        CObList list;
        auto* t = new CText;
        t->m_Text = L"old";
        list.AddTail(t);
        CDLL_Rawfile writer(&list);
        SymbolHeader header{};
        SymHeader info{};
        // The record count in the header has to match the number of entities in the list.
        info.recordCount = 1;
        ASSERT_TRUE(writer.SymDataWrite(path, &header, 7, 1, nullptr, nullptr, &info, 0));
        delete list.RemoveHead();
    }
    // No comes first: it has to leave the single old text in symbol 7, which the Yes round then
    // replaces with three. In the other order the No round would find three.
    for (int answer : {IDNO, IDYES}) {
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 4;
        doc.SetPathName(path, FALSE);
        auto* c = new CDataContainer;
        c->m_nPageNo = 5;
        c->m_pList = new CEntityList(10);
        for (int i = 0; i < 3; ++i) {
            auto* t = new CText;
            t->m_Text = L"new";
            c->m_pList->AddTail(t);
        }
        c->SaveLayerSets();
        doc.AddLoadedPage(c);
        c->SetModified(TRUE);
        GridView view(5);
        // The view shows number 7 while the symbol was loaded as 5. This difference makes the save
        // go to 7, which the library already has, and so leads to the question.
        view.shownSymbol = 7;
        view.loadedSymbol = 5;
        view.state.pitchX = 2.5;
        doc.AddView(&view);
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        EXPECT_EQ(doc.WritePage(5, TRUE), answer == IDYES ? TRUE : FALSE);
        doc.RemoveView(&view);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        CString exists;
        exists.LoadString(24410);
        EXPECT_EQ(user.MessageBoxes()[0].text, L"No.7\n" + exists);
        EXPECT_EQ(LibrarySymbolCount(path, 7), answer == IDYES ? 3 : 1);
        EXPECT_EQ(LibrarySymbolCount(path, 5), -1);  // never written under the old number
        // The view takes over the number only after the symbol was written. On No it keeps 5, so
        // that the next save sees the renumbering again and asks again.
        EXPECT_EQ(view.loadedSymbol, answer == IDYES ? 7 : 5);
        EXPECT_EQ(c->IsModified(), answer == IDYES ? FALSE : TRUE);
        if (answer == IDYES) {
            // The save fills these from the page and the view: three entities and the view's
            // horizontal pitch.
            EXPECT_EQ(c->m_SymHeader.recordCount, 3u);
            EXPECT_EQ(c->m_SymHeader.pitchX, 2.5);
        }
    }
}

TEST(Saving, SignSymbolTakesTheSymbolBlocksValues)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = folder.File("SIGN.SSW");
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.CreateSignSybmolFile(path));
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 5;
    doc.SetPathName(path, FALSE);
    auto* c = new CDataContainer;
    c->m_nPageNo = 2;
    c->m_pList = new CEntityList(10);
    c->m_pList->AddTail(new CText);
    // Six different values, 0.5 to 5.5, so that a swapped or skipped element would show.
    for (int i = 0; i < 6; ++i)
        c->m_SymHeader.symbolValues[i] = i + 0.5;
    doc.AddLoadedPage(c);
    // The page was never marked as modified. WritePage writes it all the same; choosing the
    // modified pages is left to its caller.
    EXPECT_TRUE(doc.WritePage(2, TRUE));
    EXPECT_EQ(c->m_SignSymHeader.recordCount, 1u);
    EXPECT_EQ(c->m_SignSymHeader.symbolValues[0], 0.5);
    EXPECT_EQ(c->m_SignSymHeader.symbolValues[5], 5.5);
}

// A frame that accepts or refuses an edited page. formatAnswer and symbolAnswer are set before the
// write, with a null symbol meaning refusal. What the frame was handed is kept for the checks, and
// the registration lasts as long as the object.
struct WriteBackLink : CDocumentFrameLink {
    BOOL formatAnswer = FALSE;
    CEntity* symbolAnswer = nullptr;
    int seenCount = -1;
    CEntityList* seenList = nullptr;
    WriteBackLink() { SetDocumentFrameLink(this); }
    ~WriteBackLink() override { SetDocumentFrameLink(nullptr); }
    BOOL WriteBackFormat(const CString& source, int page, CDataContainer* c) override
    {
        EXPECT_EQ(source, L"/src/D.PDW");
        EXPECT_EQ(page, 3);
        // Counted during the call, because the container's list may be a different one once the
        // write has returned.
        seenCount = static_cast<int>(c->m_pList->GetCount());
        return formatAnswer;
    }
    CEntity* WriteBackSymbol(const CString&, int page, CEntity*, CDataContainer* c) override
    {
        EXPECT_EQ(page, 3);
        seenCount = static_cast<int>(c->m_pList->GetCount());
        seenList = c->m_pList;
        return symbolAnswer;
    }
};

TEST(Saving, FormatsAndEditBackDocuments)
{
    ResourceScope resources;
    Scratch folder;
    // A format that does not exist yet is written as a new file.
    {
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 3;
        // Only the name is made here; no file exists under it, so the write has to create the
        // format first.
        const CString path = folder.File("NEW.FTW");
        doc.SetPathName(path, FALSE);
        auto* c = new CDataContainer;
        c->m_pList = new CEntityList(10);
        auto* t = new CText;
        t->m_Text = L"title";
        c->m_pList->AddTail(t);
        doc.AddLoadedPage(c);
        c->SetModified(TRUE);
        EXPECT_TRUE(doc.WritePage(1, TRUE));
        EXPECT_FALSE(c->IsModified());
        EXPECT_EQ(c->m_SymHeader.recordCount, 1u);
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader header{};
        SymHeader info{};
        reference ref{};
        CRefArea area;
        UINT count = 0;
        EXPECT_TRUE(reader.FmtDataRead(path, &header, count, &info, &ref, &area));
        EXPECT_EQ(list.GetCount(), 1);
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // Edit-back documents hand their page to the frame; a refusal says so.
    struct Case {
        // Kind 7 hands back a format and kind 6 a symbol. A message of 0 means that no message box
        // may appear.
        int kind;
        bool accepted;
        UINT message;
    } cases[] = {{7, false, 25544}, {7, true, 0}, {6, false, 25543}, {6, true, 0}};
    for (const Case& k : cases) {
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = k.kind;
        doc.m_strEditSourcePath = L"/src/D.PDW";
        doc.m_nEditSourcePage = 3;
        // Both symbols are on the stack and go before the document does, which is why the
        // document's pointer is cleared at the end of each round.
        CText oldSymbol;
        CText newSymbol;
        doc.SetEditSymbol(&oldSymbol);
        auto* c = new CDataContainer;
        c->m_nPageNo = 1;
        c->m_pList = new CEntityList(10);
        c->m_pList->AddTail(new CText);
        c->m_pList->AddTail(new CText);
        // Remembered before the write, to tell the page's own list from one that is swapped in for
        // the call.
        CEntityList* own = c->m_pList;
        doc.AddLoadedPage(c);
        c->SetModified(TRUE);
        WriteBackLink link;
        link.formatAnswer = k.accepted;
        link.symbolAnswer = k.accepted ? &newSymbol : nullptr;
        CScriptedUser user;
        EXPECT_EQ(doc.WritePage(1, TRUE), k.accepted ? TRUE : FALSE);
        EXPECT_EQ(link.seenCount, 2);
        EXPECT_EQ(c->m_pList, own);  // the page keeps its own list
        if (k.kind == 6) {
            // For a symbol the frame works on copies, so it can keep or change them without
            // touching the page being edited. The container gets its own list back whatever the
            // answer.
            EXPECT_NE(link.seenList, own);  // the frame got duplicates
        }
        EXPECT_EQ(c->IsModified(), k.accepted ? FALSE : TRUE);
        if (k.message != 0) {
            CString text;
            text.LoadString(k.message);
            EXPECT_EQ(user.LastMessageBoxText(), text);
        } else {
            EXPECT_TRUE(user.MessageBoxes().empty());
        }
        if (k.kind == 6) {
            // An accepted symbol takes the place of the old one, so the next write back refers to
            // the entity that is now in the drawing. After a refusal the old one stays.
            EXPECT_EQ(doc.m_pEditSymbol, k.accepted ? &newSymbol : &oldSymbol);
        }
        doc.m_pEditSymbol = nullptr;
    }
}

} // namespace
