// Title-block keywords expanded for a page: the values of every keyword,
// the date rows (and a damaged date code), zero padding, changing numbers,
// page fractions over the reference records, classifications, user keys and
// what is no keyword at all.

#include "document/RefManager.h"
#include "formats/TitleKeywords.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/Time.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "settings/UserSetClass.h"
#include "view/ViewScreenCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds the sources a title keyword can draw on: one drawing header, one page and a list of page
// records. A test changes these members and then calls Expand, which gathers them into the
// expander's input for a single keyword. Nearly every text is different, so a keyword that reads
// the wrong field gives a visibly wrong value.
struct KeywordFixture : ::testing::Test {
    ZbnHeaderED header{};
    CPageInfo page;
    CObList records;
    // Owns the records, while the list above holds bare pointers to the same objects. Members are
    // destroyed in reverse order, so these go first; TearDown empties the list before that
    // happens.
    std::vector<std::unique_ptr<CRefManager>> owned;
    int savedDcnndiz = 0;
    int savedClass0 = 0;

    void SetUp() override
    {
        std::memset(&header, 0, sizeof header);
        ZbnSetText(header.drawingName, L"D-100");
        ZbnSetText(header.customer, L"Customer");
        ZbnSetText(header.managementId, L"M1");
        ZbnSetText(header.drawingNumber, L"DNO-9");
        ZbnSetText(header.orderNumber, L"W-5");
        ZbnSetText(header.productNumber, L"P-7");
        ZbnSetText(header.machineNumber, L"MC-3");
        ZbnSetText(header.designer, L"Sato");
        ZbnSetText(header.comment[0], L"c1");
        ZbnSetText(header.comment[1], L"c2");
        ZbnSetText(header.comment[2], L"c3");
        header.pageCount = 12;
        page.m_strPageName = L"Motor";
        // The fifth remark serves two keywords: *RM5 and *AP both give rm5.
        for (int i = 0; i < 5; ++i)
            page.m_strComment[i].Format(L"rm%d", i + 1);
        page.m_strDrafter = L"Ito";
        page.m_strReviser = L"Abe";
        page.m_strDeviceCode = L"DEV";
        page.m_strSheetName = L"S1";
        page.m_strScale = L"1/1";
        page.m_strPlcLabel = L"L0";
        page.m_strSourceDrawing = L"src.pdn";
        page.m_strBasicDrawingNo = L"B-1";
        // These two switches belong to the shared program settings and outlive the fixture. Tests
        // change them freely because TearDown puts the saved values back.
        savedDcnndiz = TheProgramSettings().disp.dcnndiz;
        savedClass0 = TheProgramSettings().disp.enableClass0;
    }
    void TearDown() override
    {
        TheProgramSettings().disp.dcnndiz = savedDcnndiz;
        TheProgramSettings().disp.enableClass0 = savedClass0;
        records.RemoveAll();
    }
    // Adds one page record to the list that the fractions are counted over. The tests add a record
    // only for the pages they need, so a page number can also be without one.
    void AddRecord(int number, WORD kind, const wchar_t* device, WORD classNo = 0)
    {
        auto m = std::make_unique<CRefManager>();
        m->m_nPage = static_cast<WORD>(number);
        m->m_PageInfo.pageKind = kind;
        m->m_PageInfo.m_strDeviceCode = device;
        m->m_PageInfo.m_nClassNo = classNo;
        // The pointer must go into the list before the move below, which leaves m empty.
        records.AddTail(m.get());
        owned.push_back(std::move(m));
    }
    // The value, or "<none>" when the candidate is no keyword.
    std::wstring Expand(const wchar_t* candidate, int pageNumber = 7, const KvBatchKeywordValues* batch = nullptr,
                        bool documentEntry = false)
    {
        KvTitleKeywordSourceData data;
        // Set for a page addressed by number, as when printing. It changes how device codes are
        // compared and whether a changing number of 0 is added.
        data.documentEntry = documentEntry;
        data.batch = batch;
        data.header = &header;
        data.page = &page;
        data.pageNumber = pageNumber;
        data.refManagers = &records;
        // *FNE drops the folder and gives "Plant A.pdn"; *FNM drops the extension as well and
        // gives "Plant A". With batch values present, their own file name is used instead.
        data.documentPath = L"/work/drawings/Plant A.pdn";
        // The marker text shows whether a refused candidate has written to the output, which it
        // must not do.
        CString out = L"untouched";
        if (!KvExpandTitleKeyword(data, CString(candidate), out)) {
            EXPECT_EQ(std::wstring(out.GetString()), L"untouched") << "a refused candidate leaves out alone";
            return L"<none>";
        }
        return out.GetString();
    }
};

