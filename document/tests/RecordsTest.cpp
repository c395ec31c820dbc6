// The small records the document keeps: defaults, copies and the archive
// form of the cross-reference and option records.

#include "document/CoilRef.h"
#include "document/Contactor.h"
#include "document/Exptarget.h"
#include "document/MapIndex.h"
#include "document/MemPageInfo.h"
#include "common/OptionData.h"
#include "document/OptionReference.h"
#include "document/PageTitle.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "common/SymConnect.h"
#include "document/UnnecessarySymAtt.h"
#include "document/UsedSymbol.h"
#include "outside/entcore/Text.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Gives every field a value other than its default, so a field lost in a copy or in the archive
// can be noticed. The coordinates are exact in binary, which lets them be compared without a
// tolerance.
CReference FilledReference()
{
    CReference r;
    r.Name = L"CR1";
    r.DisplayName = L"CR1 drawn";
    r.Code = L"*CS";
    r.Address = L"X010";
    r.MainComment = L"Pump";
    r.SubComment = L"Start";
    r.LineDevice = L"MC2";
    r.SymbolNumber = 0x1234;
    r.Position = CDoublePoint(125.5, -40.25);
    r.ContactForm = 3;
    r.Page = 0x0201;
    r.JumpText1 = L"13";
    r.JumpText2 = L"14";
    r.CoilMarker = 1;
    r.Hidden = 1;
    r.InOptionArea = 1;
    return r;
}

// Returns the exact bytes a record writes. The archive buffers its output, so it is closed before
// the file length is taken, and the file is rewound because writing leaves its position at the
// end.
template <class T>
std::vector<BYTE> Store(T& record)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        record.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Takes the bytes by value because CMemFile works directly on the buffer it is given and needs it
// writable; the caller's copy stays unchanged. An archive exception passes through to the caller.
template <class T>
void Load(T& record, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
}

