// OLE items on a real view: the placing arithmetic of drops and inserts, a
// drop of a picture file onto drawings and other documents, the tracker
// styles, front and back, deletion and the frame switch; pattern files,
// metafiles and the page settings commands through a scripted dialog host.

#include "view/tests/ViewChangeKit.h"

#include "commands/PDSelect.h"
#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "outside/entcore/Circle.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/afx/RectTracker.h"
#include "platform/core/files/File.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/afx/AfxRes.h"
#include "platform/win/CmdUI.h"
#include "platform/win/OleDropTarget.h"
#include "settings/ProgramSettings.h"
#include "view/OleItemGeometry.h"
#include "common/PatternHead.h"
#include "view/ViewClipboard.h"
#include "view/ViewDialogHost.h"
#include "view/ViewSettingsCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <fstream>

namespace {

// Asks the view for a command's state the way an opening menu does, by routing a CCmdUI to its
// update handler. The FALSE keeps DoUpdate from disabling the command merely because no handler
// was found.
int OleUpdate(CView* view, UINT id, int* checked = nullptr)
{
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    if (checked != nullptr)
        *checked = ui.m_nChecked;
    return ui.m_nEnabled;
}

// A 24-bit bitmap file of w by h red pixels.
void OleWriteBitmap(const CString& path, int w, int h)
{
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, (15 + 3) & ~3 =
    // 16.
    const int row = (w * 3 + 3) & ~3;
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after
    // them, as the offset stored at byte 10 says.
    const int size = 54 + row * h;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    // Writes the value byte by byte, lowest first, as the file format wants it whatever the byte
    // order of the machine.
    auto le32 = [&b](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, size);
    le32(10, 54);
    le32(14, 40);
    le32(18, w);
    le32(22, h);
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high bytes are already 0 from
    // the fill, as are the compression and resolution fields.
    b[26] = 1;
    b[28] = 24;
    le32(34, row * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b[static_cast<size_t>(54 + y * row + x * 3 + 2)] = 0xFF;
    std::ofstream out(CStringA(path).GetString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), size);
}

// Stands in for the program's dialogs. A test sets the fields a dialog shall give back, then reads
// the fields that record what the view asked for. It has to be installed with SetViewDialogHost
// and taken out again before it is destroyed.
class OleScriptedDialogs : public CViewDialogHost {
public:
    int insertAnswer = 0;
    int inserts = 0;
    KvPatternSaveChoice save;
    KvPatternLoadChoice load;
    KvMetafileChoice metafile;
    // Starts at -1, neither TRUE nor FALSE, so a test can tell a dialog that was never asked from
    // one asked without a selection.
    BOOL metafileSelected = -1;
    CString patternFolder;
    KvFormatProperties format;
    UINT formatCaption = 0;
    BOOL answer = TRUE;
    CRefArea area;
    BOOL OleDataFromFile = FALSE;
    CString pictureFile;

