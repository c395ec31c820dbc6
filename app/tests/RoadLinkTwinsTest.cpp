// Links the lower layers call up through, answered by the started program
// itself rather than by a test's fake: Extend Data Area on a closed drawing of
// the project tree grows its file, a format the clip conversion rewrote
// leaves the program's format cache, a page copied out of a closed drawing
// gets its symbols' connection points, and a clip drawing opened as it is
// shows the symbols it carries, and a page whose format is read again takes
// the format's pictures back, and a soft-addressed drawing's contact texts
// take no unit prefix.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "document/ClipSaveDialog.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "files/ClipFileConversion.h"
#include "files/FramePageServices.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "render/ContactComments.h"
#include "symbols/SymbolCache.h"
#include "view/LentraxView.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr UINT kExtendDataArea = 33649;
constexpr UINT kReloadPageInfo = 0x83E0;
constexpr UINT kRemakeReference = 33606;

// A clip drawing whose page 1 places symbol 12 of "MOTOR" at `at`; the clip
// carries that symbol, a square of side 200 about its base, and no library
// of that name exists anywhere.
void WriteClipWithSymbol(const CString& path, CDoublePoint at)
{
    CPageInfo record = KvPageRecord(L"P1", 0);
    record.m_strSymbolLibrary = L"MOTOR";
    auto* symbol = new CSymbol;
    symbol->m_ptOrigin = at;
    symbol->m_nSymNo = 12;
    KvWriteTestDrawing(path, {KvTestPage{record, {symbol}}});
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile writer;
    ASSERT_TRUE(writer.ZumenHeaderRead(file));
    CObList square;
    CEntity* previous = nullptr;
    for (const CDoublePoint& p : {CDoublePoint(-100, -100), CDoublePoint(100, -100), CDoublePoint(100, 100),
                                  CDoublePoint(-100, 100), CDoublePoint(-100, -100)}) {
        if (previous == nullptr) {
            previous = new CMovePen(p);
        } else {
            auto* line = new CLine(p);
            line->m_pStart = previous;
            previous = line;
        }
        square.AddTail(previous);
    }
    SymHeader info{};
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = 12;
    long position = static_cast<long>(file.GetLength());
    const int written = writer.ClipSymbolWrite(file, position, L"MOTOR", &square, &info, 12);
    while (!square.IsEmpty())
        delete static_cast<CEntity*>(square.RemoveHead());
    ASSERT_EQ(written, 1);
    ZbnSetText(writer.m_ZbnHeader.tag, L"#C70");
    ASSERT_EQ(writer.ZumenHeaderWrite(file, 0), 1);
}

ZbnHeaderED HeaderOf(const CString& path)
{
    CDLL_Rawfile raw;
    EXPECT_TRUE(raw.ZumenHeaderRead(path));
    return raw.m_ZbnHeader;
}

class AppRoadLinkTwins : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // The drawing listed in the project tree and chosen there, closed.
    void ChooseInProjectTree(const CString& path)
    {
        CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
        if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
            ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
        }
        HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
        ASSERT_NE(drawing, nullptr);
        bar.m_wndTree.ClearSelection();
        bar.m_wndTree.SelectItem(drawing);
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadLinkTwins);

TEST_P(AppRoadLinkTwins, ExtendDataAreaGrowsTheClosedDrawingOfTheTree)
{
    std::vector<KvTestPage> pages;
    for (const wchar_t* name : {L"P1", L"P2"})
        pages.push_back({KvPageRecord(name, 0), {}});
    const CString path = dir.File("grow.PDW");
    KvWriteTestDrawing(path, std::move(pages));
    const int before = HeaderOf(path).clusterSize;
    ASSERT_TRUE(StartProgram());
    ChooseInProjectTree(path);

    // The command has no menu item: the user reaches it through a shortcut
    // key or a user-bar button, which send it to the frame.
    const auto extend = [&] { Frame()->SendMessage(WM_COMMAND, kExtendDataArea, 0); };
    // No: the file stays as it was.
    const std::string unchanged = KvReadBytes(path);
    user.QueueMessageBoxAnswer(IDNO);
    extend();
    CScriptedUser::Pump();
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text.Left(path.GetLength()), path);
    EXPECT_EQ(KvReadBytes(path), unchanged);

    // Yes: the data area is larger, the pages are there, the old file kept.
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    extend();
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(HeaderOf(path).clusterSize, before + 2048);
    EXPECT_EQ(KvReadFilePage(path, 2, [](CEntity*) {}).m_strPageName, L"P2");
    EXPECT_TRUE(PathFileExists(dir.File("grow.$$$")));
}

