// The text engine: device size cut-offs, fonts, vertical faces, rubber-band
// outlines, line pitch, reference columns, underlines and the strings that
// attribute and format texts resolve to; circum strings and option areas.

#include "render/EntityRenderer.h"
#include "render/PaintState.h"
#include "render/RenderPens.h"
#include "render/TextResolution.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "common/OptionMap.h"
#include "document/LentraxDoc.h"
#include "files/DrawingScans.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/PcTable.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/testing/ScratchFolder.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A document and view that answer what the tests set.
struct TextTestSource : CTextResolveSource {
    BOOL faceInstalled = FALSE;
    int pageWidth = 0;
    std::map<std::wstring, std::wstring> keywords;
    CString ioReference;
    int perColumn = 0;
    CMapStringToOb* optionMap = nullptr;
    BOOL IsFaceInstalled(const CString&) override { return faceInstalled; }
    int GetPageNumberWidth() override { return pageWidth; }
    BOOL ExpandKeyword(const CString& text, CString& value) override
    {
        auto it = keywords.find(std::wstring(text.GetString()));
        if (it == keywords.end())
            return FALSE;
        value = it->second.c_str();
        return TRUE;
    }
    CString GetTerminalText(CEntityRenderer&, CSymbol&, const wchar_t* code, int counter) override
    {
        CString s;
        s.Format(L"%s=%d", code + 1, counter);
        return s;
    }
    CString ioCode = L"*ID";
    int method = 0;
    std::vector<std::pair<int, BOOL>> asked;  // method and From of each reference asked
    CString comment;
    BOOL GetIoReferenceKey(CSymbol&, CString& code, CString& key, CString& text) override
    {
        if (ioReference.IsEmpty())
            return FALSE;
        code = ioCode;
        key = L"K1";
        text = L"X0";
        return TRUE;
    }
    int GetReferenceMethod() override { return method; }
    CString GetReferenceText(int m, BOOL from, const CString&, const CString&, int, int) override
    {
        asked.emplace_back(m, from);
        return ioReference;
    }
    CString GetFieldComment(CSymbol&, int) override { return comment; }
    BOOL GetContactComment(CSymbol&, CString& text, CString& coil, CString& plc) override
    {
        text = comment;
        coil = L"C12";
        plc = L"X10";
        return TRUE;
    }
    void GetReferenceLayout(CSymbol&, int& maxLines, int& columns) override
    {
        maxLines = 0;
        columns = perColumn;
    }
    const CMapStringToOb* GetOptionMap() override { return optionMap; }
};

class TextDrawing : public KvRenderTest {
protected:
    void SetUp() override
    {
        KvRenderTest::SetUp();
        KvSetTextResolveSource(&source);
    }
    void TearDown() override
    {
        KvSetTextResolveSource(nullptr);
        KvRenderTest::TearDown();
    }
    // A plain text at (1000, 1000); 0.1 pixel a unit, so height 220 is 20 pixels.
    static CText MakeText(const wchar_t* str, double height = 220.0, int layout = 1)
    {
        CText t;
        t.SetText(str);
        t.m_ptOrigin = CDoublePoint(1000, 1000);
        t.m_dHeight = height;
        t.m_nLayoutMode = layout;
        t.m_nPosiH = 1;
        t.m_nPosiV = 0;
        t.m_FontName = L"MS Gothic";
        t.m_nCharSet = 128;
        return t;
    }
    static std::vector<GdiCall> Texts(const CRecordingDC& dc) { return dc.GetCalls("ExtTextOut"); }
    static std::wstring Shown(const CRecordingDC& dc)
    {
        std::wstring out;
        for (const GdiCall& c : dc.GetCalls("ExtTextOut"))
            out += c.text;
        return out;
    }

    TextTestSource source;
    KvRenderTestView view;
};

TEST_F(TextDrawing, DeviceHeightDecidesBetweenNothingPixelsAndText)
{
    struct Case {
        double height;
        int layout;
        size_t texts, pixels;
    } cases[] = {
        {11.0, 1, 0, 0},   // 1 pixel: below 1.2
        {11.0, 0, 0, 0},
        {22.0, 0, 0, 2},   // 2 pixels in character mode: a pixel a character
        {220.0, 0, 1, 0},  // character mode: one call, each character at its cell (below)
        {220.0, 1, 1, 0},  // one call for the line
    };
    for (const Case& c : cases) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(L"AB", c.height, c.layout);
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(Texts(dc).size(), c.texts) << c.height << " mode " << c.layout;
        EXPECT_EQ(dc.GetCalls("SetPixel").size(), c.pixels) << c.height << " mode " << c.layout;
    }
    // The run in character mode carries the advance from each cell to the
    // next, not the face's own advances: the same places as a call per character.
    CEntityRenderer r(&view);
    CRecordingDC whole;
    CText a = MakeText(L"AB", 220.0, 0);
    r.DrawTextEntity(&whole, &a, nullptr, 0, nullptr, 1.0, nullptr, -1);
    ASSERT_EQ(Texts(whole).size(), 1u);
    const GdiCall run = Texts(whole)[0];
    EXPECT_EQ(run.text, L"AB");
    ASSERT_EQ(run.dx.size(), 2u);
    // A half-width cell of a 22-unit-high text at 0.1 pixel a unit.
    EXPECT_NEAR(run.dx[0], 11, 1);
}