    int InsertObject(CWnd*, CRectItem& item, int& selectionType) override
    {
        ++inserts;
        selectionType = 1;
        // Only a successful insertion with a picture path gives the item data. With pictureFile
        // empty the item comes back bare, and the view has to size it without a picture.
        if (insertAnswer == 1 && !pictureFile.IsEmpty()) {
            CFile file;
            if (file.Open(pictureFile, CFile::modeRead)) {
                std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
                file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
                item.SetItemData(bytes.data(), bytes.size());
            }
        }
        return insertAnswer;
    }
    CString GetPatternFolder() override { return patternFolder; }
    void SetPatternFolder(const CString& folder) override { patternFolder = folder; }
    BOOL AskPatternSave(CLentraxDoc&, CDataContainer&, BOOL, KvPatternSaveChoice& c) override
    {
        // The choice is handed over even when the answer is FALSE, as the other scripted dialogs
        // do. A cancel test can thus prove that the view ignores what a cancelled dialog left in
        // its arguments.
        c = save;
        return answer;
    }
    BOOL AskPatternLoad(CLentraxDoc&, CDataContainer&, BOOL, KvPatternLoadChoice& c) override
    {
        c = load;
        return answer;
    }
    BOOL AskMetafile(BOOL selected, KvMetafileChoice& c) override
    {
        metafileSelected = selected;
        c = metafile;
        return answer;
    }
    BOOL EditFormatProperties(UINT caption, KvFormatProperties& p) override
    {
        formatCaption = caption;
        p = format;
        return answer;
    }
    BOOL EditReferenceArea(CRefArea& a) override
    {
        a = area;
        return answer;
    }
    CString newScale;
    BOOL EditPageProperties(CLentraxDoc&, int, CDataContainer& page) override
    {
        page.m_PageInfo.m_strScale = newScale;
        return answer;
    }
    BOOL suppressed = FALSE;
    BOOL IsSaveSuppressed() override { return suppressed; }
    BOOL permission = TRUE;
    BOOL HasAdminPermission() override { return permission; }
    CString openedTitle;
    CString openedPath;
    // Shared by the two open calls below; openedTitle or openedPath tells which of them was made.
    int openedPage = -1;
    BOOL OpenEmbeddedFormat(const CString& title, const CString&, int page, CDataContainer*) override
    {
        openedTitle = title;
        openedPage = page;
        return TRUE;
    }
    BOOL OpenDrawingAtPage(const CString& path, int page) override
    {
        openedPath = path;
        openedPage = page;
        return TRUE;
    }
};

// A drawing file whose page 1 holds a line and has the scale 1/1.
CString OleMakeDrawingFile(const KvScratchFolder& folder)
{
    const CString path = folder.File("Props.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a CString cannot do. A failure here is recorded and the function runs on.
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CDataContainer* page = MakeTestPage(1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // The writer works on the page's own entity list, so the page must outlive it and is deleted
    // only after the file is closed.
    CDLL_Rawfile writer(page->m_pList);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    // The scale that reaches the file comes from this record; the writer was given the page's
    // entity list, not its page information.
    CPageInfo record;
    record.m_strScale = L"1/1";
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
    file.Close();
    delete page;
    return path;
}

// Reads the scale of page 1 from the disk through a handle of its own, so a test sees what was
// really written and not what the document holds in memory. A failure gives "?", which matches no
// scale the tests expect. Sharing is left open because the document may still have the file open.
CString OleStoredScale(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return L"?";
    CPageInfo info;
    CDLL_Rawfile raw;
    raw.ZumenHeaderRead(file);
    if (!raw.GetPageInfo(file, 1, info))
        return L"?";
    return info.m_strScale;
}

// One drawing document with a single empty page at scale 1/1 and a view on it. The command manager
// and the program settings are global, so SetUp binds the manager to this view and page and sets
// the display switches afresh for each test.
class ViewOle : public testing::Test {
protected:
    void SetUp() override
    {
        SetViewDialogHost(&dialogs);
        page = MakeEmptyPage(1);
        page->m_PageInfo.m_strScale = L"1/1";
        doc = c.NewDocument(1, {page});
        view = c.OpenView(doc);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the view
        // without checking it; TearDown still runs.
        ASSERT_NE(view, nullptr);
        CPDFuncManager::CreateDrawTool(0, 0);
        CPDFuncManager::SetView(view);
        CPDFuncManager::SetDataContainer(page);
        TheProgramSettings().disp.pictureObject2 = 1;
        TheProgramSettings().disp.objectFrame = 1;
    }
    void TearDown() override
    {
        // The selection lives in the manager and outlasts the test. It is cleared here, while the
        // fixture's document and page still exist, because the members are destroyed only after
        // TearDown.
        CPDFuncManager::ClearSelection();
        SetViewDialogHost(nullptr);
    }
    // Adds an item directly to the page, without the view's insert or drop code: nothing is
    // selected and no modified flag is set here. The corners are world coordinates. AddTail puts
    // each new item in front of the earlier ones.
    CRectItem* NewItem(CDoublePoint a, CDoublePoint b)
    {
        CRectItem* item = doc->CreateRectItem();
        item->m_ptFirst = a;
        item->m_ptSecond = b;
        item->AttachOleObject();
        page->m_OleItems.AddTail(item);
        return item;
    }

    // Declared before the harness so that it is destroyed after it; members go in reverse order.
    OleScriptedDialogs dialogs;
    ViewChangeHarness c;
    KvScratchFolder scratch;
    CDataContainer* page = nullptr;
    CLentraxDoc* doc = nullptr;
    CRecordingView* view = nullptr;
};

} // namespace

TEST(OleItemGeometry, SizeFromExtentAndPicture)
{
    struct Case {
        CRect rect;
        SIZE picture;
        bool hasPicture;
        CSize expected;
    } cases[] = {
        {CRect(0, 0, 0, 0), {0, 0}, false, CSize(100, 100)},         // empty extent: 100 each way
        {CRect(10, 20, 60, 50), {0, 0}, false, CSize(50, 30)},       // plain extent
        {CRect(60, 50, 10, 20), {0, 0}, false, CSize(50, 30)},       // inverted: turned over
        {CRect(0, 0, 40, 10), {2000, 1000}, true, CSize(200, 100)},  // 5x width, picture's 2:1
        {CRect(0, 0, 30, 10), {1000, 3000}, true, CSize(150, 450)},  // tall picture
        {CRect(0, 0, 0, 0), {2000, 1000}, true, CSize(100, 100)},    // no width to scale
    };
    for (const Case& t : cases) {
        // With a picture only the width of the extent counts. 40 wide gives 40 * 5 = 200, and the
        // height follows the picture, 200 * 1000 / 2000 = 100; the extent's own 10 is not used.
        // For the tall picture it is 30 * 5 = 150 and 150 * 3000 / 1000 = 450.
        const CSize s = KvOleItemSize(t.rect, t.hasPicture ? &t.picture : nullptr);
        EXPECT_EQ(s.cx, t.expected.cx) << t.rect.left << "," << t.rect.right;
        EXPECT_EQ(s.cy, t.expected.cy) << t.rect.top << "," << t.rect.bottom;
    }
    // Halves toward zero, the size kept whole.
    EXPECT_EQ(KvCentredRect(CPoint(100, 100), 51, 31), CRect(75, 85, 126, 116));
    // 5 / 2 is 2, so the left edge is -3 - 2 = -5 and the right edge -5 + 5 = 0. A centre below
    // zero must not shift the rounding.
    EXPECT_EQ(KvCentredRect(CPoint(-3, -3), 5, 5), CRect(-5, -5, 0, 0));
}

TEST(PatternHeadBytes, RoundTripsAndWidensTheExtent)
{
    PatternHead head;
    head.basePoint = CDoublePoint(12.5, -7.0);
    // The extent is widened before it is stored: 200 wide gains 10 on each side, 90 to 310, and
    // 400 high gains 20, 180 to 620.
    head.extent = KvWidenPatternExtent(CDoubleRect(100.0, 200.0, 300.0, 600.0));
    head.description = CString(std::wstring(80, L'd').c_str());  // longer than its 64
    head.drafter = L"山田";
    head.symbolLibrary = L"LIB1";
    // Filled with a value other than zero, so that a text field written without its end or padding
    // would come back with rubbish behind it.
    std::vector<BYTE> bytes(CDLL_Rawfile::kPatternHeadSize, 0xAB);
    head.ToBytes(bytes.data());
    PatternHead back;
    back.FromBytes(bytes.data());
    EXPECT_DOUBLE_EQ(back.basePoint.x, 12.5);
    EXPECT_DOUBLE_EQ(back.basePoint.y, -7.0);
    // 5% of the width each side, 5% of the height top and bottom.
    EXPECT_DOUBLE_EQ(back.extent.x1, 90.0);
    EXPECT_DOUBLE_EQ(back.extent.x2, 310.0);
    EXPECT_DOUBLE_EQ(back.extent.y1, 180.0);
    EXPECT_DOUBLE_EQ(back.extent.y2, 620.0);
    EXPECT_EQ(back.description.GetLength(), 64);
    EXPECT_STREQ(back.drafter.GetString(), L"山田");
    EXPECT_STREQ(back.symbolLibrary.GetString(), L"LIB1");
    // A null extent stays null.
    const CDoubleRect none = KvWidenPatternExtent(CDoubleRect(0, 0, 0, 0));
    EXPECT_EQ(none.x1, 0.0);
    EXPECT_EQ(none.y2, 0.0);
}

TEST_F(ViewOle, DropOfAPictureOnADrawingMakesAnItemCentredOnThePoint)
{
    const CString png = scratch.File("photo.bmp");
    // At 96 dots per inch this is one inch by half an inch, and an inch is 2540 HIMETRIC.
    OleWriteBitmap(png, 96, 48);  // 2540 x 1270 HIMETRIC
    const DROPEFFECT effect = KvDragFilesOnto(view->GetSafeHwnd(), {png}, POINT{300, 200});
    EXPECT_EQ(effect, DROPEFFECT_NONE);  // OnDrop answers FALSE whatever it made
    ASSERT_EQ(page->m_OleItems.GetCount(), 1);
    CRectItem* item = page->m_OleItems.GetHead();
    EXPECT_EQ(view->m_pSelection, item);
    // An OLE change is marked on the page; the document's own flag stays clear.
    EXPECT_TRUE(page->IsModified());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(item->HasPicture());
    // No object server gives the item an extent, so it has no width for
    // the picture's aspect to act on: 100 by 100, scaled.
    const CPoint a = view->WorldToDevice(CDoublePoint(0, 0));
    // The expected size is measured through the view's own scale: two world points that far apart
    // are converted and subtracted, which makes the check independent of the zoom.
    const CPoint b = view->WorldToDevice(CDoublePoint(100 * kOleDropWorldFactor, 100 * kOleDropWorldFactor));
    const int dx = b.x - a.x;
    // World y grows upward and device y downward, so the difference is taken the other way round
    // to come out positive.
    const int dy = a.y - b.y;
    // The drop point is in client pixels while WorldToDevice counts from the start of the scrolled
    // area, so the scroll origin has to be added before the two are compared.
    const CPoint at = CPoint(300, 200) + view->GetScrollOrigin();
    const CPoint tl = view->WorldToDevice(item->m_ptFirst);
    const CPoint br = view->WorldToDevice(item->m_ptSecond);
    // m_ptFirst is the top left corner and lies half the size away from the drop point. One pixel
    // is allowed for rounding on the way to world coordinates and back.
    EXPECT_NEAR(tl.x, at.x - dx / 2, 1);
    EXPECT_NEAR(tl.y, at.y - dy / 2, 1);
    EXPECT_NEAR(br.x - tl.x, dx, 1);
    EXPECT_NEAR(br.y - tl.y, dy, 1);
}

TEST_F(ViewOle, DropIsRefusedOutsideDrawings)
{
    const CString png = scratch.File("photo.bmp");
    OleWriteBitmap(png, 8, 8);
    doc->m_nDocKind = 3;
    EXPECT_EQ(KvDragFilesOnto(view->GetSafeHwnd(), {png}, POINT{100, 100}), DROPEFFECT_NONE);
    // The count is what proves the refusal; the effect is DROPEFFECT_NONE for an accepted drop as
    // well.
    EXPECT_EQ(page->m_OleItems.GetCount(), 0);
    // Data that makes no object: nothing is added.
    doc->m_nDocKind = 1;
    // Called directly with no data object, in a drawing where drops are allowed, so it is the
    // failed creation and not the document kind that is tested. The half-made item must not stay
    // in the list or be selected.
    EXPECT_FALSE(view->OnDrop(nullptr, DROPEFFECT_COPY, CPoint(10, 10)));
    EXPECT_EQ(page->m_OleItems.GetCount(), 0);
    EXPECT_EQ(view->m_pSelection, nullptr);
}

TEST_F(ViewOle, TrackerStyleFollowsSelection)
{
    CRectItem* a = NewItem(CDoublePoint(100, 100), CDoublePoint(300, 300));
    CRectItem* b = NewItem(CDoublePoint(400, 100), CDoublePoint(402, 102));
    view->Invalidate();
    view->UpdateWindow();
    CRectTracker t;
    view->SetSelection(a);
    view->SetupTracker(&t, a);
    EXPECT_EQ(t.m_nStyle, static_cast<UINT>(CRectTracker::resizeInside | CRectTracker::solidLine));
    // The same tracker is used again on purpose. The item that is not selected must lose the
    // resize handles, so SetupTracker has to set the style anew and not add to it.
    view->SetupTracker(&t, b);
    EXPECT_EQ(t.m_nStyle, static_cast<UINT>(CRectTracker::solidLine));
    EXPECT_EQ(t.m_sizeMin, CSize(8, 8));
    // The tracker stands where the item is in client pixels.
    CRect client = a->m_rect;
    // The item's rectangle counts from the start of the scrolled area; DocToClient turns it into
    // the client pixels the tracker works in.
    view->DocToClient(client);
    view->SetupTracker(&t, a);
    EXPECT_EQ(t.m_rect, client);
}

TEST_F(ViewOle, FrontBackDeleteAndTheirMenus)
{
    CRectItem* a = NewItem(CDoublePoint(100, 100), CDoublePoint(300, 300));
    CRectItem* b = NewItem(CDoublePoint(400, 100), CDoublePoint(600, 300));
    EXPECT_EQ(OleUpdate(view, ID_VIEW_DELETE_OBJECT), 0);
    EXPECT_EQ(OleUpdate(view, ID_VIEW_OBJECT_TO_FRONT), 0);
    view->SetSelection(a);
    EXPECT_EQ(OleUpdate(view, ID_VIEW_OBJECT_TO_FRONT), 1);
    view->SendMessage(WM_COMMAND, ID_VIEW_OBJECT_TO_FRONT);
    // The list order is the stacking order, head at the back and tail in front. The list goes from
    // a, b to b, a here and back to a, b with the next command, and the selection stays on a
    // throughout.
    EXPECT_EQ(page->m_OleItems.GetTail(), a);
    EXPECT_TRUE(page->IsModified());
    view->SendMessage(WM_COMMAND, ID_VIEW_OBJECT_TO_BACK);
    EXPECT_EQ(page->m_OleItems.GetHead(), a);
    EXPECT_EQ(view->m_pSelection, a);
    view->SendMessage(WM_COMMAND, ID_VIEW_DELETE_OBJECT);
    EXPECT_EQ(page->m_OleItems.GetCount(), 1);
    EXPECT_EQ(page->m_OleItems.GetHead(), b);
    // The selection must go together with the item, or the view would keep a pointer to an item
    // that is no longer on the page.
    EXPECT_EQ(view->m_pSelection, nullptr);
}

TEST_F(ViewOle, InsertObjectSizesAtTheTopLeftAndReportsFailure)
{
    EXPECT_EQ(OleUpdate(view, ID_VIEW_INSERT_OBJECT), 1);
    dialogs.insertAnswer = 1;
    ASSERT_EQ(view->InsertNewObject(), 1);
    ASSERT_EQ(page->m_OleItems.GetCount(), 1);
    CRectItem* item = page->m_OleItems.GetHead();
    EXPECT_EQ(view->m_pSelection, item);
    const CPoint scroll = view->GetScrollOrigin();
    const CPoint tl = view->WorldToDevice(item->m_ptFirst);
    const CPoint br = view->WorldToDevice(item->m_ptSecond);
    // An inserted item goes 5 pixels from the top left of what is visible now, hence the scroll
    // origin. It has neither extent nor picture, so it takes the default 100 by 100, in device
    // pixels here and without the world factor of a drop.
    EXPECT_NEAR(tl.x, 5 + scroll.x, 1);
    EXPECT_NEAR(tl.y, 5 + scroll.y, 1);
    EXPECT_NEAR(br.x - tl.x, 100, 1);
    EXPECT_NEAR(br.y - tl.y, 100, 1);
    EXPECT_FALSE(doc->IsModified());

    // Has to exist before the failing call, because it answers the message box and keeps its text.
    CScriptedUser user;
    // The dialog reports a failure: the item prepared for it must not reach the page, so the count
    // stays at the one inserted before.
    dialogs.insertAnswer = -1;
    EXPECT_EQ(view->InsertNewObject(), 0);
    EXPECT_EQ(page->m_OleItems.GetCount(), 1);
    EXPECT_NE(user.LastMessageBoxText().Find(L"Object insertion failed."), -1);

    // Without the program's dialog: the class library's says embedding is
    // not available, and nothing is inserted.
    SetViewDialogHost(nullptr);
    // Cleared so that the next check cannot be met by the text of the earlier failure.
    user.ClearMessageBoxes();
    EXPECT_EQ(view->InsertNewObject(), 0);
    EXPECT_EQ(page->m_OleItems.GetCount(), 1);
    EXPECT_NE(user.LastMessageBoxText().Find(L"cannot be inserted"), -1);
    SetViewDialogHost(&dialogs);

    // Not in symbol documents, but in formats.
    doc->m_nDocKind = 4;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_INSERT_OBJECT), 0);
    doc->m_nDocKind = 3;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_INSERT_OBJECT), 1);
}

