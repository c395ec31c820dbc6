// The batch alterations of page records without the program: the format
// combo takes the format list only when the collector does not hold it,
// shows paper, file and format name, and leaves out names an old-family
// drawing cannot hold; the symbol combo lists the libraries of the
// drawing's family.

#include "exchange/CollectiveChangePageRecords.h"

#include "document/tests/ResourceScope.h"
#include "document/RefManager.h"
#include "files/tests/DrawingFixture.h"
#include "platform/core/ObList.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace {

class ListedFormats : public CFormatListSource {
public:
    bool CopyFormatList(std::vector<KvFormatListEntry>& entries) override
    {
        entries.clear();
        if (busy)
            return false;
        entries = {{1, L"A4H", L"landscape", L""}, {2, L"A3V_WITH_LONG_NAME", L"portrait", L""}};
        return true;
    }
    bool IsActiveDocOldFormat() override { return oldFamily; }
    bool busy = false;
    bool oldFamily = false;
};

}  // namespace

TEST(BatchFormatFile, TheComboFollowsTheListsBusyFlagAndTheDrawingsFamily)
{
    ResourceScope resources;
    ListedFormats source;
    KvSetFormatListSource(&source);
    const struct {
        bool busy;
        bool oldFamily;
        std::vector<CString> items;
    } cases[] = {
        {true, false, {}},
        {false, false, {L"A3 Vertical A3V_WITH_LONG_NAME - portrait", L"A4 Horizontal A4H - landscape"}},
        {false, true, {L"A4 Horizontal A4H - landscape"}},
    };
    for (const auto& c : cases) {
        source.busy = c.busy;
        source.oldFamily = c.oldFamily;
        CObList pages;
        CScriptedUser user;
        std::vector<CString> items;
        user.OnDialog(CCollectiveChangeFormatDlg::IDD, [&](CDialogDriver& d) {
            items = d.Items(CCollectiveChangeFormatDlg::IDC_FORMAT);
            // No pages: Execute refuses before anything else.
            user.QueueMessageBoxAnswer(IDOK);
            d.Click(CCollectiveChangeFormatDlg::IDC_EXECUTE);
            EXPECT_EQ(user.LastMessageBoxText(), L"Select one or more pages.");
            d.Click(IDOK);
        });
        CCollectiveChangeFormatDlg dialog(&pages, nullptr);
        dialog.DoModal();
        EXPECT_EQ(items, c.items) << c.busy << c.oldFamily;
    }
    KvSetFormatListSource(nullptr);
}

// The libraries listed are those of the extension the program resolves page
// libraries with, not one fixed extension.
TEST(BatchSymbolFile, LibrariesOfTheDrawingsFamilyAreListed)
{
    KvScratchFolder dir;
    for (const char* name : {"MOTORS.STW", "A_VERY_LONG_LIBRARY.STW", "OLD.SMW", "NEW.STL"})
        std::ofstream(dir.Native(name)) << "x";
    const CString folder(dir.path.c_str());
    const struct {
        const wchar_t* ext;
        bool oldFamily;
        std::vector<CString> titles;
    } cases[] = {
        {L"STW", false, {L"A_VERY_LONG_LIBRARY", L"MOTORS"}},
        {L"STW", true, {L"MOTORS"}},
        {L"SMW", false, {L"OLD"}},
        {L"STL", false, {L"NEW"}},
        {L"", false, {}},
    };
    for (const auto& c : cases) {
        CString sample = folder + L"\\_";
        if (*c.ext != 0)
            sample += CString(L".") + c.ext;
        std::vector<CString> titles = KvSymbolLibraryTitles(sample, c.oldFamily);
        std::sort(titles.begin(), titles.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
        EXPECT_EQ(titles, c.titles) << CStringA(c.ext).GetString() << c.oldFamily;
    }
}

// Execute writes the typed library into the selected pages' records only,
// and the list shows the records as written.
TEST(BatchSymbolFile, ExecuteWritesTheSelectedPagesOnly)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {}}, {KvPageRecord(L"two"), {}}, {KvPageRecord(L"three"), {}}});
    ASSERT_TRUE(d.Open());
    // The page records as the program collects them at open.
    if (d.doc.m_RefManagers.IsEmpty()) {
        for (short page = 1; page <= 3; ++page) {
            auto* entry = new CRefManager;
            entry->m_nPage = static_cast<WORD>(page);
            CDLL_Rawfile raw;
            ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, page, entry->m_PageInfo), 1);
            d.doc.m_RefManagers.AddTail(entry);
        }
    }
    CScriptedUser user;
    std::vector<CString> shown;
    CString box;
    user.OnDialog(CCollectiveChangeSymbolDlg::IDD, [&](CDialogDriver& dd) {
        auto* dialog = static_cast<CCollectiveChangeSymbolDlg*>(dd.Dialog());
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            if (dialog->m_PageList.GetItemText(row, 0) == L"2")
                dialog->m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        user.QueueMessageBoxAnswer(IDOK);
        dd.Click(CCollectiveChangeSymbolDlg::IDC_EXECUTE);
        box = user.LastMessageBoxText();
        EXPECT_TRUE(dd.SetText(CCollectiveChangeSymbolDlg::IDC_SYMBOL, L"MYLIB"));
        dd.Click(CCollectiveChangeSymbolDlg::IDC_EXECUTE);
        EXPECT_EQ(user.MessageBoxes().size(), 1u) << CStringA(user.LastMessageBoxText()).GetString();
        for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
            shown.push_back(dialog->m_PageList.GetItemText(row, 2));
        dd.Click(IDOK);
    });
    CCollectiveChangeSymbolDlg dialog(&d.doc.m_RefManagers, &d.doc);
    dialog.DoModal();
    EXPECT_EQ(box, L"Specify a symbol.");
    EXPECT_EQ(shown, (std::vector<CString>{L"", L"MYLIB", L""}));
    for (int page : {1, 2, 3}) {
        CDLL_Rawfile raw;
        CPageInfo info;
        ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, static_cast<short>(page), info), 1);
        EXPECT_EQ(info.m_strSymbolLibrary == L"MYLIB", page == 2) << page;
    }
    d.doc.OnCloseDocument();
}