TEST_F(TextDrawing, FontWidthFollowsWidthRatioAndEscapementWholeDegrees)
{
    struct Case {
        double ratio;
        double placement;
        double own;
        int width, escapement;
    } cases[] = {
        {1.0, 0.0, 0.0, 0, 0},
        {0.5, 0.0, 0.0, -5, 0},       // (int)(20 / 2 * 0.5) = 5
        {1.0, 30.7, 10.0, 0, 400},    // the placement angle is whole degrees
        {1.0, 0.0, 12.55, 0, 125},
    };
    for (const Case& c : cases) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(L"AB");
        t.m_dWratio = c.ratio;
        t.m_dAngle = c.own;
        CDoublePoint rot(1000, 1000), sc(0, 0);
        r.DrawEntityTransformed(&dc, &t, nullptr, c.placement, &rot, 1.0, &sc, -1);
        auto texts = Texts(dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.lfWidth, c.width) << c.ratio;
        EXPECT_EQ(texts[0].font.lfHeight, -20);
        EXPECT_EQ(texts[0].font.lfEscapement, c.escapement) << c.placement;
        // The entity is as it was.
        EXPECT_EQ(t.m_dAngle, c.own);
        EXPECT_EQ(t.m_dWratio, c.ratio);
    }
}

TEST_F(TextDrawing, VerticalFaceOnlyForTextsWithoutAscii)
{
    source.faceInstalled = TRUE;
    struct Case {
        const wchar_t* text;
        bool at;
    } cases[] = {{L"漢字", true}, {L"漢A", false}, {L"AB", false}};
    for (const Case& c : cases) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(c.text);
        t.m_bVertical = 1;
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        auto texts = Texts(dc);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].font.lfFaceName[0] == u'@', c.at) << std::wstring(c.text);
        EXPECT_EQ(texts[0].font.lfEscapement, c.at ? -900 : 0);
    }
    // A face the main frame does not know is not used.
    source.faceInstalled = FALSE;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"漢字");
    t.m_bVertical = 1;
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    ASSERT_FALSE(Texts(dc).empty());
    EXPECT_NE(Texts(dc)[0].font.lfFaceName[0], u'@');
}

TEST_F(TextDrawing, UnderlineOfVerticalFaceRunsDownTheColumn)
{
    // The escapement of the vertical face is -900 tenths: -90 degrees.
    source.faceInstalled = TRUE;
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"漢字");
    t.m_bVertical = 1;
    t.m_bUnderLine = 1;
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    auto moves = dc.GetCalls("MoveTo");
    auto lines = dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].Arg(0), lines[0].Arg(0), 1);
    EXPECT_GT(std::abs(lines[0].Arg(1) - moves[0].Arg(1)), 5);

    // A horizontal text's underline stays horizontal.
    CRecordingDC flat;
    CText h = MakeText(L"AB");
    h.m_bUnderLine = 1;
    r.DrawTextEntity(&flat, &h, nullptr, 0, nullptr, 1.0, nullptr, -1);
    ASSERT_EQ(flat.GetCalls("LineTo").size(), 1u);
    EXPECT_EQ(flat.GetCalls("MoveTo")[0].Arg(1), flat.GetCalls("LineTo")[0].Arg(1));
}

TEST_F(TextDrawing, RubberBandShowsTheOutlineOnly)
{
    CEntityRenderer r(&view);
    {
        CRecordingDC dc;
        dc.SetROP2(R2_XORPEN);
        CText t = MakeText(L"ABC");
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_TRUE(Texts(dc).empty());
        auto outline = dc.GetCalls("Polyline");
        ASSERT_EQ(outline.size(), 1u);
        ASSERT_EQ(outline[0].points.size(), 5u);
        EXPECT_EQ(outline[0].points[0].x, outline[0].points[4].x);
        EXPECT_EQ(outline[0].pen.lopnColor, 0xFFFFFFu);
    }
    {
        // A dimension's value text shows nothing.
        CRecordingDC dc;
        dc.SetROP2(R2_XORPEN);
        r.m_bMeasureText = 1;
        CText t = MakeText(L"ABC");
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_TRUE(dc.GetCalls().size() <= 1u);  // only the raster operation set by the test
        EXPECT_TRUE(dc.GetCalls("Polyline").empty());
        r.m_bMeasureText = 0;
    }
}

