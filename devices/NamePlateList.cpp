/*
 * Gathers name cards (name, comment, model) from a drawing and turns them into a table of entities
 * or into tab-separated Unicode text. The settings, read from the program's profile, steer the
 * search and the output. Circuit cards come from reference records, or from symbols on the same
 * line of the page when the record names no matching device. Drafting cards come from symbols
 * whose library figure carries a *NP text. Both kinds pass through AddCard, which drops empty
 * cards. Sorting is a separate step, to be run before the table is built.
 */
#include "devices/NamePlateList.h"

#include "common/AttributeCodes.h"
#include "common/DrawingConvert.h"
#include "devices/PageGeneration.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/ObList.h"
#include "platform/core/ProgramFolder.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace {

constexpr const wchar_t* kNameCardSection = L"NAMECARD";
constexpr UINT kDefaultHeadings[4] = {24427, 24868, 24829, 24867};  // device name, NP number, comment, model

CString CutLineBreaks(CString text)
{
    text.Replace(L"\r", L"");
    text.Replace(L"\n", L"");
    return text;
}

void AddCard(std::vector<KvNameCard>& cards, KvNameCard card, const KvNamePlateSettings& settings)
{
    // The line breaks go first, so a comment made of nothing else is already empty when the card
    // is tested.
    if (settings.cutLineBreaks)
        card.comment = CutLineBreaks(card.comment);
    if (!card.Empty())
        cards.push_back(std::move(card));
}

// The entities of a page read from the drawing file; deleted with it.
struct ReadPage {
    CEntityList list;
    CPageInfo info;
    ~ReadPage()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // Pages are counted from 1, and the number is handed on as a short. The result is false when
    // the drawing has no open file or the read fails.
    bool Read(CLentraxDoc& doc, int number)
    {
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header{};
        UINT count = 0;
        return doc.m_File.m_hFile != CFile::hFileNull &&
               reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(number), count, &info, 0) != 0;
    }
};

int FirstDigit(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] >= L'0' && s[i] <= L'9')
            return i;
    return -1;
}

int CompareCodes(const CString& a, const CString& b)
{
    const int c = wcscmp(a.GetString(), b.GetString());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

KvNamePlateSettings KvNamePlateSettings::Read()
{
    KvNamePlateSettings s;
    // The headings get their built-in texts first. These stand when there is no application
    // object, and serve as the defaults for the NAME keys below.
    for (int i = 0; i < 4; ++i)
        s.headings[i].LoadString(kDefaultHeadings[i]);
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return s;
    s.tab = static_cast<int>(app->GetProfileInt(kNameCardSection, L"TAB", 0));
    s.pageType = static_cast<int>(app->GetProfileInt(kNameCardSection, L"PAGE_ATT", 0));
    s.model = app->GetProfileString(kNameCardSection, L"SPEC", L"");
    s.subComment = static_cast<int>(app->GetProfileInt(kNameCardSection, L"COMMENT", 0));
    s.allPages = static_cast<int>(app->GetProfileInt(kNameCardSection, L"SEARCH_PAGE", 0));
    for (int i = 0;; ++i) {
        CString key;
        key.Format(L"DEVICE%d", i);
        const CString prefix = app->GetProfileString(kNameCardSection, key, L"");
        // No count is stored: the first missing or empty DEVICE key ends the list, so the keys
        // must be numbered without gaps.
        if (prefix.IsEmpty())
            break;
        s.prefixes.push_back(prefix);
    }
    s.size = static_cast<int>(app->GetProfileInt(kNameCardSection, L"SIZE", 40));
    s.pitch = static_cast<int>(app->GetProfileInt(kNameCardSection, L"PITCH", 50));
    s.cutLineBreaks = static_cast<int>(app->GetProfileInt(kNameCardSection, L"LF_CUT", 1));
    s.sort = static_cast<int>(app->GetProfileInt(kNameCardSection, L"SORT", 0));
    for (int i = 0; i < 4; ++i) {
        CString key;
        key.Format(L"NAME%d", i);
        s.headings[i] = app->GetProfileString(kNameCardSection, key, s.headings[i]);
        key.Format(L"LEN%d", i);
        s.widths[i] = static_cast<int>(app->GetProfileInt(kNameCardSection, key, s.widths[i]));
    }
    s.textFolder = app->GetProfileString(kNameCardSection, L"CSV_HOLDER", KvProgramFolder());
    return s;
}

void KvNamePlateSettings::WritePrefixes(int gridRows) const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    const int kept = static_cast<int>(prefixes.size());
    // Keys past the kept prefixes are emptied, or old ones would come back at the next Read. With
    // two prefixes and four grid rows, DEVICE0 and DEVICE1 get texts while DEVICE2 and DEVICE3 are
    // blanked. The grid opens with a row for each stored prefix, so its row count covers the old
    // keys.
    for (int i = 0; i < std::max(kept, gridRows); ++i) {
        CString key;
        key.Format(L"DEVICE%d", i);
        app->WriteProfileString(kNameCardSection, key, i < kept ? prefixes[static_cast<size_t>(i)] : CString());
    }
}

