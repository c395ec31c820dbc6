// File > Close of a drawing with a change, through the started program: it
// asks as the window's close box does. Cancel keeps the drawing open with
// its change, No closes it and leaves the file and its cross-reference side
// file as they were saved (the next open does not see the dropped device),
// Yes writes the change and the side file lists it. File > Exit's No leaves
// no trace either.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadSymbolPlacing.h"
#include "common/SystemHelpers.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymAttEditDialog.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT kFileCloseRoadOpen = 57601;
constexpr UINT kFileCloseRoadClose = 57602;
constexpr UINT kFileCloseRoadMark = 33583;
constexpr UINT kFileCloseRoadExit = 57665;
constexpr UINT IDS_FILE_CLOSE_ROAD_QUESTION = 24016;
constexpr UINT IDS_FILE_CLOSE_ROAD_EXIT_QUESTION = 29709;

// Whether the file holds the text as the side file stores names (UTF-16).
bool HoldsName(const std::string& bytes, const wchar_t* name)
{
    std::string units;
    for (const wchar_t* c = name; *c != 0; ++c) {
        units += static_cast<char>(*c & 0xFF);
        units += static_cast<char>((*c >> 8) & 0xFF);
    }
    return bytes.find(units) != std::string::npos;
}

// The device names of page 1's symbols as the file holds them.
std::vector<CString> DeviceNamesInFile(const CString& path)
{
    std::vector<CString> names;
    CEntityList list;
    CDLL_Rawfile reader(&list);
    UINT count = 0;
    CPageInfo info;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return names;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, nullptr, 1, count, &info), 1);
    file.Close();
    while (!list.IsEmpty()) {
        auto* e = static_cast<CEntity*>(list.RemoveHead());
        CString name;
        if (auto* s = dynamic_cast<CSymbol*>(e); s != nullptr && s->HaveAttribute(L"*DN", name))
            names.push_back(name);
        delete e;
    }
    return names;
}

class AppRoadFileClose : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvRoadMarkChoice marks;
    CScriptedUser user;

    // Library symbol 1 placed on the active page as the user places it:
    // Design Change Mark, a click, the device name typed into the attribute
    // dialog, the right button to end the command.
    void PlaceSymbol(const wchar_t* name)
    {
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        user.OnDialog(CSymAttEditDialog::IDD, [name](CDialogDriver& d) {
            d.SetText(IDC_ATTRIBUTE_HISTORY_COMBO, name);
            d.Click(IDOK);
        });
        Frame()->SendMessage(WM_COMMAND, kFileCloseRoadMark);
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        CScriptedMouse mouse(view);
        const CPoint at = view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1400)));
        mouse.Move(at);
        mouse.Click(at);
        CScriptedUser::Pump();
        mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
        CScriptedUser::Pump();
    }

    // Whether the open drawing's cross references know the device.
    static bool Refers(CLentraxDoc* doc, const wchar_t* name)
    {
        CObject* value = nullptr;
        return doc->m_pRefNameMap != nullptr && doc->m_pRefNameMap->Lookup(name, value);
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFileClose);

TEST_P(AppRoadFileClose, FileCloseAsksAboutAChangedPageAndNoLeavesNoTrace)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files =
        KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "close.pdn", home.File("Symbol"), home.File("Format"));
    const CString& path = files.drawing;
    const std::string native(CStringA(path).GetString());
    const std::string ref(CStringA(ReplaceExtWithRef(path)).GetString());
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    const std::string saved = KvReadTestBytes(native);
    CString question;
    AfxFormatString2(question, IDS_FILE_CLOSE_ROAD_QUESTION, path, L"1");

    struct Case {
        int answer;
        bool place;   // a new change first (the drawing was closed before)
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {IDCANCEL, true, false, false},
        {IDNO, false, true, false},
        {IDYES, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const bool reopen = frame->FindOpenDocument(path) == nullptr;
        if (reopen) {
            user.QueueFileDialogAnswer(path);
            ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kFileCloseRoadOpen));
            CScriptedUser::Pump();
        }
        auto* doc = dynamic_cast<CLentraxDoc*>(frame->FindOpenDocument(path));
        ASSERT_NE(doc, nullptr);
        // The open takes the side file the close wrote: a dropped device
        // must not come back through it.
        if (reopen) {
            EXPECT_FALSE(Refers(doc, L"KM9"));
        }
        if (c.place) {
            PlaceSymbol(L"KM9");
            ASSERT_TRUE(doc->GetPageData(1)->IsModified());
            ASSERT_TRUE(Refers(doc, L"KM9"));
        }

        user.ClearMessageBoxes();
        user.QueueMessageBoxAnswer(c.answer);
        ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kFileCloseRoadClose));
        CScriptedUser::Pump();
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), question);
        EXPECT_EQ(frame->FindOpenDocument(path) == nullptr, c.closes);
        const std::vector<CString> names = DeviceNamesInFile(path);
        EXPECT_EQ(std::count(names.begin(), names.end(), CString(L"KM9")), c.written ? 1 : 0);
        if (!c.written) {
            EXPECT_EQ(KvReadTestBytes(native), saved);
        }
        if (!c.closes) {
            EXPECT_TRUE(doc->GetPageData(1)->IsModified());
            EXPECT_TRUE(Refers(doc, L"KM9"));
            continue;
        }
        // The side file lists the drawing's devices as the file holds them.
        const std::string side = KvReadTestBytes(ref);
        EXPECT_TRUE(HoldsName(side, KvRoadPlaces::kDeviceName));
        EXPECT_EQ(HoldsName(side, L"KM9"), c.written);
    }

    user.QueueFileDialogAnswer(path);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kFileCloseRoadOpen));
    CScriptedUser::Pump();
    PlaceSymbol(L"KM8");
    user.ClearMessageBoxes();
    user.QueueMessageBoxAnswer(IDNO);
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kFileCloseRoadExit));
    CScriptedUser::Pump();
    ASSERT_EQ(program->m_pMainWnd, nullptr);
    program->ExitInstance();
    program.reset();
    AfxFormatString2(question, IDS_FILE_CLOSE_ROAD_EXIT_QUESTION, path, L"1");
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), question);
    const std::vector<CString> names = DeviceNamesInFile(path);
    EXPECT_EQ(std::count(names.begin(), names.end(), CString(L"KM8")), 0);
    const std::string side = KvReadTestBytes(ref);
    EXPECT_TRUE(HoldsName(side, L"KM9"));
    EXPECT_FALSE(HoldsName(side, L"KM8"));
}