TEST_F(TextDrawing, LinePitchByWidthOfTheNextLine)
{
    struct Case {
        const wchar_t* text;
        double space;
        int override;
        int pitchPixels;
    } cases[] = {
        {L"AB\r\nCD", 0.0, 0, 13},      // 0.6 x 220 = 132
        {L"AB\r\n漢字", 0.0, 0, 22},    // a full-width line: a whole height
        {L"AB\r\nCD", 30.0, 0, 16},     // plus the line spacing
        {L"AB\r\nCD", 0.0, 1, 22},      // forced 1.0
        {L"AB\r\n漢字", 0.0, 2, 13},    // forced 0.6
    };
    for (const Case& c : cases) {
        for (int layout : {0, 1}) {
            CEntityRenderer r(&view);
            CRecordingDC dc;
            CText t = MakeText(c.text, 220.0, layout);
            t.m_dLineSpace = c.space;
            t.m_nLineFactor = c.override;
            r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
            auto texts = Texts(dc);
            ASSERT_GE(texts.size(), 2u);
            EXPECT_NEAR(texts.back().Arg(1) - texts.front().Arg(1), c.pitchPixels, 1)
                << std::wstring(c.text) << " mode " << layout;
        }
    }
}

TEST_F(TextDrawing, TurnedTextsStackTheirLinesAlongTheTurn)
{
    // A quarter turn, from the placement, the text or both: the second line
    // lies 0.6 x 22 pixels to the right of the first.
    struct Case {
        double placement, own;
    } cases[] = {{90.0, 0.0}, {0.0, 90.0}, {45.0, 45.0}};
    for (const Case& c : cases) {
        for (int layout : {0, 1}) {
            CEntityRenderer r(&view);
            CRecordingDC dc;
            CText t = MakeText(L"A\r\nB", 220.0, layout);
            t.m_dAngle = c.own;
            CDoublePoint rot(1000, 1000), sc(0, 0);
            r.DrawEntityTransformed(&dc, &t, nullptr, c.placement, &rot, 1.0, &sc, -1);
            auto texts = Texts(dc);
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_NEAR(texts[1].Arg(0) - texts[0].Arg(0), 13, 1) << c.placement << "+" << c.own << " " << layout;
            EXPECT_NEAR(texts[1].Arg(1) - texts[0].Arg(1), 0, 1) << c.placement << "+" << c.own << " " << layout;
            EXPECT_EQ(t.m_ptOrigin, CDoublePoint(1000, 1000));
        }
    }
}