TEST_F(ViewOle, FrameSwitchIsWrittenAndChecked)
{
    int checked = -1;
    OleUpdate(view, ID_VIEW_OBJECT_FRAME, &checked);
    EXPECT_EQ(checked, 1);
    view->SendMessage(WM_COMMAND, ID_VIEW_OBJECT_FRAME);
    EXPECT_EQ(TheProgramSettings().disp.objectFrame, 0);
    // The default of 7 is neither switch value, so reading 0 proves that the entry was written to
    // the profile and not only changed in memory.
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"DISP", L"OBJECT_FRAME", 7), 0);
    OleUpdate(view, ID_VIEW_OBJECT_FRAME, &checked);
    EXPECT_EQ(checked, 0);
    view->SendMessage(WM_COMMAND, ID_VIEW_OBJECT_FRAME);
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"DISP", L"OBJECT_FRAME", 7), 1);
}

TEST_F(ViewOle, PatternRoundTripKeepsTheEarlierCopysPageAndScaleButNotItsPath)
{
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(500, 500);
    circle->m_dRadius = 100;
    doc->AddEntity(1, circle, TRUE, FALSE);
    auto* list = new CObList(10);
    list->AddTail(circle);
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
    // With the circle selected, pasting a pattern is not offered; the selection is cleared before
    // the paste further down.
    EXPECT_EQ(OleUpdate(view, ID_VIEW_PASTE_PATTERN), 0);

    dialogs.save.folder = CString(scratch.path.c_str());
    // A name that would reach outside the chosen folder is refused.
    {
        CScriptedUser user;
        dialogs.save.fileName = L"../round";
        EXPECT_EQ(view->RegisterPatternFile(), 0);
        EXPECT_NE(user.LastMessageBoxText().Find(L"invalid"), -1);
        CFileStatus outside;
        // Looks in the parent of the scratch folder, where "../round" would have put the file,
        // since the message alone does not show that nothing was written.
        EXPECT_FALSE(CFile::GetStatus(CString((scratch.path + "/../round.PFW").c_str()), outside));
    }
    dialogs.save.fileName = L"round";
    dialogs.save.description = L"a circle";
    ASSERT_EQ(view->RegisterPatternFile(), 1);
    CFileStatus status;
    // The name was given without an extension; saving adds .PFW, and loading by the same bare name
    // finds the file again.
    EXPECT_TRUE(CFile::GetStatus(scratch.File("round.PFW"), status));
    EXPECT_STREQ(dialogs.patternFolder.GetString(), CString(scratch.path.c_str()).GetString());

    // An earlier copy's page, scale and cut flag stay; its path goes, so the
    // pattern's symbols are connected where they are placed.
    KvViewClipboard& clip = TheViewClipboard();
    // Values such as an earlier copy leaves behind. They are set by hand after the save, so that
    // whatever differs afterwards was changed by the paste.
    clip.sourcePath = L"/elsewhere/other.kvd";
    clip.sourcePage = 7;
    clip.sourceScale = 2.0;
    clip.cut = 1;
    CPDFuncManager::ClearSelection();
    dialogs.load.folder = CString(scratch.path.c_str());
    dialogs.load.fileName = L"round";
    ASSERT_EQ(view->PastePatternFile(), 1);
    EXPECT_EQ(clip.list.GetCount(), 1);
    EXPECT_TRUE(clip.sourcePath.IsEmpty());
    EXPECT_EQ(clip.sourcePage, 7);
    EXPECT_EQ(clip.sourceScale, 2.0);
    EXPECT_EQ(clip.cut, 1);
    // The clipboard and the command manager are shared by the whole program. Both are reset so
    // that the pattern waiting to be placed does not carry over into the next test.
    KvEmptyViewClipboard();
    CPDFuncManager::Cancel();
}