void KvNamePlateSettings::WriteChoices() const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    app->WriteProfileInt(kNameCardSection, L"PAGE_ATT", pageType);
    app->WriteProfileString(kNameCardSection, L"SPEC", model);
    app->WriteProfileInt(kNameCardSection, L"COMMENT", subComment);
    app->WriteProfileInt(kNameCardSection, L"SEARCH_PAGE", allPages);
    app->WriteProfileInt(kNameCardSection, L"TAB", tab);
}

// The result is negative when a comes first. With sort 0 a run of digits counts as a number if the
// same text stands before it: "CR2" comes before "CR10", as 2 is less than 10. Any other sort
// value, a name without digits, or different text ahead of the digits leads to plain character
// order.
int KvCompareNamePlateNames(const CString& a, const CString& b, int sort)
{
    if (sort != 0)
        return CompareCodes(a, b);
    const int da = FirstDigit(a), db = FirstDigit(b);
    if (da < 0 || db < 0 || da != db || a.Left(da) != b.Left(db))
        return CompareCodes(a, b);
    int ea = da, eb = db;
    while (ea < a.GetLength() && a[ea] >= L'0' && a[ea] <= L'9')
        ++ea;
    while (eb < b.GetLength() && b[eb] >= L'0' && b[eb] <= L'9')
        ++eb;
    // Long runs compare by value without overflowing: leading zeros off,
    // then the longer run is the larger number.
    auto value = [](const CString& s, int from, int to) {
        // The loop stops one short of the end, so "000" keeps a last "0" instead of becoming
        // empty; "007" becomes "7".
        while (from < to - 1 && s[from] == L'0')
            ++from;
        return s.Mid(from, to - from);
    };
    const CString na = value(a, da, ea), nb = value(b, db, eb);
    const int byValue = na.GetLength() != nb.GetLength() ? (na.GetLength() < nb.GetLength() ? -1 : 1) : CompareCodes(na, nb);
    const bool moreA = ea < a.GetLength(), moreB = eb < b.GetLength();
    // When both names go on after their digits, the rest decides a tie: "CR1A2" and "CR1B1" tie on
    // 1, then "A2" is compared with "B1". Each round drops at least one digit, so the recursion
    // ends.
    if (moreA && moreB)
        return byValue != 0 ? byValue : KvCompareNamePlateNames(a.Mid(ea), b.Mid(eb), sort);
    if (byValue != 0)
        return byValue;
    // With equal numbers the name that ends first comes first: "CR5" before "CR5A".
    if (moreA != moreB)
        return moreA ? 1 : -1;
    return -1;  // both end in their runs: a first, which keeps collected order
}