TEST_F(TextDrawing, ReferenceTextsBreakIntoColumns)
{
    EXPECT_EQ(KvSplitTextColumns(7, 0, 3), (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(KvSplitTextColumns(7, 5, 3), (std::vector<int>{3, 2}));
    EXPECT_EQ(KvSplitTextColumns(7, 0, 0), (std::vector<int>{7}));

    source.ioReference = L"L1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL6\r\nL7";
    source.perColumn = 3;
    CSymbol symbol;
    CEntityRenderer r(&view);
    r.m_pSymbol = &symbol;
    CRecordingDC dc;
    CText t = MakeText(L"*IE");
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    auto texts = Texts(dc);
    ASSERT_EQ(texts.size(), 7u);
    // Each column starts its width (two half-width characters: 220) + 30 further.
    EXPECT_EQ(texts[3].text, L"L4");
    EXPECT_EQ(texts[3].Arg(0) - texts[0].Arg(0), 25);
    EXPECT_EQ(texts[6].Arg(0) - texts[3].Arg(0), 25);
    EXPECT_EQ(texts[3].Arg(1), texts[0].Arg(1));
    EXPECT_EQ(t.m_ptOrigin.x, 1000.0);
    // In a rubber band a reference text shows nothing.
    CRecordingDC band;
    band.SetROP2(R2_XORPEN);
    r.DrawTextEntity(&band, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_TRUE(band.GetCalls("Polyline").empty());
}

TEST_F(TextDrawing, AttributeCodesResolveToTheirValues)
{
    view.pageNumber = 7;
    source.pageWidth = 3;
    CSymbol symbol;
    symbol.m_AttList.AddTail(new CSymAttText(L"*ds", L"A,B,C"));
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
    struct Case {
        const wchar_t* code;
        const wchar_t* shown;
    } cases[] = {
        {L"*ds", L"AB,C"},          // the first comma goes
        {L"*DN", L"CR1"},
        {L"*PG", L"007"},
        {L"X*NTY*NT", L"XY"},
        {L"*ZZ", L""},              // special marks show nothing
        {L"%%1", L""},
        {L"AB", L"AB"},
    };
    for (const Case& c : cases) {
        CEntityRenderer r(&view);
        r.m_pSymbol = &symbol;
        CRecordingDC dc;
        CText t = MakeText(c.code);
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(Shown(dc), std::wstring(c.shown)) << std::wstring(c.code);
        EXPECT_EQ(std::wstring(t.m_Text.GetString()), std::wstring(c.code));
    }
}

TEST_F(TextDrawing, TerminalCountersAdvancePerCodeAndContactCommentsFollowTheSwitch)
{
    CSymbol symbol;
    CEntityRenderer r(&view);
    r.m_pSymbol = &symbol;
    CRecordingDC dc;
    for (const wchar_t* code : {L"*TA", L"<*TA>", L"*TB"}) {
        CText t = MakeText(code);
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    }
    auto texts = Texts(dc);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, L"TA=0");
    EXPECT_EQ(texts[1].text, L"<TA=1>");
    EXPECT_EQ(texts[2].text, L"TB=0");

    // With contact comments off "*IC" shows nothing.
    Settings().concom.disp = 0;
    CRecordingDC off;
    CText ic = MakeText(L"*IC");
    r.DrawTextEntity(&off, &ic, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_TRUE(Texts(off).empty());
}

TEST_F(TextDrawing, IoReferencesAskTheMethodAndDirectionOfTheirCode)
{
    CSymbol symbol;
    source.ioReference = L"REF";
    struct Case {
        int method;
        const wchar_t* code;
        int askedMethod;
        BOOL from;
    } cases[] = {{0, L"*ID", 0, TRUE}, {0, L"*IS", 0, FALSE}, {1, L"*ID", 1, TRUE}, {2, L"*IS", 2, FALSE},
                 {3, L"*ID", 3, TRUE}, {3, L"*IS", 3, FALSE}, {9, L"*ID", 2, TRUE}, {9, L"*IS", 2, FALSE}};
    for (const Case& c : cases) {
        source.method = c.method;
        source.ioCode = c.code;
        source.asked.clear();
        CEntityRenderer r(&view);
        r.m_pSymbol = &symbol;
        CRecordingDC dc;
        CText t = MakeText(L"*IE");
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        ASSERT_EQ(source.asked.size(), 1u);
        EXPECT_EQ(source.asked[0].first, c.askedMethod);
        EXPECT_EQ(source.asked[0].second, c.from) << std::wstring(c.code);
        EXPECT_EQ(Shown(dc), L"REF");
    }
    // Without a key nothing is asked and nothing drawn.
    source.ioReference = L"";
    source.asked.clear();
    CEntityRenderer r(&view);
    r.m_pSymbol = &symbol;
    CRecordingDC dc;
    CText t = MakeText(L"*IE");
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_TRUE(source.asked.empty());
    EXPECT_TRUE(Texts(dc).empty());
}

TEST_F(TextDrawing, ContactCommentsWrapAndCoilCodesTakeTheirParts)
{
    CSymbol symbol;
    source.comment = L"MOTOR START RELAY";
    Settings().concom.rows = 2;
    Settings().concom.turnBytes = 6;
    CEntityRenderer r(&view);
    r.m_pSymbol = &symbol;
    CRecordingDC dc;
    CText t = MakeText(L"*IC");
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    auto texts = Texts(dc);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, L"MOTOR ");
    EXPECT_EQ(texts[1].text, L"START ");
    // Contact comments are spaced a whole height, whatever the lines hold.
    EXPECT_NEAR(texts[1].Arg(1) - texts[0].Arg(1), 22, 1);
    EXPECT_EQ(t.m_nLineFactor, 0);

    CRecordingDC coil;
    CText c = MakeText(L"[*HC]");
    r.DrawTextEntity(&coil, &c, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_EQ(Shown(coil), L"[C12]");
    CRecordingDC plc;
    CText p = MakeText(L"*gw:");
    r.DrawTextEntity(&plc, &p, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_EQ(Shown(plc), L"X10:");
}

// Contact and field comments take the layout of the contact display
// settings: a one-row comment moves to the lowest row unless the setting is
// off, a double-byte character at the row end moves by TURN2BAFTER, and the
// stepped PLC kind keeps its field comments whole and at the top.
TEST_F(TextDrawing, ContactCommentsFollowTheirLayoutSettings)
{
    KvScratchFolder plc;
    std::ofstream(plc.Native("PcTable.txt")) << "[Models]\n0, 0, -, -, None\n5, 24, -, -, Stepped\n";
    ASSERT_TRUE(CPcTable::Load(CString(plc.path.c_str())));
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    struct Case {
        const char* name;
        const wchar_t* code;
        const wchar_t* comment;
        int stepLowered, turn2bAfter;
        WORD plcType;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"lowered", L"*IC", L"PUMP", 1, 0, 0, {L"", L"PUMP"}},
        {"not lowered", L"*IC", L"PUMP", 0, 0, 0, {L"PUMP"}},
        {"wide char moves earlier", L"*IC", L"aアイウ", 0, 0, 0, {L"aア", L"イウ"}},
        {"wide char moves later", L"*IC", L"aアイウ", 0, 1, 0, {L"aアイ", L"ウ"}},
        {"field lowered", L"*I1", L"PUMP", 1, 0, 0, {L"", L"PUMP"}},
        {"stepped kind unbroken", L"*I1", L"ABCDEFGH", 1, 0, 5, {L"ABCDEFGH"}},
        {"other kind broken", L"*I1", L"ABCDEFGH", 0, 0, 0, {L"ABCD", L"EFGH"}},
    };
    for (const Case& c : cases) {
        Settings().concom.rows = 2;
        Settings().concom.turnBytes = 4;
        Settings().concom.stepLowered = c.stepLowered;
        Settings().concom.turn2bafter = c.turn2bAfter;
        doc.m_ZbnHeader.plcType = c.plcType;
        source.comment = c.comment;
        CSymbol symbol;
        CEntityRenderer r(&view, &doc);
        r.m_pSymbol = &symbol;
        CRecordingDC dc;
        CText t = MakeText(c.code);
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        std::vector<std::wstring> lines;
        for (const GdiCall& call : Texts(dc))
            if (!call.text.empty())
                lines.push_back(call.text);
        // Blank rows are not drawn: count them from the first drawn row.
        std::vector<std::wstring> drawn;
        for (const std::wstring& line : c.lines)
            if (!line.empty())
                drawn.push_back(line);
        EXPECT_EQ(lines, drawn) << c.name;
        if (c.lines.size() == 2 && c.lines[0].empty() && !lines.empty()) {
            CRecordingDC top;
            CText flat = MakeText(c.code);
            Settings().concom.stepLowered = 0;
            r.DrawTextEntity(&top, &flat, nullptr, 0, nullptr, 1.0, nullptr, -1);
            auto firstDrawn = [](const CRecordingDC& d) {
                for (const GdiCall& call : Texts(d))
                    if (!call.text.empty())
                        return call.Arg(1);
                return 0;
            };
            EXPECT_GT(std::abs(firstDrawn(dc) - firstDrawn(top)), 10) << c.name << ": not a row lower";
        }
    }
    CPcTable::Load(CString((plc.path + "/none").c_str()));
}

TEST_F(TextDrawing, FormatKeywordsExpandOrHide)
{
    source.keywords[L"$DWG"] = L"E-100";
    struct Case {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {
        {L"$DWG", L"E-100"},
        {L"!HIDDEN", L""},
        {L"*=X", L""},
        {L"PLAIN", L"PLAIN"},
        {L"*X", L"*X"},
    };
    for (const Case& c : cases) {
        CEntityRenderer r(&view);
        r.m_bFormat = 1;
        CRecordingDC dc;
        CText t = MakeText(c.text);
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(Shown(dc), std::wstring(c.shown)) << std::wstring(c.text);
    }
    // Outside the format a "!" text is an ordinary text.
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"!HIDDEN");
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    EXPECT_EQ(Shown(dc), L"!HIDDEN");
}

TEST_F(TextDrawing, StripLeadingMarkerDropsCodeOneOnly)
{
    struct Case {
        std::wstring in, out;
    } cases[] = {{std::wstring(1, wchar_t(1)) + L"AB", L"AB"}, {L"AB", L"AB"}, {L"", L""},
                 {std::wstring(1, wchar_t(2)) + L"A", std::wstring(1, wchar_t(2)) + L"A"}};
    for (const Case& c : cases) {
        CString s(c.in.c_str());
        CEntityRenderer::StripLeadingMarker(s);
        EXPECT_EQ(std::wstring(s.GetString()), c.out);
    }
}

TEST_F(TextDrawing, CircumFirstCharacterAngles)
{
    const double pi = 3.14159265358979;
    struct Case {
        int n;
        double angle;
    } cases[] = {
        {1, pi / 2},
        {2, pi},
        {3, 2 * pi / 3 + pi / 2},
        {4, 5 * pi / 4},   // the truncated 4.71238898 falls just short of 6 quarter steps
        {6, 4 * pi / 3},
        {8, 11 * pi / 8},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(KvCircumFirstAngle(c.n, 2 * pi / c.n), c.angle, 1e-9) << c.n;
}

TEST_F(TextDrawing, CircumStringPlacesEveryCharacterOnTheCircle)
{
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CCircumStr c;
    c.SetText(L"ABCD");
    c.m_ptCenter = CDoublePoint(2000, 1500);
    c.m_dRadius = 500;
    c.m_dHeight = 100;
    c.m_dSweepAngle = 2 * 3.14159265358979;
    r.DrawCircumText(&dc, &c, nullptr, 0, nullptr, 1.0, nullptr, -1);
    auto texts = Texts(dc);
    ASSERT_EQ(texts.size(), 4u);
    for (const GdiCall& t : texts) {
        const double dx = t.Arg(0) - 200.0, dy = t.Arg(1) - 147.0;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 59.0, 2.0) << std::wstring(t.text);  // 500 + 0.9 x 100
    }
    // The first character stands near 5 pi / 4: lower left of the centre.
    EXPECT_LT(texts[0].Arg(0), 200);
    EXPECT_GT(texts[0].Arg(1), 147);
    EXPECT_EQ(c.m_dWratio, 1.0);
}

TEST_F(TextDrawing, OptionAreaCrossedOutWhileItsConditionIsFalse)
{
    CMapStringToOb map;
    source.optionMap = &map;
    struct Case {
        int value;
        size_t segments;
    } cases[] = {{0, 6}, {1, 4}};
    for (const Case& c : cases) {
        SetOptionMapEntry(&map, L"OPT", L"", L"", c.value);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        COption o;
        o.m_rcArea = CDoubleRect(1000, 2000, 2000, 1000);
        o.m_strName = L"OPT";
        r.DrawOption(&dc, &o, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(dc.GetCalls("LineTo").size(), c.segments) << c.value;
        // The name label at the leftmost upper corner.
        auto texts = Texts(dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, L"OPT");
        EXPECT_EQ(texts[0].Arg(0), 100);
    }
    FreeOptionMap(&map);
}

} // namespace

// Erasing a turned text repaints where it lay: a quarter turn stands the
// line upright above its origin, and that is what is invalidated, not the
// box the text would take unturned.
TEST_F(TextDrawing, ErasingATurnedTextInvalidatesWhereItLay)
{
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"ABCD");
    t.m_dAngle = 90.0;
    view.invalidRects.clear();
    r.DrawEntity(&dc, &t, 10);
    ASSERT_FALSE(view.invalidRects.empty());
    // World (1110, 1200): inside the upright line, above the origin; the
    // unturned box lies below y 1000.
    const CPoint inside(111, 177);
    bool covered = false;
    for (const RECT& rc : view.invalidRects)
        covered = covered || CRect(rc).PtInRect(inside);
    EXPECT_TRUE(covered);
}

// Coil and contact comments of a ladder page stand off their symbol by its
// comment offset: along x on a normal page, along y on an exchanged one;
// other attributes and pages of other kinds stay where they are.
TEST_F(TextDrawing, CommentsOfALadderPageStandOffByTheSymbolsCommentOffset)
{
    CSymbol symbol;
    symbol.m_AttList.AddTail(new CSymAttText(L"*GC", L"PUMP"));
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
    struct Case {
        const wchar_t* code;
        WORD pageKind, layout;
        int dx, dy;   // pixels
    } cases[] = {
        {L"*GC", 1, 0, 50, 0},
        {L"*GC", 1, 1, 0, -50},
        {L"*GC", 7, 0, 0, 0},
        {L"*DN", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        view.page.pageKind = c.pageKind;
        view.page.gridLayout = c.layout;
        CPoint at[2];
        for (int i = 0; i < 2; ++i) {
            symbol.m_dCommentOffset = i == 0 ? 0.0 : 500.0;
            CEntityRenderer r(&view);
            r.m_pSymbol = &symbol;
            CRecordingDC dc;
            CText t = MakeText(c.code);
            r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
            auto texts = Texts(dc);
            ASSERT_EQ(texts.size(), 1u) << std::wstring(c.code);
            at[i] = CPoint(texts[0].Arg(0), texts[0].Arg(1));
        }
        EXPECT_EQ(at[1].x - at[0].x, c.dx) << std::wstring(c.code) << " kind " << c.pageKind << " layout " << c.layout;
        EXPECT_EQ(at[1].y - at[0].y, c.dy) << std::wstring(c.code) << " kind " << c.pageKind << " layout " << c.layout;
    }
    view.page.pageKind = 0;
    view.page.gridLayout = 0;
}

// While texts are typed in, a selected text shows no grips.
TEST_F(TextDrawing, SelectedTextsShowNoGripsWhileTextsAreTypedIn)
{
    struct Typing : CRenderCommandSource {
        BOOL IsTextInputRunning() override { return TRUE; }
    } typing;
    size_t grips[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (i == 1)
            KvSetRenderCommandSource(&typing);
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(L"AB");
        t.m_nSelect = 1;
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        grips[i] = dc.GetCalls("Rectangle").size();
    }
    KvSetRenderCommandSource(nullptr);
    EXPECT_GT(grips[0], 0u);
    EXPECT_EQ(grips[1], 0u);
}

// Texts take their fonts from the installed cache; without one the drawer
// makes its own of the same values.
TEST_F(TextDrawing, FontsComeFromTheInstalledCache)
{
    int asked = 0;
    std::vector<std::unique_ptr<CFont>> made;
    KvSetRenderFontFunction([&](int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                const CString& face, BOOL italic) {
        ++asked;
        made.push_back(std::make_unique<CFont>());
        made.back()->CreateFont(height, width, escapement, orientation, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0,
                                charSet, 0, 0, 0, 0, face);
        return static_cast<HFONT>(made.back()->GetSafeHandle());
    });
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"AB");
    t.m_dAngle = 30.0;
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    KvSetRenderFontFunction({});
    EXPECT_EQ(asked, 1);
    auto texts = Texts(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font.lfHeight, -20);
    EXPECT_EQ(texts[0].font.lfEscapement, 300);
}

// The drawer keeps its line and copy buffers from text to text: each text
// draws the same calls after any other as alone, and keeps its own string.
TEST_F(TextDrawing, EachTextDrawsAsAloneAfterOthers)
{
    struct Case {
        const wchar_t* text;
        int layout;
        BOOL vertical;
        const wchar_t* shown;
    } cases[] = {
        {L"LONGER FIRST LINE\r\nAB\r\nCDE", 0, FALSE, L"LONGER FIRST LINEABCDE"},
        {L"A", 0, FALSE, L"A"},
        {L"\r\n\r\nX", 0, FALSE, L"X"},
        {L"ONE\nTWO\n", 0, FALSE, L"ONTW"},
        {L"AB\n\nCD\r\n", 0, FALSE, L"ACD"},
        {L"\x0001MARKED\r\nLINE", 0, FALSE, L"MARKEDLINE"},
        {L"\x65e5\x672c\x8a9e\r\nab\x65e5", 0, FALSE, L"\x65e5\x672c\x8a9e" L"ab\x65e5"},
        {L"WHOLE LINE AT ONCE\r\nAND ANOTHER", 1, FALSE, L"WHOLE LINE AT ONCEAND ANOTHER"},
        {L"TATE\r\nGAKI", 0, TRUE, L"TATEGAKI"},
        {L"QQ", 0, FALSE, L"QQ"},
    };
    auto draw = [&](CEntityRenderer& r, const Case& c, size_t i) {
        CRecordingDC dc;
        CText t = MakeText(c.text, 220.0, c.layout);
        t.m_bVertical = c.vertical;
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(std::wstring(t.m_Text.GetString()), std::wstring(c.text));
        // Paragraphs end before the character ahead of a line feed (the CR
        // of a pair).
        EXPECT_EQ(Shown(dc), std::wstring(c.shown)) << i;
        std::vector<std::wstring> calls;
        for (const GdiCall& call : dc.GetCalls()) {
            std::wstring line(call.name.begin(), call.name.end());
            for (int a : call.args)
                line += L" " + std::to_wstring(a);
            for (int a : call.dx)
                line += L" d" + std::to_wstring(a);
            line += L" " + call.text;
            calls.push_back(line);
        }
        return calls;
    };
    const size_t n = std::size(cases);
    std::vector<std::vector<std::wstring>> alone;
    // Alone: on a thread of its own, whose kept buffers are new.
    for (const Case& c : cases) {
        std::thread([&] {
            CEntityRenderer r(&view);
            alone.push_back(draw(r, c, alone.size()));
        }).join();
        EXPECT_FALSE(alone.back().empty()) << std::wstring(c.text).size();
    }
    CEntityRenderer r(&view);
    for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = round == 1 ? n - 1 - k : k;
            EXPECT_EQ(draw(r, cases[i], i), alone[i]) << "case " << i << " round " << round;
        }
    }
}