TEST(Reference, DefaultsCopiesAndEquality)
{
    const CReference empty;
    EXPECT_TRUE(empty.Name.IsEmpty() && empty.DisplayName.IsEmpty() && empty.JumpText2.IsEmpty());
    EXPECT_EQ(empty.SymbolNumber, 0);
    EXPECT_EQ(empty.Position.x, 0.0);
    EXPECT_EQ(empty.Position.y, 0.0);
    EXPECT_EQ(empty.ContactForm + empty.Page + empty.CoilMarker + empty.Hidden + empty.InOptionArea, 0);

    const CReference filled = FilledReference();
    CReference assigned;
    assigned = filled;
    const CReference copied(filled);
    // The cast gives both pointers the same type, which the braced list needs to compile.
    for (const CReference* r : {static_cast<const CReference*>(&assigned), &copied}) {
        EXPECT_EQ(r->DisplayName, filled.DisplayName);
        EXPECT_EQ(r->ContactForm, 3);
        EXPECT_TRUE(*r == filled);
        EXPECT_EQ(r->Position.y, -40.25);
    }

    // Equal whatever the drawn name and contact form; any other field counts.
    CReference other = filled;
    other.DisplayName = L"else";
    other.ContactForm = 1;
    EXPECT_TRUE(other == filled);
    // Each entry changes one field that equality looks at. The loop starts from a new copy each
    // time, so every inequality comes from that single change.
    const std::vector<void (*)(CReference&)> changes = {
        [](CReference& r) { r.Name = L"CR2"; },       [](CReference& r) { r.Code = L"*AS"; },
        [](CReference& r) { r.LineDevice = L""; },    [](CReference& r) { r.SymbolNumber = 1; },
        [](CReference& r) { r.Position.x = 0; },      [](CReference& r) { r.Page = 1; },
        [](CReference& r) { r.JumpText2 = L"24"; },   [](CReference& r) { r.InOptionArea = 0; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        CReference changed = filled;
        changes[i](changed);
        EXPECT_TRUE(changed != filled) << "change " << i;
    }
}

TEST(Reference, ArchiveFormKeepsTheRecordOrder)
{
    CReference empty;
    // The fixed parts add up as 7 * 4 + 2 + 16 + 4 + 2 + 2 * 4 + 3 * 4 = 72. A change in this size
    // or order would make records stored earlier unreadable.
    const std::vector<BYTE> bytes = Store(empty);
    // Seven empty strings (FF FE FF 00 each), number 2, point 16, form 4,
    // page 2, two strings, three numbers.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{0xFF, 0xFE, 0xFF, 0x00}));

    CReference filled = FilledReference();
    const std::vector<BYTE> full = Store(filled);
    CReference back;
    Load(back, full);
    EXPECT_TRUE(back == filled);
    // Equality ignores the drawn name and the contact form, so these two need checks of their own.
    EXPECT_EQ(back.DisplayName, filled.DisplayName);
    EXPECT_EQ(back.ContactForm, 3);

    // The symbol number follows the seven texts, the page the point and form.
    CReference numbers;
    numbers.SymbolNumber = 0x1234;
    numbers.Page = 0x0201;
    numbers.ContactForm = 4;
    const std::vector<BYTE> b = Store(numbers);
    // Seven empty texts take bytes 0 to 27, the number 28 and 29, the point 30 to 45, the form 46
    // to 49 and the page 50 and 51. Numbers are stored low byte first, so 0x1234 becomes 34 12.
    EXPECT_EQ(b[28], 0x34);
    EXPECT_EQ(b[29], 0x12);
    EXPECT_EQ(b[46], 4);
    EXPECT_EQ(b[50], 0x01);
    EXPECT_EQ(b[51], 0x02);
}

TEST(RefManager, StoresItsEntriesAfterTheirCountAndOwnsThem)
{
    CRefManager page;
    EXPECT_EQ(page.m_nPage, 0);
    EXPECT_EQ(page.m_bFlag, 0);
    page.m_RefList.AddTail(new CReference(FilledReference()));
    page.m_RefList.AddTail(new CReference);
    const std::vector<BYTE> bytes = Store(page);
    // The count comes first as a four-byte number, low byte first: 02 00 00 00.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);

    CRefManager back;
    // If the load appended to the list, the count below would be 3 instead of 2.
    back.m_RefList.AddTail(new CReference);  // replaced by the load
    Load(back, bytes);
    ASSERT_EQ(back.m_RefList.GetCount(), 2);
    EXPECT_TRUE(*static_cast<CReference*>(back.m_RefList.GetHead()) == FilledReference());

    // A cut archive fails loudly; what was read stays owned.
    CRefManager cut;
    // The second entry is an empty one of 72 bytes, so dropping 10 ends the data inside its
    // closing numbers. The first entry is still whole and is the one left in the list.
    std::vector<BYTE> shortBytes(bytes.begin(), bytes.end() - 10);
    bool threw = false;
    try {
        Load(cut, shortBytes);
    } catch (CArchiveException* e) {
        threw = true;
        // Exceptions of this kind are thrown as pointers, and the catcher has to free them with
        // Delete.
        e->Delete();
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(cut.m_RefList.GetCount(), 1);
}

TEST(Exptarget, DefaultsAndAssignmentCopyEveryMember)
{
    const CExptarget fresh;
    // An unset kind is -1, not 0, unlike the flags below, which start at 0.
    EXPECT_EQ(fresh.m_nKind, -1);
    EXPECT_TRUE(fresh.m_strKey.IsEmpty() && fresh.m_strSecond.IsEmpty() && fresh.m_strPrefix.IsEmpty());
    EXPECT_TRUE(fresh.m_strMainComment.IsEmpty() && fresh.m_strSubComment.IsEmpty());
    EXPECT_EQ(fresh.m_bMatched + fresh.m_bHasMainComment + fresh.m_bHasSubComment + fresh.m_bDone, 0);
    EXPECT_EQ(fresh.m_pSymbol, nullptr);

    CText symbol;
    CExptarget src;
    src.m_nKind = 2;
    src.m_strKey = L"X001";
    src.m_strSecond = L"F10";
    src.m_strPrefix = L"=A1";
    src.m_Position = CDoublePoint(3, 4);
    src.m_bMatched = 1;
    src.m_strMainComment = L"main";
    src.m_strSubComment = L"sub";
    src.m_bHasMainComment = 1;
    src.m_bHasSubComment = 1;
    // Copies share this address. The symbol is a stack object, so no record may delete it when the
    // three go out of scope.
    src.m_pSymbol = &symbol;
    src.m_bDone = 1;
    CExptarget dst;
    dst = src;
    const CExptarget copied(src);
    for (const CExptarget* t : {static_cast<const CExptarget*>(&dst), &copied}) {
        EXPECT_EQ(t->m_nKind, 2);
        EXPECT_EQ(t->m_strKey, src.m_strKey);
        EXPECT_EQ(t->m_strSecond, src.m_strSecond);
        EXPECT_EQ(t->m_strPrefix, src.m_strPrefix);
        EXPECT_EQ(t->m_Position.y, 4.0);
        EXPECT_EQ(t->m_strMainComment, src.m_strMainComment);
        EXPECT_EQ(t->m_strSubComment, src.m_strSubComment);
        // The four flags are summed, so a total of 4 means that each one was copied as 1.
        EXPECT_EQ(t->m_bMatched + t->m_bHasMainComment + t->m_bHasSubComment + t->m_bDone, 4);
        EXPECT_EQ(t->m_pSymbol, &symbol);
    }
}

TEST(UsedSymbol, TenThousandFlagsStartClearAndOnlyThoseNumbersCanBeSet)
{
    auto used = std::make_unique<CUsedSymbol>();
    EXPECT_TRUE(used->m_strFileName.IsEmpty());
    // One byte for each number from 0 to 9999, so the symbol number itself is the index.
    EXPECT_EQ(sizeof used->m_Flags, 10000u);
    for (int n = 0; n < CUsedSymbol::kFlagCount; ++n)
        ASSERT_EQ(used->m_Flags[n], 0) << n;
    for (int n : {0, 1, 9999})
        used->SetUsed(n);
    // Setting a number outside the table must be ignored, or it would write beyond the array.
    // Asking about one answers false, as checked below for 10000 and -1.
    for (int n : {-1, 10000, 65535})
        used->SetUsed(n);  // numbers a drawing may carry, beyond the table
    EXPECT_TRUE(used->IsUsed(0) && used->IsUsed(1) && used->IsUsed(9999));
    EXPECT_FALSE(used->IsUsed(2) || used->IsUsed(10000) || used->IsUsed(-1));
}

TEST(OptionData, EnabledWhenNewAndKeptThroughTheArchive)
{
    COptionData option;
    EXPECT_EQ(option.m_bEnable, 1);
    EXPECT_TRUE(option.m_strOptionNo.IsEmpty());
    option.m_strOptionNo = L"OP-3";
    option.m_strMainComment = L"Heater";
    option.m_strSubComment = L"Tank 2";
    // The default is 1, so only a stored 0 can show that the load really restores the flag.
    option.m_bEnable = 0;
    const std::vector<BYTE> bytes = Store(option);
    // Each text is a 4-byte prefix followed by two bytes per character: "OP-3" takes 4 + 8,
    // "Heater" and "Tank 2" 4 + 12 each. The flag adds the last 4, which makes 48.
    EXPECT_EQ(bytes.size(), 4u + 8 + 4 + 12 + 4 + 12 + 4);
    COptionData back;
    Load(back, bytes);
    EXPECT_EQ(back.m_strOptionNo, CString(L"OP-3"));
    EXPECT_EQ(back.m_strMainComment, CString(L"Heater"));
    EXPECT_EQ(back.m_strSubComment, CString(L"Tank 2"));
    EXPECT_EQ(back.m_bEnable, 0);
}

TEST(DocumentRecords, Defaults)
{
    const CMemPageInfo info;
    EXPECT_EQ(info.m_bValid, 0);
    const CPageTitle title(L"Power");
    EXPECT_EQ(title.m_strTitle, CString(L"Power"));
    const CCoilRef coil;
    // A new coil reference points at neither a page record nor an entry, so code using one has to
    // expect null in both.
    EXPECT_EQ(coil.m_pRefManager, nullptr);
    EXPECT_EQ(coil.m_pReference, nullptr);
    const CSymConnect connect;
    EXPECT_EQ(connect.m_Point.x, 0.0);
    const CContactor contact;
    EXPECT_EQ(contact.m_nPage + contact.m_nKind, 0);
    const CUnnecessarySymAtt att;
    EXPECT_EQ(att.m_nPage, 0);
    EXPECT_EQ(att.m_nSymbolNo, 0);
    EXPECT_TRUE(att.m_strSymbolFile.IsEmpty() && att.m_strAttTag.IsEmpty() && att.m_strAttText.IsEmpty());
    const COptionReferenceAdr place;
    EXPECT_TRUE(place.m_strOptionNo.IsEmpty() && place.m_strPlace.IsEmpty());
}

TEST(DocumentRecords, ListsOwnWhatTheyOwnAndNoMore)
{
    // Entries of a name-map value belong to their page record.
    CRefManager page;
    auto* entry = new CReference;
    page.m_RefList.AddTail(entry);
    {
        // The inner scope destroys the index while the page record still lives. If the index
        // deleted its entries, the page record would be left with a dangling pointer and free it a
        // second time.
        CMapIndex index(L"CR1");
        index.m_RefList.AddTail(entry);
    }
    EXPECT_EQ(page.m_RefList.GetHead(), entry);
    // The places of an option number go with it.
    auto* option = new COptionReference;
    option->m_AdrList.AddTail(new COptionReferenceAdr);
    option->m_AdrList.AddTail(new COptionReferenceAdr);
    // Deleting the option number is the only release of the two places, so nothing else may delete
    // them. No value is checked here.
    delete option;
    // Contacts compare by text and kind.
    CContactor a, b;
    a.m_strText = b.m_strText = L"2-B3";
    // Only one of the two contacts gets a page number, which shows that 2 against 0 does not
    // affect equality, while the kind changed below does.
    a.m_nPage = 2;
    EXPECT_TRUE(a == b);
    b.m_nKind = 1;
    EXPECT_FALSE(a == b);
}

}  // namespace