TEST_F(KeywordFixture, TextsOfTheHeaderAndThePage)
{
    const struct {
        const wchar_t* keyword;
        const wchar_t* value;
    } cases[] = {
        {L"*DN", L"D-100"},  {L"*CS", L"Customer"}, {L"*MID", L"M1"},    {L"*DNO", L"DNO-9"}, {L"*WNO", L"W-5"},
        {L"*PNO", L"P-7"},   {L"*MNO", L"MC-3"},    {L"*DDS", L"Sato"},  {L"*DC1", L"c1"},    {L"*DC3", L"c3"},
        {L"*PN", L"Motor"},  {L"*RM1", L"rm1"},     {L"*RM5", L"rm5"},   {L"*AP", L"rm5"},    {L"*PDS", L"Ito"},
        {L"*PRN", L"Abe"},   {L"*DV", L"DEV"},      {L"*ST", L"S1"},     {L"*SC", L"1/1"},    {L"*PL", L"L0"},
        {L"*SDN", L"src.pdn"}, {L"*BDN", L"B-1"},   {L"*PO", L""},       {L"*FNE", L"Plant A.pdn"},
        {L"*FNM", L"Plant A"},
        // Keyword shape but unknown: empty. Lower case is no known keyword.
        {L"*dn", L""},       {L"*Q9", L""},
        // No keyword: a digit after the asterisk, an unknown four-letter one.
        {L"*9A", L"<none>"}, {L"*XYZW", L"<none>"}, {L"*D", L"<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Expand(c.keyword), c.value) << CStringA(c.keyword).GetString();
}

TEST_F(KeywordFixture, ValuesLongerThanTheOldBuffersStayWhole)
{
    CString longName;
    // Builds 300 characters by running through the alphabet again and again.
    for (int i = 0; i < 300; ++i)
        longName += static_cast<wchar_t>(L'a' + i % 26);
    page.m_strComment[0] = longName;
    EXPECT_EQ(Expand(L"*RM1").size(), 300u);
    CString text;
    KvExpandTitleKeywords(L"<*RM1>", text, [&](const CString& k, CString& v) {
        v = Expand(k).c_str();
        return v != L"<none>";
    });
    // The 300 characters and the two angle brackets: the value is not cut when it is put into a
    // longer text either.
    EXPECT_EQ(text.GetLength(), 302);
}

TEST_F(KeywordFixture, PageNumbersArePaddedToTheHeadersDigitCounts)
{
    // The digit counts are minimum widths: page 7 with 3 digits gives 007, and a count of 0 or 1
    // adds nothing. *PGZ leaves the padding out even with 3 set. *ZP joins the drawing name and
    // the page number without a separator, so D-10007 is D-100 followed by 07.
    const struct {
        int pg, tp, zp;
        const wchar_t* keyword;
        const wchar_t* value;
    } cases[] = {
        {3, 0, 0, L"*PG", L"007"}, {1, 0, 0, L"*PG", L"7"},  {0, 0, 0, L"*PG", L"7"},
        {3, 0, 0, L"*PGZ", L"7"},  {0, 2, 0, L"*TP", L"12"}, {0, 3, 0, L"*TP", L"012"},
        {0, 0, 2, L"*ZP", L"D-10007"}, {0, 0, 0, L"*ZP", L"D-1007"},
    };
    for (const auto& c : cases) {
        header.digitsPG = static_cast<BYTE>(c.pg);
        header.digitsTP = static_cast<BYTE>(c.tp);
        header.digitsZP = static_cast<BYTE>(c.zp);
        EXPECT_EQ(Expand(c.keyword), c.value) << CStringA(c.keyword).GetString() << " " << c.pg << c.tp << c.zp;
    }
}

TEST_F(KeywordFixture, ChangingNumbersByStyleAndTheZeroSetting)
{
    header.digitsZP = 2;
    // With letters at 0 the changing number is printed as a number, and a dcnndiz of 1 suppresses
    // it when it is 0. With letters at 1 it is taken as a character code: the code of B gives B,
    // while 3 is no letter and gives nothing. Where the value is empty, the hyphen before it goes
    // too.
    const struct {
        WORD letters;
        WORD number;
        int dcnndiz;
        const wchar_t *dcc, *dnc, *zpc;
    } cases[] = {
        {0, 3, 1, L"3", L"D-100-3", L"D-10007-3"},
        {0, 0, 1, L"", L"D-100", L"D-10007"},
        {0, 0, 0, L"0", L"D-100-0", L"D-10007-0"},
        {1, L'B', 1, L"B", L"D-100-B", L"D-10007-B"},
        {1, 3, 1, L"", L"D-100", L"D-10007"},
    };
    for (const auto& c : cases) {
        header.changingNumberKind = c.letters;
        page.m_nChangingNo = c.number;
        TheProgramSettings().disp.dcnndiz = c.dcnndiz;
        EXPECT_EQ(Expand(L"*DCC"), c.dcc) << c.number;
        EXPECT_EQ(Expand(L"*DNC"), c.dnc) << c.number;
        EXPECT_EQ(Expand(L"*ZPC"), c.zpc) << c.number;
    }
    // A page by number (the print and output paths) leaves a changing
    // number of 0 out of *DNC and *ZPC whatever DCNNDIZ says; *DCC keeps it.
    header.changingNumberKind = 0;
    page.m_nChangingNo = 0;
    TheProgramSettings().disp.dcnndiz = 0;
    EXPECT_EQ(Expand(L"*DCC", 7, nullptr, true), L"0");
    EXPECT_EQ(Expand(L"*DNC", 7, nullptr, true), L"D-100");
    EXPECT_EQ(Expand(L"*ZPC", 7, nullptr, true), L"D-10007");
    // Only the 0 is left out on this path; a real changing number is still added.
    page.m_nChangingNo = 3;
    EXPECT_EQ(Expand(L"*ZPC", 7, nullptr, true), L"D-10007-3");
}

TEST_F(KeywordFixture, DatesFollowTheHeadersRowAndADamagedCodeTakesTheFirstRow)
{
    const std::int64_t t = CTime(2024, 3, 5, 12, 0, 0).GetTime();
    header.createdTime = t;
    // *CD reads the created time and *PE the page's update time. Both hold the same moment, so one
    // expected text serves for both keywords.
    page.m_tmUpdate = t;
    // Code 25 still has a row of its own. 26 is already past the end and, like 0xFFFF, gives the
    // same text as code 0.
    const struct {
        WORD code;
        const wchar_t* value;
    } cases[] = {
        {0, L"24/03/05"},          {1, L"2024/03/05"},     {3, L"03/05/24"},       {6, L"March 05,2024"},
        {9, L"March 05,'24"},      {11, L"Mar 05,2024"},   {16, L"05/03/2024"},    {19, L"05 March,2024"},
        {25, L"05 Mar,'24"},       {26, L"24/03/05"},      {0xFFFF, L"24/03/05"},
    };
    for (const auto& c : cases) {
        header.dateForm = c.code;
        EXPECT_EQ(Expand(L"*CD"), c.value) << c.code;
        EXPECT_EQ(Expand(L"*PE"), c.value) << c.code;
    }
    EXPECT_NE(Expand(L"*OD"), L"");
}

TEST_F(KeywordFixture, FractionsCountThePagesOfTheSameKindDeviceAndClass)
{
    // The four records differ in kind, device code and class so that each fraction counts another
    // set. For page 7, *AT counts kind 1 on pages 2, 7 and 9 and gives 2/3; *PCP counts class 4 on
    // pages 2, 5 and 7 and gives 3/3.
    AddRecord(2, 1, L"A", 4);
    AddRecord(5, 0, L"dev", 4);
    AddRecord(7, 1, L"DEV", 4);
    AddRecord(9, 1, L"DEV", 0);
    page.m_nClassNo = 4;
    EXPECT_EQ(Expand(L"*AT", 7), L"2/3");
    // Device codes match exactly; a page by number matches them ignoring case.
    EXPECT_EQ(Expand(L"*DP", 7), L"1/2");
    // Ignoring case brings in page 5 with its "dev", so the set grows from pages 7 and 9 to 5, 7
    // and 9, and page 7 moves from first to second.
    EXPECT_EQ(Expand(L"*DP", 7, nullptr, true), L"2/3");
    EXPECT_EQ(Expand(L"*PCP", 7), L"3/3");
    EXPECT_EQ(Expand(L"*PCB", 7), L"4");
    // A page without a record of its own has no fraction.
    EXPECT_EQ(Expand(L"*AT", 8), L"");
    EXPECT_EQ(Expand(L"*DP", 8), L"");
    EXPECT_EQ(Expand(L"*PCP", 8), L"");
    // Nor one whose record is of another classification, nor *DP without a
    // device code.
    AddRecord(3, 1, L"", 2);
    EXPECT_EQ(Expand(L"*PCP", 3), L"");
    EXPECT_EQ(Expand(L"*DP", 3), L"");
}

TEST_F(KeywordFixture, ClassificationsAndProgramNumbers)
{
    std::vector<std::unique_ptr<CUserSetClass>> classes(256);
    std::vector<CUserSetClass*> slots(256, nullptr);
    classes[4] = std::make_unique<CUserSetClass>(L"Power", L"P");
    slots[4] = classes[4].get();
    SettingsAppServices services;
    // The function refers to the local slots, so the services must be replaced by empty ones
    // before this test ends. Numbers outside 0 to 255 and slots without a class both give a null
    // pointer.
    services.pageClass = [&](int number) { return number >= 0 && number < 256 ? slots[static_cast<size_t>(number)] : nullptr; };
    SetSettingsAppServices(services);

    page.m_nClassNo = 4;
    EXPECT_EQ(Expand(L"*PCN"), L"Power");
    EXPECT_EQ(Expand(L"*PCM"), L"P");
    // Class 5 has an empty slot, so there is no name to print.
    page.m_nClassNo = 5;
    EXPECT_EQ(Expand(L"*PCN"), L"");
    page.m_nClassNo = 0;
    // Class 0 is shown only when this switch is on: *PCB is empty with 0 and gives "0" with 1.
    TheProgramSettings().disp.enableClass0 = 0;
    EXPECT_EQ(Expand(L"*PCB"), L"");
    TheProgramSettings().disp.enableClass0 = 1;
    EXPECT_EQ(Expand(L"*PCB"), L"0");
    SetSettingsAppServices(SettingsAppServices());

    // The program number only for PLC codes of types 3, 4 and 38.
    page.m_nProgramNo = 2;
    header.plcType = 0;
    EXPECT_EQ(Expand(L"*PNB"), L"");
}

// The batch printer's values: the command line's total page count, the
// continuation sheet, the printed drawing's name from its settings (the
// document is a temporary copy) and its own two display switches, which win
// over the program settings both ways.
TEST_F(KeywordFixture, TheBatchPrintersValuesTakeThePlaceOfTheProgramsOwn)
{
    header.pageCount = 25;
    // Three digits turn the header's count of 25 into 025 and a count of 30 from the command line
    // into 030.
    header.digitsTP = 3;
    page.m_nChangingNo = 0;
    page.m_nClassNo = 0;
    std::vector<std::unique_ptr<CUserSetClass>> classes(256);
    std::vector<CUserSetClass*> slots(256, nullptr);
    classes[0] = std::make_unique<CUserSetClass>(L"General", L"G");
    slots[0] = classes[0].get();
    SettingsAppServices services;
    services.pageClass = [&](int number) { return number >= 0 && number < 256 ? slots[static_cast<size_t>(number)] : nullptr; };
    SetSettingsAppServices(services);
    // The program's switches are set against those of most cases below: here a changing number of
    // 0 would be printed and class 0 named. A case that expects them left out can pass only if the
    // batch values win.
    TheProgramSettings().disp.dcnndiz = 0;
    TheProgramSettings().disp.enableClass0 = 1;

    // A total of 0 means the command line gave none, and the header's count is used. Sheet 0 is
    // the first and has no suffix, while sheet 2 is the third and gives -2.
    struct Case {
        const char* name;
        int totalPages, sheet;
        const wchar_t* fileName;
        int dcnndiz, class0;
        const wchar_t* keyword;
        const wchar_t* value;
    };
    const Case cases[] = {
        {"*TP from the header when the line gives 0", 0, 0, L"", 1, 0, L"*TP", L"025"},
        {"*TP from the command line", 30, 0, L"", 1, 0, L"*TP", L"030"},
        {"*PO empty on the first sheet", 0, 0, L"", 1, 0, L"*PO", L""},
        {"*PO on the third sheet", 0, 2, L"", 1, 0, L"*PO", L"-2"},
        {"*FNE as the settings give it", 0, 0, L"Plant.PDN", 1, 0, L"*FNE", L"Plant.PDN"},
        {"*FNM without extension", 0, 0, L"Plant.PDN", 1, 0, L"*FNM", L"Plant"},
        {"*FNE empty without a name", 0, 0, L"", 1, 0, L"*FNE", L""},
        {"*FNM empty without a name", 0, 0, L"", 1, 0, L"*FNM", L""},
        {"changing number 0 left out", 0, 0, L"", 1, 0, L"*DNC", L"D-100"},
        {"changing number 0 printed", 0, 0, L"", 0, 0, L"*DNC", L"D-100-0"},
        {"class 0 empty", 0, 0, L"", 1, 0, L"*PCN", L""},
        {"class 0 named", 0, 0, L"", 1, 1, L"*PCN", L"General"},
    };
    for (const Case& c : cases) {
        KvBatchKeywordValues batch;
        batch.totalPages = c.totalPages;
        batch.continuationSheet = c.sheet;
        batch.fileName = c.fileName;
        batch.dcnndiz = c.dcnndiz;
        batch.enableClass0 = c.class0;
        EXPECT_EQ(Expand(c.keyword, 7, &batch), c.value) << c.name;
    }
    // The main program: the header's count, never a suffix, its own path.
    EXPECT_EQ(Expand(L"*TP"), L"025");
    EXPECT_EQ(Expand(L"*PO"), L"");
    EXPECT_EQ(Expand(L"*FNE"), L"Plant A.pdn");
    SetSettingsAppServices(SettingsAppServices());
}

TEST_F(KeywordFixture, UserKeysComeAfterTheSystemKeywords)
{
    ZbnSetText(header.userEntry[0].key, L"*DN");
    ZbnSetText(header.userEntry[0].value, L"hidden");
    ZbnSetText(header.userEntry[1].key, L"*QA");
    ZbnSetText(header.userEntry[1].value, L"user value");
    // The user entry with the key *DN is never reached, because the system keyword of the same
    // name is matched first.
    EXPECT_EQ(Expand(L"*DN"), L"D-100");
    EXPECT_EQ(Expand(L"*QA"), L"user value");
    // In a text the four-character candidate "*QAX" fails first, then "*QA".
    CString text;
    // Longer candidates are tried before shorter ones. Otherwise *DNC would be taken as *DN with a
    // C left behind, giving "D-100C". For *QAX the longer candidate is refused, *QA matches, and
    // the X stays as plain text.
    KvExpandTitleKeywords(L"[*QAX] [*DNC] [*DNO]", text, [&](const CString& k, CString& v) {
        const std::wstring value = Expand(k.GetString());
        if (value == L"<none>")
            return false;
        v = value.c_str();
        return true;
    });
    EXPECT_STREQ(text.GetString(), L"[user valueX] [D-100] [DNO-9]");
}

TEST(TitleKeywordTable, HoldsTheSystemKeywordsInOrder)
{
    const KvTitleKeywordRow* rows = KvTitleKeywordTable();
    int n = 0;
    // The table has no stored length; a row with an empty keyword marks its end. The 47 rows
    // before it make 46 the last valid index.
    while (rows[n].keyword[0] != L'\0')
        ++n;
    EXPECT_EQ(n, 47);
    EXPECT_STREQ(rows[0].keyword, L"*AP");
    EXPECT_EQ(rows[46].descriptionId, 25164u);
    EXPECT_TRUE(KvIsSystemTitleKeyword(L"*ZPC"));
    // *SDN does expand to the source drawing, as the first test shows, but it has no row in this
    // table. The table is therefore not the full set of what the expander knows.
    EXPECT_FALSE(KvIsSystemTitleKeyword(L"*SDN"));
    EXPECT_FALSE(KvIsSystemTitleKeyword(L"*SD"));
}

}  // namespace