// Without the cache the drawer keeps the fonts it makes: each text still
// gets the font of its own look, after many other looks and in any order.
TEST_F(TextDrawing, KeptFontsFollowEachTextsLook)
{
    struct Case {
        double height, ratio, angle;
        BOOL bold;
        const wchar_t* face;
        BYTE charSet;
    } cases[] = {
        {220, 1.0, 0, FALSE, L"MS Gothic", 128},
        {330, 1.0, 0, FALSE, L"MS Gothic", 128},
        {220, 0.5, 0, FALSE, L"MS Gothic", 128},
        {220, 1.0, 30, FALSE, L"MS Gothic", 128},
        {220, 1.0, 0, TRUE, L"MS Gothic", 128},
        {220, 1.0, 0, FALSE, L"MS Mincho", 128},
        {220, 1.0, 0, FALSE, L"MS Gothic", 0},
    };
    auto fontOf = [&](const Case& c) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(L"AB", c.height);
        t.m_dWratio = c.ratio;
        t.m_dAngle = c.angle;
        t.m_bBold = c.bold;
        t.m_FontName = c.face;
        t.m_nCharSet = c.charSet;
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        auto texts = Texts(dc);
        return texts.empty() ? LOGFONTW{} : texts[0].font;
    };
    // What a fresh font of each look gives.
    std::vector<std::unique_ptr<CFont>> made;
    KvSetRenderFontFunction([&](int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                                const CString& face, BOOL italic) {
        made.push_back(std::make_unique<CFont>());
        made.back()->CreateFont(height, width, escapement, orientation, bold ? FW_BOLD : FW_NORMAL, italic, 0, 0,
                                charSet, 0, 0, 0, 0, face);
        return static_cast<HFONT>(made.back()->GetSafeHandle());
    });
    std::vector<LOGFONTW> fresh;
    for (const Case& c : cases)
        fresh.push_back(fontOf(c));
    KvSetRenderFontFunction({});
    auto same = [](const LOGFONTW& a, const LOGFONTW& b) {
        return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
               a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
               a.lfCharSet == b.lfCharSet && GetLogFontFaceName(a) == GetLogFontFaceName(b);
    };
    const size_t n = std::size(cases);
    for (int round = 0; round < 3; ++round) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = round == 1 ? n - 1 - k : k;
            EXPECT_TRUE(same(fontOf(cases[i]), fresh[i])) << "round " << round << ", case " << i;
        }
        // More looks than are kept, between rounds.
        for (int h = 0; h < 40; ++h)
            fontOf(Case{100.0 + 11 * h, 1.0, 0, FALSE, L"MS Gothic", 128});
    }
}