// Each card goes before the first placed card that ranks above it: 5 put into 2 and 10 lands
// before the 10. Equal names keep their collected order. std::sort would not do with this
// comparison, which gives -1 both ways round for two equal names ending in digits.
void KvSortNameCards(std::vector<KvNameCard>& cards, int sort)
{
    std::vector<KvNameCard> placed;
    placed.reserve(cards.size());
    for (KvNameCard& card : cards) {
        auto at = std::find_if(placed.begin(), placed.end(), [&](const KvNameCard& p) {
            return KvCompareNamePlateNames(p.name, card.name, sort) > 0;
        });
        placed.insert(at, std::move(card));
    }
    cards = std::move(placed);
}

// A prefix counts only directly behind the device code. With a code length of 2, "CR" matches
// "A1CR5", where it is found at 2, but not "CR5", where it is found at 0. With a length of 0 the
// text must begin with the prefix. A prefix not found gives -1, which no length equals.
bool KvNamePlatePrefixMatches(const CString& text, const std::vector<CString>& prefixes, int deviceCodeLength)
{
    for (const CString& prefix : prefixes)
        if (!prefix.IsEmpty() && text.Find(prefix) == deviceCodeLength)
            return true;
    return false;
}

std::vector<KvNameCard> KvCollectCircuitNameCards(CLentraxDoc& doc, const KvNamePlateSettings& settings)
{
    std::vector<KvNameCard> cards;
    const CString separator =
        doc.m_ZbnHeader.deviceSeparator != 0 ? CString(static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator), 1) : CString();
    for (POSITION mp = doc.m_RefManagers.GetHeadPosition(); mp;) {
        auto* manager = static_cast<CRefManager*>(doc.m_RefManagers.GetNext(mp));
        if (manager == nullptr)
            continue;
        const int codeLength = manager->m_PageInfo.m_strDeviceCode.GetLength();
        for (POSITION rp = manager->m_RefList.GetHeadPosition(); rp;) {
            auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(rp));
            if (ref == nullptr)
                continue;
            const CString code(ref->Code);
            // Page type 0 takes both codes, 1 only *ds and 2 only *es.
            const bool input = code == L"*ds" && (settings.pageType == 0 || settings.pageType == 1);
            const bool output = code == L"*es" && (settings.pageType == 0 || settings.pageType == 2);
            if (!input && !output)
                continue;
            const CString comment(settings.subComment ? ref->SubComment : ref->MainComment);
            const CString linked(ref->LineDevice);
            if (KvNamePlatePrefixMatches(linked, settings.prefixes, codeLength)) {
                AddCard(cards, {linked, comment, settings.model}, settings);
                continue;
            }
            // Not named on the record: the symbols on the same line of the page.
            ReadPage page;
            if (!page.Read(doc, ref->Page) || page.info.m_nCircuitType == 1)
                continue;
            const int readCodeLength = page.info.m_strDeviceCode.GetLength();
            for (POSITION pos = page.list.GetHeadPosition(); pos;) {
                auto* symbol = dynamic_cast<CSymbol*>(page.list.GetNext(pos));
                // Heights up to 0.1 apart count as the same line: a symbol at 100.05 belongs to a
                // record at 100, one at 100.2 does not.
                if (symbol == nullptr || std::fabs(symbol->m_ptOrigin.y - ref->Position.y) > 0.1)
                    continue;
                for (POSITION ap = symbol->m_AttList.GetHeadPosition(); ap;) {
                    auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(ap));
                    if (att == nullptr)
                        continue;
                    const CString attCode(att->m_Code.GetString());
                    if (!IsDeviceAttributeCode(attCode) || attCode == L"*ds" || attCode == L"*es")
                        continue;
                    CString text(att->m_Value.GetString());
                    // The prefix test counts characters from the start, so the separator must go
                    // first: with "-" as separator and a code length of 2, "A1-CR5" becomes
                    // "A1CR5" and "CR" is found at 2.
                    if (!separator.IsEmpty())
                        if (const int at = text.Find(separator); at >= 0)
                            text.Delete(at, 1);
                    if (KvNamePlatePrefixMatches(text, settings.prefixes, readCodeLength))
                        AddCard(cards, {text, comment, settings.model}, settings);
                }
            }
        }
    }
    return cards;
}