TEST_F(ViewOle, MetafileIsWrittenAndAFailureIsReported)
{
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(1000, 1000);
    circle->m_dRadius = 200;
    doc->AddEntity(1, circle, TRUE, FALSE);
    EXPECT_EQ(OleUpdate(view, ID_VIEW_CREATE_METAFILE), 1);
    dialogs.metafile.path = scratch.File("page.emf");
    ASSERT_EQ(view->CreateMetafile(), 1);
    EXPECT_EQ(dialogs.metafileSelected, FALSE);
    CFile file;
    ASSERT_TRUE(file.Open(dialogs.metafile.path, CFile::modeRead));
    // The basic header of an enhanced metafile is 88 bytes long, so the file has to hold more than
    // that.
    EXPECT_GT(file.GetLength(), 88u);
    file.Close();

    // With a selection neither the format nor the rest of the page is drawn.
    auto* format = MakeTestPage(1);
    view->m_pFormat = format;
    dialogs.metafile.path = scratch.File("whole.emf");
    ASSERT_EQ(view->CreateMetafile(), 1);
    auto* list = new CObList(10);
    list->AddTail(circle);
    CPDFuncManager::ClearSelection();
    CPDFuncManager::AddSelectionList(list);
    dialogs.metafile.path = scratch.File("selected.emf");
    ASSERT_EQ(view->CreateMetafile(), 1);
    EXPECT_EQ(dialogs.metafileSelected, TRUE);
    CFileStatus whole;
    CFileStatus part;
    ASSERT_TRUE(CFile::GetStatus(scratch.File("whole.emf"), whole));
    ASSERT_TRUE(CFile::GetStatus(scratch.File("selected.emf"), part));
    // The page holds only the circle, and the circle is also the selection. What makes whole.emf
    // larger is therefore the format, which the selected output has to leave out.
    EXPECT_LT(part.m_size, whole.m_size);
    CPDFuncManager::ClearSelection();
    // The test owns this format, so the view's pointer is taken away before the format is deleted.
    view->m_pFormat = nullptr;
    delete format;

    CScriptedUser user;
    // The folder does not exist, which makes creating the file fail after the dialog was answered
    // with OK.
    dialogs.metafile.path = scratch.File("no/such/folder/page.emf");
    EXPECT_EQ(view->CreateMetafile(), 0);
    EXPECT_NE(user.LastMessageBoxText().Find(L"File creation failed."), -1);
}