TEST_P(AppRoadLinkTwins, AFormatTheClipConversionRewroteLeavesTheFormatCache)
{
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "road.pdn", dir.File(""), dir.File(""));
    ASSERT_TRUE(StartProgram(files.drawing));
    CSymbolCache& cache = program->SymbolCache();
    // The drawing's format, in the cache once its page is shown.
    const CString format = files.format;
    ASSERT_TRUE(cache.LoadFormat(format));
    ASSERT_NE(cache.FindCachedFormat(format), nullptr);
    // The conversion reports the path it wrote through the program's host.
    ClipConversionHost().RemoveCachedFormat(format);
    EXPECT_EQ(cache.FindCachedFormat(format), nullptr);
}

TEST_P(AppRoadLinkTwins, APageCopiedOutOfAClosedDrawingHasItsSymbolsConnected)
{
    KvRoadUseWiredLibrary(dir);
    const CString path = KvRoadWiredDrawing(dir, "wired.PDN");
    // Another drawing of the family is open; the wired one stays closed.
    ASSERT_TRUE(StartProgram(KvRoadWiredDrawing(dir, "open.PDN")));
    ASSERT_NE(ActiveView(), nullptr);
    KvRoadUseWiredLibrary(dir);
    program->SymbolCache().m_strSymbolFolder = TheAppSettingValues().pathSymbol;
    std::unique_ptr<CDataContainer> copy(reinterpret_cast<CDataContainer*>(
        Frame()->SendMessage(FM_COPYPAGEDATA, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(path)), 1)));
    ASSERT_NE(copy, nullptr);
    int symbols = 0, connected = 0;
    for (POSITION pos = copy->m_pList->GetHeadPosition(); pos != nullptr;) {
        auto* symbol = dynamic_cast<CSymbol*>(copy->m_pList->GetNext(pos));
        if (symbol == nullptr)
            continue;
        ++symbols;
        connected += symbol->m_ConnectList.IsEmpty() ? 0 : 1;
    }
    ASSERT_GT(symbols, 0);
    EXPECT_EQ(connected, symbols);
}

TEST_P(AppRoadLinkTwins, AClipDrawingOpenedAsItIsShowsTheSymbolsItCarries)
{
    const CDoublePoint at(1000, 1500);
    const CString path = dir.File("clip.ZMW");
    WriteClipWithSymbol(path, at);
    // Opened as it is (Yes at the clip question, when it is asked).
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_bClipFile);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CScriptedUser::Pump();
    KvRoadScreenshot(view, "clip-symbol");
    // The square's corners and the middles of its sides are drawn: the
    // figure is the clip's, not a mark for a symbol that was not found.
    for (const CDoublePoint& p : {CDoublePoint(-100, -100), CDoublePoint(100, -100), CDoublePoint(100, 100),
                                  CDoublePoint(-100, 100), CDoublePoint(0, -100), CDoublePoint(100, 0),
                                  CDoublePoint(0, 100), CDoublePoint(-100, 0)})
        EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(at.x + p.x, at.y + p.y))) << p.x << "," << p.y;
}