// Character by character, a vertical text's underline runs beside its
// column, as long as the column.
TEST_F(TextDrawing, VerticalTextsDrawnByCharacterKeepTheirUnderline)
{
    CEntityRenderer r(&view);
    CRecordingDC dc;
    CText t = MakeText(L"漢字", 220.0, 0);
    t.m_bVertical = 1;
    t.m_bUnderLine = 1;
    r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
    auto moves = dc.GetCalls("MoveTo");
    auto lines = dc.GetCalls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].Arg(0), lines[0].Arg(0), 1);
    EXPECT_GT(std::abs(lines[0].Arg(1) - moves[0].Arg(1)), 20);
}

// The search windows' current hit on the shown page is filled red: a plain
// text by its place and string, an attribute text by its symbol, place and
// attribute number too.
TEST_F(TextDrawing, TheCurrentSearchHitIsFilledRed)
{
    CLentraxDoc doc;
    view.document = &doc;
    view.pageNumber = 2;
    CTextSearch hit;
    hit.m_nPage = 2;
    hit.m_strFound = L"ABC";
    hit.m_ptPos = CDoublePoint(1000, 1000);
    // The test's own hit, changed below: shared without an owner.
    doc.m_pCurrentSearchHit = std::shared_ptr<const void>(std::shared_ptr<void>(), &hit);
    auto redFills = [](const CRecordingDC& dc) {
        size_t n = 0;
        for (const GdiCall& c : dc.GetCalls("Polygon"))
            n += c.brush.lbColor == 255 ? 1 : 0;
        return n;
    };
    struct Case {
        const wchar_t* text;
        double x;
        int page;
        size_t fills;
    } cases[] = {
        {L"ABC", 1000, 2, 1},
        {L"ABD", 1000, 2, 0},   // another string
        {L"ABC", 1001, 2, 0},   // another place
        {L"ABC", 1000, 3, 0},   // another page shown
    };
    for (const Case& c : cases) {
        view.pageNumber = c.page;
        CEntityRenderer r(&view);
        CRecordingDC dc;
        CText t = MakeText(c.text);
        t.m_ptOrigin.x = c.x;
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(redFills(dc), c.fills) << std::wstring(c.text) << " " << c.x << " page " << c.page;
    }

    // An attribute text: the symbol's number and place and the attribute.
    CSymbol symbol;
    symbol.m_nSymNo = 12;
    symbol.m_ptOrigin = CDoublePoint(500, 500);
    symbol.m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
    hit.m_strFound = L"CR1";
    hit.m_ptPos = symbol.m_ptOrigin;
    hit.m_nSymNo = 12;
    hit.m_nAttIndex = 0;
    view.pageNumber = 2;
    for (int symNo : {12, 13}) {
        symbol.m_nSymNo = static_cast<WORD>(symNo);
        CEntityRenderer r(&view);
        r.m_pSymbol = &symbol;
        CRecordingDC dc;
        CText t = MakeText(L"*DN");
        r.DrawTextEntity(&dc, &t, nullptr, 0, nullptr, 1.0, nullptr, -1);
        EXPECT_EQ(redFills(dc), symNo == 12 ? 1u : 0u) << symNo;
    }
    doc.m_pCurrentSearchHit = nullptr;
    view.document = nullptr;
    view.pageNumber = 1;
}