TEST_F(ViewOle, FormatPropertyRefitsOnAPaperChangeAndAreaIsReplaced)
{
    // In a document of kind 3, EditPageProperty goes to the format dialog, whereas a drawing gets
    // the page properties dialog. The scripted answer replaces both name and paper code, so each
    // has to be set even where it shall stay the same.
    doc->m_nDocKind = 3;
    page->m_SymHeader.formatByte = 0;
    std::wcscpy(page->m_SymHeader.symbolText, L"A4 frame");
    page->SetModified(FALSE);
    // OK with the values as they were changes nothing and marks nothing.
    dialogs.format.name = L"A4 frame";
    dialogs.format.paperCode = 0;
    ASSERT_EQ(view->EditPageProperty(), 1);
    EXPECT_FALSE(page->IsModified());
    // The name is the format header's own, kept in its 40 characters.
    dialogs.format.name = L"A3 frame";
    dialogs.format.paperCode = 2;
    ASSERT_EQ(view->EditPageProperty(), 1);
    EXPECT_EQ(dialogs.formatCaption, 24311u);
    EXPECT_EQ(page->m_SymHeader.formatByte, 2);
    // The paper code is kept in two places, the format header and the page information, and both
    // have to follow the dialog.
    EXPECT_EQ(page->m_PageInfo.paperKind, 2);
    EXPECT_STREQ(page->m_SymHeader.symbolText, L"A3 frame");
    EXPECT_TRUE(page->IsModified()) << "a renamed format asks to be saved";

    EXPECT_EQ(OleUpdate(view, ID_VIEW_REFERENCE_AREA_SETTING), 1);
    dialogs.area.columnCount = 8;
    dialogs.area.rowCount = 4;
    dialogs.area.rect = CDoubleRect(0, 0, 4000, 2800);
    ASSERT_EQ(view->EditReferenceArea(), 1);
    EXPECT_EQ(page->m_RefArea.columnCount, 8);
    EXPECT_EQ(view->m_bRefAreaDialogOpen, 0);
    // Cancel changes nothing and clears the mark too.
    dialogs.answer = FALSE;
    // The scripted dialog still hands over 2 columns on cancel. That the page keeps its 8 shows
    // that the result is taken only on OK.
    dialogs.area.columnCount = 2;
    EXPECT_EQ(view->EditReferenceArea(), 0);
    EXPECT_EQ(page->m_RefArea.columnCount, 8);
    EXPECT_EQ(view->m_bRefAreaDialogOpen, 0);
    doc->m_bOldHeader = 1;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_REFERENCE_AREA_SETTING), 0);
    doc->m_nDocKind = 1;
    // The old-header mark is taken back, so that the document kind alone is what disables the
    // command in the next check.
    doc->m_bOldHeader = 0;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_REFERENCE_AREA_SETTING), 0);
}