namespace {

// The cards of one drafting page's name-plate symbols.
void CollectDraftingPage(const CEntityList& list, const CPageInfo& info, const CString& drawingPath,
                         const KvNamePlateSettings& settings, std::vector<KvNameCard>& cards)
{
    const CString library = FrameFileHost().GetSymbolFolder() + L"\\" + info.m_strSymbolLibrary + L"." +
                            SymbolExtForDrawingExt(drawingPath);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* symbol = dynamic_cast<CSymbol*>(list.GetNext(pos));
        if (symbol == nullptr || symbol->m_AttList.IsEmpty())
            continue;
        CEntityList definition;
        CDLL_Rawfile reader(&definition);
        SymbolHeader header{};
        SymHeader symInfo{};
        UINT count = 0;
        bool plate = false;
        CString model;
        // The marks stand in the library figure, not on the placed symbol: a text starting with
        // *NP makes it a name plate, and a text such as "##AB1" gives the model "AB1". If the
        // figure cannot be read, the symbol is passed over.
        if (reader.SymDataRead(library, &header, static_cast<short>(symbol->m_nSymNo), count, &symInfo, 0) != 0)
            for (POSITION dp = definition.GetHeadPosition(); dp;) {
                auto* text = dynamic_cast<CText*>(definition.GetNext(dp));
                if (text == nullptr)
                    continue;
                const CString value(text->m_Text.GetString());
                if (value.Left(3) == L"*NP")
                    plate = true;
                if (value.Left(2) == L"##")
                    model = value.Mid(2);
            }
        // The figure's entities are deleted before the test below, so they are released for
        // symbols that are no name plates too.
        while (!definition.IsEmpty())
            delete definition.RemoveHead();
        if (!plate)
            continue;
        KvNameCard card;
        card.model = model;
        for (POSITION ap = symbol->m_AttList.GetHeadPosition(); ap;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(ap));
            if (att == nullptr)
                continue;
            const CString code(att->m_Code.GetString()), text(att->m_Value.GetString());
            // Blank values are skipped, so they leave no stray comma in the comment; "A" and "B"
            // join as "A,B".
            if (text.IsEmpty())
                continue;
            if (code == L"*NP") {
                card.name = text;
            } else if (code == L"*GE" || code == L"*MC") {
                if (!card.comment.IsEmpty())
                    card.comment += L",";
                card.comment += text;
            }
        }
        AddCard(cards, std::move(card), settings);
    }
}

}  // namespace

std::vector<KvNameCard> KvCollectDraftingNameCards(CLentraxDoc& doc, CDataContainer* activePage,
                                                   const KvNamePlateSettings& settings)
{
    std::vector<KvNameCard> cards;
    const CString path = doc.GetPathName();
    if (!settings.allPages) {
        // The single page is taken from the entities in memory, whereas the search of all pages
        // reads the drawing file.
        if (activePage != nullptr && activePage->m_pList != nullptr)
            CollectDraftingPage(*activePage->m_pList, activePage->m_PageInfo, path, settings, cards);
        return cards;
    }
    // ReadPage passes the page number on as a short, hence the limit of 32767. Without an open
    // file no page is searched.
    const int pages = doc.m_File.m_hFile != CFile::hFileNull ? std::min<int>(doc.m_ZbnHeader.pageCount, 0x7FFF) : 0;
    for (int n = 1; n <= pages; ++n) {
        ReadPage page;
        if (page.Read(doc, n) && page.info.pageKind == 7)
            CollectDraftingPage(page.list, page.info, path, settings, cards);
    }
    return cards;
}

