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

namespace {

// The page records as the program collects them at open.
void CollectRecords(KvOpenDrawing& d, int count)
{
    if (!d.doc.m_RefManagers.IsEmpty())
        return;
    for (short page = 1; page <= count; ++page) {
        auto* entry = new CRefManager;
        entry->m_nPage = static_cast<WORD>(page);
        CDLL_Rawfile raw;
        ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, page, entry->m_PageInfo), 1);
        d.doc.m_RefManagers.AddTail(entry);
    }
}

CPageInfo RecordWith(const wchar_t* name, const wchar_t* device, const wchar_t* basic)
{
    CPageInfo info = KvPageRecord(name, 1, device);
    info.m_strBasicDrawingNo = basic;
    return info;
}

}  // namespace

// The device-code and basic-number members: the combo offers the pages'
// distinct values, the question names the value (or the deletion) and the
// contact switch, No writes nothing, Yes writes the selected pages only.
TEST(BatchTypedPageField, ExecuteAsksAndWritesTheSelectedPagesOnly)
{
    enum Member { kDevice, kBasic };
    const struct {
        Member member;
        const wchar_t* value;
        bool outer;
        int answer;
        const wchar_t* question;
        std::vector<CString> written;  // the field of pages 1..3 afterwards
    } cases[] = {
        {kDevice, L"M7", true, IDYES,
         L"The device code of a specified page will be changed into 'M7'. Is it all right?\n\n"
         L"* External contacts in other devices are also changed.",
         {L"M1 ", L"M7", L"M1"}},
        {kDevice, L"", false, IDYES,
         L"The device code of a specified page will be deleted. Is it all right?\n\n"
         L"* External contacts in other devices are not processed.",
         {L"M1 ", L"", L"M1"}},
        {kDevice, L"M7", true, IDNO, nullptr, {L"M1 ", L"", L"M1"}},
        {kBasic, L"B-9", false, IDYES,
         L"The basic drawing number of the specified page will be changed into 'B-9'. Is it all right?",
         {L"B-1", L"B-9", L""}},
        {kBasic, L"", false, IDYES, L"The basic drawing number of the specified page will be deleted. Is it all right?",
         {L"B-1", L"", L""}},
    };
    for (const auto& c : cases) {
        KvOpenDrawing d({{RecordWith(L"one", L"M1 ", L"B-1"), {}},
                         {RecordWith(L"two", L"", L"B-2 "), {}},
                         {RecordWith(L"three", L"M1", L""), {}}});
        ASSERT_TRUE(d.Open());
        CollectRecords(d, 3);
        CScriptedUser user;
        std::vector<CString> offered;
        CString question;
        const UINT idd = c.member == kDevice ? static_cast<UINT>(CCollectiveChangeDevice::IDD)
                                             : static_cast<UINT>(CCollectiveChangeBaseName::IDD);
        const int combo =
            c.member == kDevice ? CCollectiveChangeDevice::IDC_DEVICE_CODE : CCollectiveChangeBaseName::IDC_BASIC_NUMBER;
        user.OnDialog(idd, [&](CDialogDriver& dd) {
            auto* dialog = static_cast<CCollectiveChangePageDlg*>(dd.Dialog());
            offered = dd.Items(combo);
            for (int row = 0; row < dialog->m_PageList.GetItemCount(); ++row)
                if (dialog->m_PageList.GetItemText(row, 0) == L"2")
                    dialog->m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            if (c.member == kDevice) {
                EXPECT_EQ(dd.CheckState(CCollectiveChangeDevice::IDC_OUTER_CONTACTS), BST_CHECKED);
                dd.Check(CCollectiveChangeDevice::IDC_OUTER_CONTACTS, c.outer ? BST_CHECKED : BST_UNCHECKED);
            }
            EXPECT_TRUE(dd.SetText(combo, c.value));
            user.QueueMessageBoxAnswer(c.answer);
            dd.Click(CCollectiveChangePageDlg::IDC_EXECUTE);
            question = user.LastMessageBoxText();
            dd.Click(IDOK);
        });
        if (c.member == kDevice) {
            CCollectiveChangeDevice dialog(&d.doc.m_RefManagers, &d.doc);
            dialog.DoModal();
        } else {
            CCollectiveChangeBaseName dialog(&d.doc.m_RefManagers, &d.doc);
            dialog.DoModal();
        }
        const CString label = CString(c.value) + (c.answer == IDYES ? L" yes" : L" no");
        const std::vector<CString> values =
            c.member == kDevice ? std::vector<CString>{L"M1"} : std::vector<CString>{L"B-1", L"B-2"};
        EXPECT_EQ(offered, values) << CStringA(label).GetString();
        if (c.question != nullptr) {
            EXPECT_EQ(question, c.question) << CStringA(label).GetString();
        }
        for (int page : {1, 2, 3}) {
            CDLL_Rawfile raw;
            CPageInfo info;
            ASSERT_EQ(raw.GetPageInfo(d.doc.m_File, static_cast<short>(page), info), 1);
            const CString field = c.member == kDevice ? info.m_strDeviceCode : info.m_strBasicDrawingNo;
            EXPECT_EQ(field, c.written[page - 1]) << CStringA(label).GetString() << " page " << page;
        }
        d.doc.OnCloseDocument();
    }
}