TEST(ViewPageProperty, DrawingRecordIsWrittenAndTheScaleTakenUnlessItCannotBeReadBack)
{
    ViewHarness h;
    OleScriptedDialogs dialogs;
    SetViewDialogHost(&dialogs);
    KvScratchFolder folder;
    const CString path = OleMakeDrawingFile(folder);
    CLentraxDoc* doc = h.OpenFile(path);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CLentraxView*>(h.frame->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);

    dialogs.newScale = L"1/2";
    ASSERT_EQ(view->EditPageProperty(), 1);
    EXPECT_STREQ(OleStoredScale(path).GetString(), L"1/2");
    // m_dScale10 is ten times the scale: 1/2 gives 10 * 0.5 = 5.0. The view, the shared view state
    // and the file must all agree on the new scale.
    EXPECT_DOUBLE_EQ(view->m_dScale10, 5.0);
    EXPECT_DOUBLE_EQ(TheViewState().currentScale10, 5.0);
    EXPECT_STREQ(TheViewState().currentScaleText.GetString(), L"1/2");

    // The record in the file cannot be read back: nothing is written over it.
    {
        CScriptedUser user;
        // Closing the document's handle makes the read of the record fail while the file on disk
        // stays intact, so OleStoredScale can still open it and show the old scale.
        doc->m_File.Close();
        dialogs.newScale = L"1/5";
        EXPECT_EQ(view->EditPageProperty(), 0);
        EXPECT_NE(user.LastMessageBoxText().Find(L"Reading of data failed"), -1);
        EXPECT_STREQ(OleStoredScale(path).GetString(), L"1/2");
        // Had 1/5 been taken, this would be 2.0.
        EXPECT_DOUBLE_EQ(view->m_dScale10, 5.0);
    }
    // The dialogs object is destroyed before the harness, which was declared first, so the host
    // must be gone before the harness closes its windows.
    SetViewDialogHost(nullptr);
}

