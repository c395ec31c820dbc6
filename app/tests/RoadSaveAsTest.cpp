// File > Save As in the started program: a drawing moves to a copy of its
// file that holds its unsaved pages, and its window, pages and project-bar
// entry follow; a name the project bar already lists is refused before
// anything is written; a format is written whole under its new name.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "files/ClipFileSave.h"
#include "files/tests/DrawingFixture.h"
#include "document/ClipSaveDialog.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymbolCache.h"
#include "view/LentraxView.h"
#include "view/ViewState.h"

#include <string>

namespace {

constexpr UINT kSaveAsCommand = 57604;
constexpr UINT kSaveAsAlreadyOpen = 24561;
constexpr UINT kNewFormatFile = 33142;
constexpr UINT kNewFormatDialog = 312;

class AppRoadSaveAs : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    CProjectBar& Bar() { return Frame()->Bars()->m_wndProjectBar; }

    CString CaptionOf(CLentraxView* view)
    {
        CScriptedUser::Pump();
        CString text;
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->GetWindowText(text);
        return text;
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSaveAs);

TEST_P(AppRoadSaveAs, ADrawingMovesToItsCopyWithItsUnsavedPage)
{
    const CString path = dir.File("plant.PDW");
    KvWriteTestDrawing(path, {{KvPageRecord(L"first", 1), {}}, {KvPageRecord(L"second", 1), {}}});
    const std::string before = KvReadBytes(path);
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    if (Bar().FindProjectEntry(path) == nullptr) {
        ASSERT_TRUE(Bar().AddToProjectBar(path, FALSE));
    }

    // The page shown is changed and not saved.
    CDataContainer* page = view->m_pPage;
    ASSERT_NE(page, nullptr);
    page->m_PageInfo.m_strPageName = L"edited";
    page->SetModified(TRUE);

    // A name the project bar lists already is refused; nothing is written.
    const CString listed = dir.File("listed.PDW");
    KvWriteTestDrawing(listed, {{KvPageRecord(L"other", 1), {}}});
    ASSERT_TRUE(Bar().AddToProjectBar(listed, FALSE));
    const std::string listedBytes = KvReadBytes(listed);
    user.QueueFileDialogAnswer(listed);
    user.QueueMessageBoxAnswer(IDYES);  // the dialog's overwrite question
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kSaveAsCommand));
    CScriptedUser::Pump();
    CString refused;
    refused.LoadString(kSaveAsAlreadyOpen);
    EXPECT_EQ(user.LastMessageBoxText(), refused);
    EXPECT_EQ(KvReadBytes(listed), listedBytes);
    EXPECT_EQ(doc->GetPathName(), path);

    // A new name: the copy holds the edit, the old file stays as it was.
    const CString copy = dir.File("copy.PDW");
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(copy);
    user.QueueMessageBoxAnswer(IDYES);  // the dialog's create question
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kSaveAsCommand));
    CScriptedUser::Pump();
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(doc->GetPathName(), copy);
    EXPECT_EQ(KvReadFilePage(copy, 1, [](CEntity*) {}).m_strPageName, L"edited");
    EXPECT_EQ(KvReadFilePage(copy, 2, [](CEntity*) {}).m_strPageName, L"second");
    EXPECT_EQ(KvReadBytes(path), before);
    EXPECT_FALSE(page->IsModified());
    // The page in memory, the window and the project bar follow the copy.
    EXPECT_EQ(page->m_strPath, copy);
    EXPECT_EQ(CaptionOf(view).Left(8), L"copy.PDW");
    // The record of the page shown last names the copy: the window's next
    // activation is the same page again.
    EXPECT_EQ(TheViewState().lastActivatedPath.CompareNoCase(copy), 0) << TheViewState().lastActivatedPath.GetString();
    EXPECT_NE(Bar().FindProjectEntry(copy), nullptr);
    EXPECT_EQ(Bar().FindProjectEntry(path), nullptr);
    EXPECT_NE(Bar().FindDrawingItem(Bar().GetRootTreeItem(), copy), nullptr);

    // The next save goes into the copy.
    page->m_PageInfo.m_strPageName = L"again";
    page->SetModified(TRUE);
    ASSERT_TRUE(doc->SaveModifiedPages() == 0);
    EXPECT_EQ(KvReadFilePage(copy, 1, [](CEntity*) {}).m_strPageName, L"again");
    EXPECT_EQ(KvReadBytes(path), before);
}

TEST_P(AppRoadSaveAs, AFormatIsWrittenWholeUnderItsNewName)
{
    ASSERT_TRUE(StartProgram());
    const HWND frame = Frame()->GetSafeHwnd();
    // File > New Format File... makes a format and opens it.
    user.OnDialog(kNewFormatDialog, [&](CDialogDriver& d) {
        d.SetText(1118, CString(dir.File("")).TrimRight(L'/'));
        d.SetText(1119, L"FIRST");
        d.SetText(1020, L"Title block");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kNewFormatFile));
    CScriptedUser::Pump();
    const CString first = dir.File("FIRST.FTL");
    ASSERT_TRUE(PathFileExists(first));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_nDocKind, 3);

    const CString second = dir.File("SECOND.FTL");
    user.ClearMessageBoxes();
    user.QueueFileDialogAnswer(second);
    user.QueueMessageBoxAnswer(IDYES);  // the dialog's create question
    ASSERT_TRUE(KvScriptedMenuChoose(frame, kSaveAsCommand));
    CScriptedUser::Pump();
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(doc->GetPathName(), second);
    ASSERT_TRUE(PathFileExists(second));
    EXPECT_TRUE(program->SymbolCache().LoadFormat(second));
    ASSERT_NE(doc->GetPageData(0), nullptr);
    EXPECT_EQ(doc->GetPageData(0)->m_strPath, second);
    EXPECT_EQ(CaptionOf(view).Left(10), L"SECOND.FTL");
    EXPECT_EQ(TheViewState().lastActivatedPath.CompareNoCase(second), 0) << TheViewState().lastActivatedPath.GetString();
    EXPECT_TRUE(PathFileExists(first));
}

// Save As Clip File keeps the drawing's own family in the clip tag: a "#V70"
// drawing becomes a "#C70" clip file whose pages still read in its layout.
TEST_P(AppRoadSaveAs, AClipFileKeepsTheFamilyOfItsDrawing)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "family.pdw");
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    bool asked = false;
    user.OnDialog(IDD_CLIP_SAVE, [&](CDialogDriver& d) {
        asked = true;
        d.Click(IDOK);
    });
    user.QueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), 33161));
    CScriptedUser::Pump();
    EXPECT_TRUE(asked);
    CString created;
    created.LoadString(IDS_CLIP_CREATED);
    EXPECT_EQ(user.LastMessageBoxText(), created);
    const CString clip = dir.File("family.CLP");
    CDLL_Rawfile reader;
    ASSERT_NE(reader.ZumenHeaderRead(clip), 0);
    CString tag;
    for (int i = 0; i < 4; ++i)
        tag += static_cast<wchar_t>(reader.m_ZbnHeader.tag[i]);
    EXPECT_EQ(tag, L"#C70");
    EXPECT_NE(reader.m_ZbnHeader.clipAreaOffset, 0);
    bool marker = false;
    for (const CDoublePoint& end : KvRoadSegmentEndsInFile(clip, 2))
        marker = marker || (end.x == 900 && end.y == 600);
    EXPECT_TRUE(marker);
}
