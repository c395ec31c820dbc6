// The reference windows: what the search window's combos list, and how its
// selections and typed texts fill the list of places.

#include "circuit/CrossReferenceModel.h"
#include "circuit/ReferenceWindows.h"
#include "circuit/tests/CircuitFixture.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/DialogDriver.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two pages with device code "A": coil K1 on both, a contact of K1, an I/O
// pair of one key on both pages, and a coil whose comments fill the other
// combos.
struct SearchDrawing {
    ResourceScope resources;
    CLentraxDoc doc;
    CWnd parent;
    SearchDrawing()
    {
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        CollectPageOne();
        CircuitList page2({CircuitSymbol(10, 10, {{L"*CS", L"K1"}}),
                           CircuitSymbol(90, 10, {{L"*ID", L"SIG"}, {L"*IG", L"G"}}),
                           CircuitSymbol(10, 50, {{L"*CS", L"M2"}, {L"*fw", L"X10"}, {L"*GC", L"Fan"}})});
        CCrossReferenceModel(doc).CollectPageReferences(&page2.list, 2, CircuitPage(1, 0, L"A"), FALSE);
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_OVERLAPPEDWINDOW, 0, 0, 800, 500,
                                    nullptr, nullptr));
    }
    ~SearchDrawing()
    {
        if (parent.GetSafeHwnd() != nullptr)
            parent.DestroyWindow();
    }
    // Page 1 as an edit collects it again: its entries are made anew.
    void CollectPageOne()
    {
        CircuitList page1({CircuitSymbol(10, 10, {{L"*CS", L"K1"}, {L"*GC", L"Pump"}, {L"*GS", L"left"}}),
                           CircuitSymbol(50, 10, {{L"*AS", L"K1"}}),
                           CircuitSymbol(90, 10, {{L"*IS", L"SIG"}, {L"*IG", L"G"}})});
        CCrossReferenceModel(doc).CollectPageReferences(&page1.list, 1, CircuitPage(1, 0, L"A"), FALSE);
    }
    std::unique_ptr<CReflistSearchDialog> Search(const wchar_t* name)
    {
        auto dialog = std::make_unique<CReflistSearchDialog>(doc, name);
        EXPECT_TRUE(dialog->Create(&parent));
        return dialog;
    }
};

std::vector<std::wstring> Texts(const std::vector<KvReferenceSearchItem>& items)
{
    std::vector<std::wstring> out;
    for (const auto& item : items)
        out.emplace_back(item.text.GetString());
    return out;
}

std::vector<std::wstring> Lines(const CListBox& list)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        out.emplace_back(text.GetString());
    }
    return out;
}

CString Selected(const CComboBox& combo)
{
    CString text;
    if (combo.GetCurSel() >= 0)
        combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

} // namespace

TEST(ReferenceWindows, CoilsRepeatAndIoReferencesAppearOnce)
{
    SearchDrawing d;
    const KvReferenceSearchLists lists = KvCollectReferenceSearchLists(d.doc);
    // The contact is no search item; each coil is, behind its page's code,
    // in page order (page 2 top row first).
    EXPECT_EQ(Texts(lists.names), (std::vector<std::wstring>{L"AK1", L"SIG.G", L"AM2", L"AK1"}));
    EXPECT_EQ(Texts(lists.addresses), std::vector<std::wstring>{L"X10"});
    EXPECT_EQ(Texts(lists.comments), (std::vector<std::wstring>{L"Pump", L"Fan"}));
    EXPECT_EQ(Texts(lists.subComments), std::vector<std::wstring>{L"left"});
    EXPECT_EQ(lists.pagePrefixes, (std::vector<CString>{L"A", L"A"}));
}