// The page records read again (message 0x83E0, as the page property sheet
// sends it after a change) read the shown page's format again: the page loses
// its live pictures and takes the format's pictures back, not the stale ones.
TEST_P(AppRoadLinkTwins, APageWhoseFormatIsReadAgainTakesTheFormatsPictures)
{
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "road.pdn", home.File("Symbol"), home.File("Format"));
    ASSERT_TRUE(StartProgram(files.drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    CDataContainer* page = view->GetRenderPage();
    CDataContainer* format = view->m_pFormat;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(format != nullptr && format->m_pList != nullptr);

    // The format carries one picture, stored in its OLE object entity as a
    // write of the format would leave it.
    const BYTE bytes[] = {7, 7, 7};
    std::vector<BYTE> stored;
    {
        CDataContainer scratch;
        auto* picture = new CRectItem(doc);
        picture->SetItemData(bytes, sizeof(bytes));
        scratch.m_OleItems.AddTail(picture);
        ASSERT_TRUE(CLentraxDoc::StoreItemsToBytes(scratch.m_OleItems, stored));
    }
    auto* entity = new COleObject;
    entity->SetData(stored.data(), static_cast<DWORD>(stored.size()));
    const int formatRecords = format->m_nRecordCount;
    format->m_pList->AddTail(entity);
    // What the page showed of the old format.
    auto* stale = new CRectItem(doc);
    const BYTE old[] = {1};
    stale->SetItemData(old, sizeof(old));
    page->m_FormatOleItems.AddTail(stale);

    Frame()->SendMessage(kReloadPageInfo, reinterpret_cast<WPARAM>(doc->GetPathName().GetString()), 0);
    CScriptedUser::Pump();
    ASSERT_EQ(page->m_FormatOleItems.GetCount(), 1);
    EXPECT_EQ(static_cast<CRectItem*>(page->m_FormatOleItems.GetHead())->GetItemData(),
              std::vector<BYTE>(std::begin(bytes), std::end(bytes)));

    page->ReleaseFormatOleItems();
    // The page bar's Next Page: the next page, on the same format, shows the
    // format's pictures as soon as the window turns to it (the first page
    // may be let go on the way: not touched after).
    Frame()->SendMessage(WM_COMMAND, 33103, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(view->GetViewPageNo(), 2);
    CDataContainer* next = view->GetRenderPage();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(view->m_pFormat, format);
    ASSERT_EQ(next->m_FormatOleItems.GetCount(), 1);
    EXPECT_EQ(static_cast<CRectItem*>(next->m_FormatOleItems.GetHead())->GetItemData(),
              std::vector<BYTE>(std::begin(bytes), std::end(bytes)));
    next->ReleaseFormatOleItems();

    if (POSITION at = format->m_pList->Find(entity)) {
        format->m_pList->RemoveAt(at);
        delete entity;
    }
    format->m_nRecordCount = formatRecords;
}

// Coils that carry a PLC address beside their device name make the drawing
// soft-addressed (Remake Reference finds it for a class-addressing PLC): its
// contact texts then put no "P%d-" unit prefix on address-like names.
TEST_P(AppRoadLinkTwins, ASoftAddressedDrawingsContactTextsTakeNoUnitPrefix)
{
    const CString path = dir.File("soft.pdn");
    auto* coil = new CSymbol;
    coil->m_ptOrigin = CDoublePoint(500, 500);
    coil->m_nSymNo = 1;
    coil->m_AttList.AddTail(new CSymAttText(L"*ds", L"K1"));
    coil->m_AttList.AddTail(new CSymAttText(L"*fw", L"D100"));
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {coil}}});
    std::filesystem::create_directories(home.Native("PLC"));
    std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                               home.Native("PLC") + "/PcTable.txt");
    ASSERT_TRUE(StartProgram(path));
    // The table of an earlier run in this process may still stand.
    ASSERT_TRUE(CPcTable::Load(CString(home.Native("PLC").c_str())));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    CContactTextSource* source = KvContactSourceFor(doc);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsUnitPrefixOff());

    // A class-addressing PLC (class 3), then Remake Reference answered Yes.
    doc->m_ZbnHeader.plcType = 25;
    doc->m_ZbnHeader.plcSubCode = 0;
    ASSERT_TRUE(source->IsPlcClassAddressing());
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRemakeReference));
    CScriptedUser::Pump();
    EXPECT_TRUE(KvContactSourceFor(doc)->IsUnitPrefixOff());
}

// File > Save As Clip File stores the symbols the pages use behind them; the
// clip, opened as it is after the library went away, still shows the symbol.
TEST_P(AppRoadLinkTwins, SaveAsClipFileCarriesTheSymbolsTheClipThenShows)
{
    using At = KvRoadPlaces;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "road.pdn", home.File("Symbol"), home.File("Format"));
    ASSERT_TRUE(StartProgram(files.drawing));
    ASSERT_NE(ActiveView(), nullptr);
    const CDoublePoint corner(At::kSymbolX - At::kSymbolHalf, At::kSymbolY - At::kSymbolHalf);
    ASSERT_TRUE(KvRoadInkAt(ActiveView(), corner));

    CString clip;
    user.OnDialog(IDD_CLIP_SAVE, [&](CDialogDriver& d) {
        clip = static_cast<CClipSaveDialog*>(d.Dialog())->m_strClipPath;
        d.Click(IDOK);
    });
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33161));
    CScriptedUser::Pump();
    ASSERT_FALSE(clip.IsEmpty());
    ASSERT_TRUE(PathFileExists(clip));
    {
        CFile file;
        ASSERT_TRUE(file.Open(clip, CFile::modeRead | CFile::shareDenyNone));
        CObList stored;
        CDLL_Rawfile reader(&stored);
        SymHeader header{};
        EXPECT_EQ(reader.ClipSymbolSearch(file, KvRoadPlaces::kLibraryName, At::kSymbolNumber, &header), 1);
        while (!stored.IsEmpty())
            delete static_cast<CEntity*>(stored.RemoveHead());
    }

    // The drawing is closed, its library gone and nothing of it cached: the
    // clip alone holds the symbol now.
    ActiveView()->GetDocument()->OnCloseDocument();
    CScriptedUser::Pump();
    ASSERT_TRUE(::DeleteFile(files.library));
    program->ClearSymbolCache();
    ASSERT_NE(program->OpenDocumentFile(clip), nullptr);
    CScriptedUser::Pump();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->m_bClipFile);
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CScriptedUser::Pump();
    EXPECT_TRUE(KvRoadInkAt(view, corner));
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(At::kSymbolX + At::kSymbolHalf, At::kSymbolY + At::kSymbolHalf)));
}