TEST_F(ViewOle, OpenTheFormatFileNeedsPermissionAndOpensTheEmbeddedFormatByPage)
{
    auto* format = MakeEmptyPage(1);
    format->m_strPath = L"/forms/A4.FMW";
    view->m_pFormat = format;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_OPEN_FORMAT_FILE), 1);
    dialogs.permission = FALSE;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_OPEN_FORMAT_FILE), 0);
    dialogs.permission = TRUE;
    // Permission is given back first, so the hidden format is the only thing that can disable the
    // command. The command itself refuses as well, not just its menu entry.
    page->m_PageInfo.m_bFormatHidden = 1;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_OPEN_FORMAT_FILE), 0);
    EXPECT_EQ(view->OpenFormatFile(), 0);
    page->m_PageInfo.m_bFormatHidden = 0;
    ASSERT_EQ(view->OpenFormatFile(), 1);
    EXPECT_STREQ(dialogs.openedPath.GetString(), L"/forms/A4.FMW");
    EXPECT_EQ(dialogs.openedPage, 0);

    // A drawing that carries its formats opens the page's own as an
    // embedded format named after the drawing, the page and the data.
    doc->m_nVersion = 9;
    doc->SetPathName(L"/plans/Plant.PDW", FALSE);
    auto* own = MakeEmptyPage(1);
    doc->m_ExtraPageData.AddTail(own);
    // Without a format in the view, the page's own is looked up among those the document carries.
    // The test keeps its pointer to the first format and deletes it at the end.
    view->m_pFormat = nullptr;
    ASSERT_EQ(view->OpenFormatFile(), 1);
    CString expected;
    // Built from GetPathName, not the literal path, in case the document keeps the path in another
    // form. The last part is the low 32 bits of the data's address in hex, which tells apart
    // formats of the same page.
    expected.Format(L"%s-%d-%x", doc->GetPathName().GetString(), 1,
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(own)));
    EXPECT_STREQ(dialogs.openedTitle.GetString(), expected.GetString());
    EXPECT_EQ(view->m_pFormat, own);
    // Only the view's pointer is cleared: this format is in the document's list and is not the
    // test's to delete.
    view->m_pFormat = nullptr;
    delete format;
}