TEST(ReferenceWindows, TypingANameInAnyCaseSelectsItAndListsItsPlaces)
{
    SearchDrawing d;
    auto search = d.Search(L"am2");
    EXPECT_EQ(Selected(search->m_Name), L"AM2");
    EXPECT_EQ(Selected(search->m_Address), L"X10");
    EXPECT_EQ(Selected(search->m_Comment), L"Fan");
    EXPECT_EQ(search->m_List.GetCount(), 1);

    // Picking a comment selects its device.
    search->SelectOther(search->m_Comment, 0);
    EXPECT_EQ(Selected(search->m_Name), L"AK1");
    EXPECT_EQ(Selected(search->m_SubComment), L"left");
    EXPECT_EQ(search->m_List.GetCount(), 3);   // the coils of both pages and the contact

    // An I/O reference lists both ends of its key.
    search->m_Name.SetWindowText(L"sig.g");
    search->OnEditChanged(search->m_Name);
    EXPECT_EQ(Selected(search->m_Name), L"SIG.G");
    EXPECT_EQ(search->m_List.GetCount(), 2);
    EXPECT_EQ(Selected(search->m_Comment), L"");

    // A text that matches nothing empties the list and the other selections.
    search->m_Comment.SetWindowText(L"nothing");
    search->OnEditChanged(search->m_Comment);
    EXPECT_EQ(search->m_List.GetCount(), 0);
    EXPECT_EQ(search->m_Name.GetCurSel(), -1);
    search->DestroyWindow();
}

TEST(ReferenceWindows, AnEmptyNameLeavesEverythingEmpty)
{
    SearchDrawing d;
    auto search = d.Search(L"");
    EXPECT_EQ(search->m_Name.GetCount(), 4);
    EXPECT_EQ(search->m_Name.GetCurSel(), -1);
    EXPECT_EQ(search->m_List.GetCount(), 0);
    // Typed as the user types: a name lists its places, no name nothing.
    CDialogDriver driver(search.get());
    ASSERT_TRUE(driver.SetText(CReflistSearchDialog::IDC_NAME, L"ak1"));
    EXPECT_EQ(search->m_List.GetCount(), 3);
    ASSERT_TRUE(driver.SetText(CReflistSearchDialog::IDC_NAME, L"ak"));
    EXPECT_EQ(search->m_List.GetCount(), 0);
    search->DestroyWindow();
}

TEST(ReferenceWindows, TheListShowsTheKeyUnderItsTitle)
{
    SearchDrawing d;
    CRefListDialog list(d.doc, L"AK1", L"K1");
    ASSERT_TRUE(list.Create(&d.parent));
    CString title;
    list.GetWindowText(title);
    EXPECT_EQ(title, L"K1");
    EXPECT_EQ(Lines(list.m_List).size(), 3u);
    for (int i = 0; i < list.m_List.GetCount(); ++i)
        EXPECT_NE(CCrossReferenceModel(d.doc).FindReference(list.m_List.GetItemData(i)), nullptr);
    list.DestroyWindow();
}

// The windows stay open while an edit collects a page again: their items
// no longer reach the entries of that page, whatever now stands at their
// old addresses; the other page's items still do.
TEST(ReferenceWindows, ItemsOfACollectedPageReachNoEntry)
{
    SearchDrawing d;
    CRefListDialog list(d.doc, L"AK1", L"K1");
    ASSERT_TRUE(list.Create(&d.parent));
    ASSERT_EQ(Lines(list.m_List).size(), 3u);
    auto search = d.Search(L"");
    ASSERT_EQ(search->m_Name.GetCount(), 4);
    const CCrossReferenceModel model(d.doc);
    std::vector<int> pages;
    for (int i = 0; i < list.m_List.GetCount(); ++i) {
        const CReference* entry = model.FindReference(list.m_List.GetItemData(i));
        ASSERT_NE(entry, nullptr);
        pages.push_back(entry->Page);
    }

    d.CollectPageOne();
    for (int i = 0; i < list.m_List.GetCount(); ++i) {
        const CReference* entry = model.FindReference(list.m_List.GetItemData(i));
        EXPECT_EQ(entry != nullptr, pages[static_cast<size_t>(i)] == 2) << i;
    }
    // Page 1's coil: nothing is listed or selected from the gone entry.
    search->SelectName(0);
    EXPECT_EQ(search->m_List.GetCount(), 0);
    EXPECT_EQ(search->m_Comment.GetCurSel(), -1);
    // Page 2's coil still lists its places, those made again included.
    search->SelectName(3);
    EXPECT_EQ(search->m_List.GetCount(), 3);
    search->DestroyWindow();
    list.DestroyWindow();
}