namespace {

// The width a heading's text takes in the table (world units), with the
// inset the cells' texts keep on either side.
int HeadingRoom(const CString& heading, int size)
{
    constexpr int kInset = 10;
    CObList scratch;
    if (heading.IsEmpty() || !AddTextEntity(&scratch, heading, CDoublePoint(0, 0), 0, 1, size, 1.0, 0.0))
        return 0;
    // The entity is taken out of the scratch list and must be deleted here. A width of 83.2 rounds
    // up to 84 and gives 104 with both insets; a heading that cannot be measured asks for no room.
    auto* text = static_cast<CText*>(scratch.RemoveHead());
    CDoubleRect box;
    const bool measured = text->QuickBounds(box);
    delete text;
    return measured ? static_cast<int>(std::ceil(std::fabs(box.x2 - box.x1))) + 2 * kInset : 0;
}

}  // namespace

void KvBuildNamePlateTable(const std::vector<KvNameCard>& cards, const KvNamePlateSettings& settings, CObList& list)
{
    int widths[3], left[3];
    CString headings[3];
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        widths[i] = settings.widths[settings.Column(i)];
        headings[i] = settings.headings[settings.Column(i)];
        // A column is never narrower than its heading, whatever the
        // language or the width set.
        if (widths[i] > 0)
            widths[i] = std::max(widths[i], HeadingRoom(headings[i], settings.size));
        // Widths of 100, 150 and 80 give left edges at 0, 100 and 250 and a total of 330. A width
        // of 0 takes no room, and its texts are left out below.
        left[i] = x;
        x += widths[i];
    }
    const double total = x;
    // One row holds the headings above the cards. The origin is the top left corner and rows run
    // down into negative y: two cards at a pitch of 50 make three rows and a box down to -150.
    const int rows = static_cast<int>(cards.size()) + 1;
    const int pitch = settings.pitch;
    const int half = pitch >> 1;
    AddRectangleEntity(&list, CDoublePoint(0, 0), CDoublePoint(total, -static_cast<double>(rows) * pitch), 1);
    AddLineEntity(&list, CDoublePoint(0, -pitch), CDoublePoint(total, -pitch), 1);
    for (int r = 2; r <= rows; ++r)
        AddLineEntity(&list, CDoublePoint(0, -static_cast<double>(r) * pitch), CDoublePoint(total, -static_cast<double>(r) * pitch), 0);
    AddLineEntity(&list, CDoublePoint(widths[0], 0), CDoublePoint(widths[0], -static_cast<double>(rows) * pitch), 0);
    AddLineEntity(&list, CDoublePoint(widths[0] + widths[1], 0),
                  CDoublePoint(widths[0] + widths[1], -static_cast<double>(rows) * pitch), 0);
    constexpr WORD kCentre = 0, kLeft = 1, kMiddle = 1;
    for (int i = 0; i < 3; ++i)
        if (widths[i] > 0)
            AddTextEntity(&list, headings[i], CDoublePoint(left[i] + widths[i] / 2.0, -half), kCentre, kMiddle,
                          settings.size, 1.0, 0.0);
    for (size_t k = 0; k < cards.size(); ++k) {
        // This is the middle of the card's row: at a pitch of 50 the first card sits at -25 - 50 =
        // -75, halfway between the lines at -50 and -100.
        const double y = -half - static_cast<double>(k + 1) * pitch;
        const CString* texts[3] = {&cards[k].name, &cards[k].comment, &cards[k].model};
        for (int i = 0; i < 3; ++i)
            if (widths[i] > 0)
                AddTextEntity(&list, *texts[i], CDoublePoint(left[i] + 10.0, y), kLeft, kMiddle, settings.size, 1.0, 0.0);
    }
}

std::string KvNamePlateTextBytes(const std::vector<KvNameCard>& cards, const KvNamePlateSettings& settings)
{
    CString text;
    text += settings.headings[settings.Column(0)] + L"\t" + settings.headings[settings.Column(1)] + L"\t" +
            settings.headings[settings.Column(2)] + L"\r\n";
    for (const KvNameCard& card : cards)
        text += card.name + L"\t" + card.comment + L"\t" + card.model + L"\r\n";
    const std::u16string units = WideToUtf16(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    // The bytes FF FE mark little-endian UTF-16, which is how the units lie in memory on Windows.
    // The units are then copied as they are, two bytes each, with no closing zero.
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    return bytes;
}
