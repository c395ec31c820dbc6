// The symbol bar's parts filter in the started program: the classifications
// of the parts-class folder fill the bar's class and spec combos and the
// frame's hidden parts-name combo; listing every class ("----- All") shows
// the "Loading parts data ..." progress, a class of its own does not, and
// neither touches the frame's combo.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/MouseInput.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolBar.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace road_symbol_bar_parts {

std::string Field(const std::string& text, size_t width)
{
    std::string out = text;
    out.resize(width, '\0');
    return out;
}

// KUBUN.IDX and one KBN parts file per class in the program's Class folder.
void WriteParts(const KvScratchFolder& home)
{
    std::filesystem::create_directories(home.Native("Class"));
    std::ofstream index(home.Native("Class/KUBUN.IDX"), std::ios::binary);
    index << std::string(5, '\0') << Field("R1", 21) << Field("Relays", 33) << Field("T1", 21) << Field("", 33);
    auto part = [](const std::string& name, const char* circuit, const char* drafting) {
        std::string record(342, '\0');
        record.replace(93, name.size(), name);
        record.replace(292, 6, Field(circuit, 6));
        record.replace(298, 6, Field(drafting, 6));
        return record;
    };
    std::ofstream(home.Native("Class/R1.KBN"), std::ios::binary) << part("RelayA", "1", "0") << part("Plain", "0", "0");
    std::ofstream(home.Native("Class/T1.KBN"), std::ios::binary) << part("TimerB", "0", "2");
}

std::vector<CString> ComboTexts(CComboBox& combo)
{
    std::vector<CString> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}

class AppRoadSymbolBarParts : public KvRoadProgramTest {};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbolBarParts);

TEST_P(AppRoadSymbolBarParts, ClassesFillTheSpecCombosAndTheFramesPartsCombo)
{
    WriteParts(home);
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    auto& classes = *static_cast<CComboBox*>(bar.GetDlgItem(CSymbolBar::IDC_PARTS_CLASS));
    auto& specs = *static_cast<CComboBox*>(bar.GetDlgItem(CSymbolBar::IDC_PARTS_SPEC));
    CString all;
    all.LoadString(25089);

    // At start the bar lists every class (a class without a name by its
    // code) and the parts that have a symbol; the frame's combo gets every
    // part, with or without symbols, through the bar's progress.
    EXPECT_EQ(ComboTexts(classes), (std::vector<CString>{all, L"Relays", L"T1"}));
    EXPECT_EQ(ComboTexts(specs), (std::vector<CString>{all, L"RelayA", L"TimerB"}));
    std::vector<CString> frameParts = ComboTexts(frame->PartsNameCombo());
    std::sort(frameParts.begin(), frameParts.end());
    EXPECT_EQ(frameParts, (std::vector<CString>{L"Plain", L"RelayA", L"TimerB"}));
    EXPECT_EQ(bar.m_nPartsProgressSteps, 3);

    // A class of its own: its parts only, no progress, the frame's combo
    // left as it is.
    frame->PartsNameCombo().AddString(L"kept");
    const int frameCount = frame->PartsNameCombo().GetCount();
    auto chooseClass = [&](int index) {
        bar.m_nPartsProgressSteps = -1;
        classes.SetCurSel(index);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_PARTS_CLASS, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(classes.GetSafeHwnd()));
        CScriptedUser::Pump();
    };
    chooseClass(1);
    EXPECT_EQ(ComboTexts(specs), (std::vector<CString>{all, L"RelayA"}));
    EXPECT_EQ(bar.m_nPartsProgressSteps, -1);
    EXPECT_EQ(frame->PartsNameCombo().GetCount(), frameCount);

    // Back to every class: listed under the progress over all three parts.
    chooseClass(0);
    EXPECT_EQ(ComboTexts(specs), (std::vector<CString>{all, L"RelayA", L"TimerB"}));
    EXPECT_EQ(bar.m_nPartsProgressSteps, 3);
    EXPECT_EQ(frame->PartsNameCombo().GetCount(), frameCount);

    // With the parts combo switched off in the settings, the bar's refill
    // leaves the frame's combo empty.
    TheProgramSettings().config.speccombo = 0;
    bar.RefreshClassCombo();
    EXPECT_EQ(frame->PartsNameCombo().GetCount(), 0);
    EXPECT_EQ(ComboTexts(specs), (std::vector<CString>{all, L"RelayA", L"TimerB"}));
    TheProgramSettings().config.speccombo = 1;

    // In parts mode the type list opens as far as its dropped height of 196
    // pixels reaches, and the docked bar's cells start 3 above the bottom of
    // the last row of controls.
    if (bar.GetFilterType() != 2) {
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_FILTER_SWITCH, BN_CLICKED), 0);
        CScriptedUser::Pump();
    }
    ASSERT_EQ(bar.GetFilterType(), 2);
    ASSERT_FALSE(bar.IsFloating());
    CWnd* type = bar.GetDlgItem(CSymbolBar::IDC_PARTS_TYPE);
    ASSERT_TRUE(type->IsWindowVisible());
    CRect typeRect, specRect, setRect, cellRect;
    type->GetWindowRect(&typeRect);
    bar.GetDlgItem(CSymbolBar::IDC_PARTS_SPEC)->GetWindowRect(&specRect);
    bar.GetDlgItem(CSymbolBar::IDC_SET)->GetWindowRect(&setRect);
    ASSERT_GT(bar.GetVisibleCount(), 0);
    bar.GetCell(0)->GetWindowRect(&cellRect);
    EXPECT_EQ(cellRect.top, specRect.top + setRect.Height() - 3);
    const int kept = static_cast<int>(type->SendMessage(CB_GETCOUNT));
    for (int i = 0; i < 40; ++i)
        type->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"type"));
    type->SendMessage(CB_SHOWDROPDOWN, TRUE);
    RECT list{}, row{};
    for (const DWORD start = GetTickCount();
         !KvComboDropListRect(type->GetSafeHwnd(), &list) && GetTickCount() - start < 5000;)
        CScriptedUser::Pump();
    ASSERT_TRUE(KvComboDropListRect(type->GetSafeHwnd(), &list));
    ASSERT_TRUE(KvComboDropItemRect(type->GetSafeHwnd(), 0, &row));
    const int rowHeight = row.bottom - row.top;
    EXPECT_LE(list.bottom - list.top + typeRect.Height(), 196);
    EXPECT_GT(list.bottom - list.top + typeRect.Height(), 196 - rowHeight - 4) << rowHeight;
    type->SendMessage(CB_SHOWDROPDOWN, FALSE);
    CScriptedUser::Pump();
    while (static_cast<int>(type->SendMessage(CB_GETCOUNT)) > kept)
        type->SendMessage(CB_DELETESTRING, static_cast<WPARAM>(kept));
}

}  // namespace road_symbol_bar_parts