TEST_F(ViewOle, SaveAsTemplateWritesAOnePageTemplate)
{
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(500, 500);
    circle->m_dRadius = 100;
    doc->AddEntity(1, circle, TRUE, FALSE);
    page->m_PageInfo.m_strScale = L"1/3";
    EXPECT_EQ(OleUpdate(view, ID_VIEW_SAVE_AS_TEMPLATE), 1);
    const CString path = scratch.File("Base.TLW");
    ASSERT_EQ(view->SaveAsTemplate(path), 1);
    CObList entities;
    CDLL_Rawfile raw(&entities);
    CPageInfo info;
    UINT count = 0;
    ASSERT_EQ(raw.ReadTemplate(path, info, count), 1);
    // One entity, the circle, and the page's scale have to come back from the file; the template
    // is read through a separate reader and not through the view.
    EXPECT_EQ(count, 1u);
    EXPECT_STREQ(info.m_strScale.GetString(), L"1/3");
    // A CObList holds bare pointers, so the entities that the read created have to be deleted one
    // by one.
    while (!entities.IsEmpty())
        delete static_cast<CEntity*>(entities.RemoveHead());
    // Only drawings, and never while saving is suppressed.
    EXPECT_EQ(OleUpdate(view, ID_FILE_SAVE), 1);
    dialogs.suppressed = TRUE;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_SAVE_AS_TEMPLATE), 0);
    EXPECT_EQ(OleUpdate(view, ID_FILE_SAVE), 0);
    // Saving is allowed again before the kind changes, so the last check depends on the kind
    // alone.
    dialogs.suppressed = FALSE;
    doc->m_nDocKind = 3;
    EXPECT_EQ(OleUpdate(view, ID_VIEW_SAVE_AS_TEMPLATE), 0);
}

TEST(ViewTemplate, PageTakesATemplatesFormOrItsWholePage)
{
    ViewHarness h;
    KvScratchFolder folder;
    const CString path = OleMakeDrawingFile(folder);
    CLentraxDoc* doc = h.OpenFile(path);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CLentraxView*>(h.frame->GetActiveFrame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    // Taken before any template is applied, as the measure for entities that must survive the
    // form-only call.
    const INT_PTR before = view->m_pPage->m_pList->GetCount();

    // A template of one circle at the scale 1/4.
    const CString templ = folder.File("Circle.TLW");
    {
        CObList entities;
        auto* circle = new CCircle;
        circle->m_ptCenter = CDoublePoint(700, 700);
        circle->m_dRadius = 50;
        entities.AddTail(circle);
        CDLL_Rawfile raw(&entities);
        CPageInfo info;
        info.m_strScale = L"1/4";
        ASSERT_EQ(raw.WriteTemplate(templ, info), 1);
        // Writing the template does not take over the circle, and the list does not delete what it
        // holds, so the test frees it.
        delete circle;
    }

    // The form only: the record changes in memory and in the file, the
    // entities stay.
    ASSERT_EQ(view->ApplyTemplateToPage(templ, TRUE), 1);
    EXPECT_STREQ(view->m_pPage->m_PageInfo.m_strScale.GetString(), L"1/4");
    EXPECT_EQ(view->m_pPage->m_pList->GetCount(), before);
    EXPECT_STREQ(OleStoredScale(path).GetString(), L"1/4");
    // The new record is already in the file, so the page has nothing left to save.
    EXPECT_FALSE(view->m_pPage->IsModified());

    // The whole page: the file's page is the template's and the view shows it.
    ASSERT_EQ(view->ApplyTemplateToPage(templ, FALSE), 1);
    ASSERT_NE(view->m_pPage, nullptr);
    // The view has to show the very object the document now holds for page 1. That may be a new
    // one, which is why the page is read from the view each time and never kept in a variable.
    EXPECT_EQ(doc->GetPageData(1), view->m_pPage);
    ASSERT_EQ(view->m_pPage->m_pList->GetCount(), 1);
    // The template held nothing but a CCircle, so type 2 here shows that the entity came from it
    // and is not the line the page had before.
    EXPECT_EQ(static_cast<CEntity*>(view->m_pPage->m_pList->GetHead())->m_nType, 2);

    // A template that cannot be read changes nothing.
    CScriptedUser user;
    EXPECT_EQ(view->ApplyTemplateToPage(folder.File("None.TLW"), TRUE), 0);
    EXPECT_NE(user.LastMessageBoxText().Find(L"Reading of template failed"), -1);
    // The page is still the one from the last successful call: one circle in memory and 1/4 in the
    // file.
    EXPECT_EQ(view->m_pPage->m_pList->GetCount(), 1);
    EXPECT_STREQ(OleStoredScale(path).GetString(), L"1/4");
}
