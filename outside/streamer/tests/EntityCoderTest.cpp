// Entities go through our own coding whole: every member of every kind, the
// common members the flat records lose, a symbol's attribute texts and own
// definition, and damaged input fails without leaks or partial results.
#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Block.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Ellipse.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/EntityCoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

void SetCommon(CEntity& e, int seed)
{
    e.m_nLayer = static_cast<WORD>(200 + seed);
    e.m_Color = RGB(10, 20, 30 + seed);
    e.m_bColorByLayer = 1;
    e.m_nLst = 7;
    e.m_bLstByLayer = 1;
    e.m_nPen = 3;
    e.m_bPenByLayer = 1;
    e.m_nGroup = 2;
    e.m_nGroupNo = 0x12345678u + static_cast<DWORD>(seed);
    e.m_bCable = 1;
    e.m_bOriginal = 1;
    e.m_nLink = 9;
    // Working state, which stays behind.
    e.m_nSelect = 1;
    e.m_bGhost = 1;
}

void ExpectSameCommon(const CEntity& a, const CEntity& b)
{
    EXPECT_EQ(a.m_nType, b.m_nType);
    EXPECT_EQ(a.m_nLayer, b.m_nLayer);
    EXPECT_EQ(a.m_Color, b.m_Color);
    EXPECT_EQ(a.m_bColorByLayer, b.m_bColorByLayer);
    EXPECT_EQ(a.m_nLst, b.m_nLst);
    EXPECT_EQ(a.m_bLstByLayer, b.m_bLstByLayer);
    EXPECT_EQ(a.m_nPen, b.m_nPen);
    EXPECT_EQ(a.m_bPenByLayer, b.m_bPenByLayer);
    EXPECT_EQ(a.m_nGroup, b.m_nGroup);
    EXPECT_EQ(a.m_nGroupNo, b.m_nGroupNo);
    EXPECT_EQ(a.m_bCable, b.m_bCable);
    EXPECT_EQ(a.m_bOriginal, b.m_bOriginal);
    EXPECT_EQ(a.m_nLink, b.m_nLink);
}

void FillText(CText& t, int seed)
{
    SetCommon(t, seed);
    t.m_nAreaKind = 1;
    t.m_rcArea = CDoubleRect(1, 2, 3, 4);
    t.m_ptOrigin = CDoublePoint(5.5, 6.5);
    t.m_bVertical = 1;
    t.m_nPosiH = 2;
    t.m_nPosiV = 2;
    t.m_dLineSpace = 1.5;
    t.m_dHeight = 35;
    t.m_dAngle = 90;
    t.m_dSlant = 15;
    t.m_bBold = 1;
    t.m_dWratio = 0.8;
    t.m_dPitch = 0.1;
    t.m_nLayoutMode = 1;
    t.m_bUnderLine = 1;
    t.m_Text = L"\x5236\x5fa1\x76e4 R1";
    t.m_FontName = L"MS Gothic";
    t.m_nCharSet = 128;
    t.m_nVertLineDir = 1;
    t.m_nLineFactor = 2;
    t.m_nOldFontKind = 3;
    t.m_bOwnFont = 1;
    t.m_nOrder = 4;
    t.m_bImported = 1;
    t.m_bProportional = 1;
    t.m_dIntervalRatio = 0.25;
    t.m_dLfInterval = 12;
    t.m_nLeMethod = 2;
    t.m_bLfLeft = 1;
    t.m_strTag = L"TG1";
    t.m_nTagValue = 77;
}

std::unique_ptr<CSymbol> MakeSymbol(int seed)
{
    auto s = std::make_unique<CSymbol>();
    SetCommon(*s, seed);
    s->m_ptOrigin = CDoublePoint(100, 200);
    s->m_nSymNo = 1234;
    s->m_dAngle = 270;
    s->m_dScale = 0.2;
    s->m_nValue = 5;
    s->m_bOwn2 = 1;
    s->m_ptOwnBase = CDoublePoint(-3, -4);
    s->m_bOwnFound = 1;
    for (int i = 0; i < CSymbol::HEADER_SIZE; ++i)
        s->m_OwnHeader[i] = static_cast<BYTE>(i * 7 + seed);
    s->m_strLibName = L"CONTROL.STL";
    auto* a1 = new CSymAttText(L"*DN", L"MC1");
    a1->m_FontName = L"MS Mincho";
    a1->m_nCharSet = 128;
    a1->m_bVisible = 0;
    a1->m_nHighlight = 2;
    s->m_AttList.AddTail(a1);
    s->m_AttList.AddTail(new CSymAttText(L"*LC", L""));
    s->m_AttList.AddTail(new CSymAttText(L"*CM", L"\x4e3b\x56de\x8def"));
    s->AttTextPuttingTogether();
    s->m_nLineCount = 2;
    s->m_nConnectMask = 3;
    s->m_nContactForm = 4;
    s->m_nTaTbMark = 1;
    s->m_bMark2 = 1;
    s->m_dCommentOffset = 12.5;
    s->m_dParallelOffset = 7.25;
    s->m_nNotchCount = 6;
    s->m_nNotchMask = 0x7FFF;
    s->m_nTerminalCount = 8;
    s->m_nTerminalMask = 0xF0;
    s->m_nFrom = 11;
    s->m_nTo = 12;
    s->m_nValueA = 13;
    s->m_nValueB = 14;
    s->m_nRefMarkCount = 15;
    s->m_bAddress = 0;
    return s;
}

// The own definition: a line run, a circle, and a segment after the circle
// (which starts from nothing).
void GiveOwnDefinition(CSymbol& s)
{
    s.m_pOwnList = new CEntityList;
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    pen->m_nAux = 1;
    s.m_pOwnList->AddTail(pen);
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(10, 0)));
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(10, 10)));
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(5, 5);
    c->m_dRadius = 2;
    s.m_pOwnList->AddTail(c);
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(20, 20)));
    s.m_bOwn = 1;
}

bool SameFigure(const CEntity& a, const CEntity& b)
{
    if (a.m_nType != b.m_nType)
        return false;
#define KV_SAME(kind, cls) \
    case kind: return static_cast<const cls&>(a) == static_cast<const cls&>(b);
    switch (a.m_nType) {
        KV_SAME(ENTITY_MOVEPEN, CMovePen)
        KV_SAME(ENTITY_LINE, CLine)
        KV_SAME(ENTITY_CIRCLE, CCircle)
        KV_SAME(ENTITY_ARC, CArc)
        KV_SAME(ENTITY_PLLINE, CPlLine)
        KV_SAME(ENTITY_SPLINE, CSpLine)
        KV_SAME(ENTITY_IPOINT, CIPoint)
        KV_SAME(ENTITY_ELLIPSE, CEllipse)
        KV_SAME(ENTITY_PAINT, CPaint)
        KV_SAME(ENTITY_BLOCK, CBlock)
        KV_SAME(ENTITY_TEXT, CText)
        KV_SAME(ENTITY_CIRCUMSTR, CCircumStr)
        KV_SAME(ENTITY_MEASUREMENT, CMeasurement)
        KV_SAME(ENTITY_ASSISTLINE, CAssistLine)
        KV_SAME(ENTITY_OPTION, COption)
        KV_SAME(ENTITY_SYMBOL, CSymbol)
        KV_SAME(ENTITY_CONTPOINT, CContPoint)
        KV_SAME(ENTITY_ARROW, CArrow)
        KV_SAME(ENTITY_FLOW, CFlow)
        KV_SAME(ENTITY_MARKING, CMarking)
        KV_SAME(ENTITY_ELECLINE, CElecLine)
        KV_SAME(ENTITY_OR, COR)
        KV_SAME(ENTITY_TACHIAGE, CTachiage)
        KV_SAME(ENTITY_OLEOBJECT, COleObject)
    default: return false;
    }
#undef KV_SAME
}

Bytes Encode(const CEntity& e)
{
    CByteWriter w;
    EXPECT_TRUE(CEntityCoder::WriteEntity(w, e));
    return w.Data();
}

std::unique_ptr<CEntity> Decode(const Bytes& bytes, CString& error)
{
    CByteReader r(bytes.data(), bytes.size());
    std::unique_ptr<CEntity> e(CEntityCoder::ReadEntity(r, error));
    if (e) {
        EXPECT_TRUE(r.AtEnd());
    }
    return e;
}

struct KindCase {
    const char* name;
    std::function<std::unique_ptr<CEntity>()> make;
};

const CDoublePoint kPts[3] = {CDoublePoint(1, 2), CDoublePoint(3, 4), CDoublePoint(-5, 6.5)};

std::vector<KindCase> EveryKind()
{
    return {
        {"MovePen",
         [] {
             auto e = std::make_unique<CMovePen>(CDoublePoint(1.5, -2.5));
             e->m_nAux = 1;
             e->m_nDivide = 9;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Line",
         [] {
             auto e = std::make_unique<CLine>(CDoublePoint(3, 4));
             e->m_nAux = 1;
             e->m_nDivide = 5;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Circle",
         [] {
             auto e = std::make_unique<CCircle>();
             e->m_ptCenter = CDoublePoint(7, 8);
             e->m_dRadius = 9;
             e->m_dRadius2 = 4;
             e->m_dAngle = 0.5;
             e->m_bPaint = 1;
             e->m_nPaintStyle = 3;
             e->m_nEtc1 = 11;
             e->m_nEtc2 = 12;
             e->m_nAux = 1;
             e->m_bConnectDot = 1;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Arc",
         [] {
             auto e = std::make_unique<CArc>();
             e->m_ptCenter = CDoublePoint(1, 1);
             e->m_dRadius = 5;
             e->m_dRadius2 = 3;
             e->m_dAngle = 0.25;
             e->m_dStartAngle = 1;
             e->m_dSweepAngle = 2;
             e->m_nAux = 1;
             e->m_ptExtra = CDoublePoint(9, 9);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"PlLine",
         [] {
             auto e = std::make_unique<CPlLine>();
             e->SetPoints(CDoublePoint(0, 1), kPts, 3);
             e->m_nState = 2;
             e->m_MarkedPoints = {CDoublePoint(8, 8)};
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"SpLine",
         [] {
             auto e = std::make_unique<CSpLine>();
             e->SetPoints(CDoublePoint(0, 1), kPts, 2);
             e->m_nState = 1;
             e->m_bOpen = 0;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"IPoint",
         [] {
             auto e = std::make_unique<CIPoint>(CDoublePoint(4, 4));
             e->m_nFlag = 0xABCDu;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Ellipse", [] { return std::unique_ptr<CEntity>(std::make_unique<CEllipse>()); }},
        {"Paint",
         [] {
             auto e = std::make_unique<CPaint>();
             e->SetPolygon(kPts, 3);
             e->m_nHatch = 4;
             e->m_bOutline = 1;
             e->m_bOpaque = 1;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Block", [] { return std::unique_ptr<CEntity>(std::make_unique<CBlock>()); }},
        {"Text",
         [] {
             auto e = std::make_unique<CText>();
             FillText(*e, 1);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"CircumStr",
         [] {
             auto e = std::make_unique<CCircumStr>();
             e->SetText(L"ROUND \x5186");
             e->m_bInner = 1;
             e->m_ptCenter = CDoublePoint(2, 3);
             e->m_dRadius = 40;
             e->m_dStartAngle = 0.5;
             e->m_dSweepAngle = 3;
             e->m_dHeight = 25;
             e->m_dSlant = 10;
             e->m_bBold = 1;
             e->m_FontName = L"Meiryo";
             e->m_nCharSet = 128;
             e->m_dWratio = 0.7;
             e->m_dIntervalRatio = 0.3;
             e->m_dLfInterval = 4;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Measurement",
         [] {
             auto e = std::make_unique<CMeasurement>();
             e->m_nKind = 5;
             e->m_nMark = 3;
             e->m_dDist = 1;
             e->m_dHeight = 2;
             e->m_dAmount = 3;
             e->m_dChgVal = 4;
             e->m_nKeta = 3;
             e->m_ptMid = CDoublePoint(5, 6);
             e->m_ptPos = CDoublePoint(7, 8);
             e->m_bDecimalCut = 1;
             e->m_dAngle = 45;
             e->m_bFree = 1;
             e->m_ptCenter = CDoublePoint(9, 10);
             e->m_dRadius = 11;
             e->m_dStartAngle = 0.1;
             e->m_dSweepAngle = 0.2;
             e->SetPoints(kPts, 3);
             FillText(e->m_Text, 4);
             e->m_nRadiusMode = 1;
             e->m_bOuterArrow1 = 1;
             e->m_bOuterArrow2 = 1;
             e->m_bWork = 1;
             e->m_bNoCenterMark = 1;
             e->m_strUpper = L"+0.1";
             e->m_strLower = L"-0.2";
             e->m_dArrow = 30;
             e->m_dMimi = 60;
             e->m_dScale = 2;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"AssistLine",
         [] {
             auto e = std::make_unique<CAssistLine>();
             e->m_Point = CDoublePoint(3, 3);
             e->m_dAngle = 1.25;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Option",
         [] {
             auto e = std::make_unique<COption>();
             e->m_rcArea = CDoubleRect(0, 0, 100, 50);
             e->m_nMode = 2;
             e->m_nOptionNo = 17;
             e->m_strCondition = L"A&B";
             e->m_bByCondition = 1;
             e->m_strName = L"OPT-A";
             e->m_strName2 = L"ALT";
             e->m_bAltName = 1;
             e->m_strValue1 = L"V1";
             e->m_strValue2 = L"V2";
             e->m_strComment1 = L"C1";
             e->m_strComment2 = L"C2";
             e->m_bOn = 1;
             e->m_nPrintMode = 2;
             e->m_nNamePos = 3;
             e->m_nCommentPos = 1;
             e->m_nCommentFlag = 3;
             e->m_ptMarker = CDoublePoint(4, 4);
             e->m_bMarker = 1;
             e->m_bEnable = 0;
             e->m_bStored = 1;
             for (int i = 0; i < 5; ++i)
                 e->m_nNumber[i] = 100 + i;
             e->SetPoints(kPts, 3);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Symbol",
         [] {
             auto s = MakeSymbol(2);
             GiveOwnDefinition(*s);
             return std::unique_ptr<CEntity>(std::move(s));
         }},
        {"ContPoint",
         [] {
             auto e = std::make_unique<CContPoint>();
             e->SetPoint(CDoublePoint(6, 7));
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Arrow",
         [] {
             auto e = std::make_unique<CArrow>();
             e->m_nStyle = 2;
             e->m_ptStart = CDoublePoint(1, 1);
             e->SetPoints(kPts, 2);
             e->m_bBoth = 1;
             e->m_nLineForm = 2;
             e->m_dArrowSize = 25;
             e->m_nArrowKind = 3;
             e->m_nCommentKind = 2;
             e->m_dBaloonR = 44;
             e->m_ptBaloon = CDoublePoint(9, 9);
             e->m_bComment = 1;
             FillText(e->m_Text, 5);
             e->m_ptRef2 = CDoublePoint(2, 2);
             e->m_nArrowType = 2;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Flow",
         [] {
             auto e = std::make_unique<CFlow>();
             e->m_rcFrame = CDoubleRect(0, 0, 80, 40);
             e->m_ptTail = CDoublePoint(100, -20);
             e->m_ptCorner = CDoublePoint(1, 2);
             e->m_dAngle = 30;
             e->m_ptCenter = CDoublePoint(40, 20);
             e->m_dTailRatio = 0.3;
             e->m_dCornerRatio = 0.1;
             e->m_dBodyRatio = 0.9;
             e->m_nShape = 1;
             e->m_bFill = 0;
             FillText(e->m_Text, 6);
             e->m_strComment = L"note";
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Marking",
         [] {
             auto e = std::make_unique<CMarking>();
             e->m_ptTopLeft = CDoublePoint(0, 10);
             e->m_ptBottomRight = CDoublePoint(10, 0);
             e->SetText(L"\x8981\x78ba\x8a8d");
             e->m_strLabel = L"R2";
             e->m_Strokes.push_back({{CPoint(1, 2), CPoint(3, -4)}, 5, 6});
             e->m_Strokes.push_back({{}, 7, 8});
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"ElecLine",
         [] {
             auto e = std::make_unique<CElecLine>();
             e->m_ptStart = CDoublePoint(0, 0);
             e->m_ptEnd = CDoublePoint(0, 100);
             e->m_nLineKind = 0;
             e->m_bHorizontal = 0;
             e->m_nPhaseStart = 3;
             e->m_nPhaseEnd = 4;
             e->m_nShapeStart = 1;
             e->m_nShapeEnd = 2;
             e->m_nMarkSize = 12;
             e->m_nPatternStart = 123;
             e->m_nPatternEnd = 321;
             e->m_nPitchX = 5;
             e->m_nPitchY = 6;
             e->m_nPitchT = 7;
             e->m_bConnectStart = 1;
             e->m_bConnectEnd = 1;
             e->m_nCrossStateStart = 2;
             e->m_nCrossStateEnd = 3;
             e->m_nStateStart = 4;
             e->m_nStateEnd = 5;
             e->m_nPatternGroup = 6;
             e->m_nJointPattern = 4321;
             e->m_bReverse = 1;
             e->m_nEndFlagStart = 8;
             e->m_nEndFlagEnd = 9;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"OR",
         [] {
             auto e = std::make_unique<COR>();
             for (int i = 0; i < 4; ++i) {
                 e->m_Points[i] = CDoublePoint(i, -i);
                 e->m_nPattern[i] = 10u + static_cast<DWORD>(i);
             }
             e->m_nCount = 4;
             e->m_nDir = 0;
             e->m_nPhase = 3;
             e->m_nShapeStart = 1;
             e->m_nShapeEnd = 2;
             e->m_nMarkSize = 14;
             e->m_nPitchX = 5;
             e->m_nPitchY = 6;
             e->m_nPitchT = 7;
             e->m_bConnectStart = 1;
             e->m_bConnectEnd = 1;
             e->m_nCrossStateStart = 2;
             e->m_nCrossStateEnd = 3;
             e->m_nEndCount = 2;
             e->m_nPatternGroup = 1;
             e->m_nPickSegment = 2;
             e->m_nPickSide = 1;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Tachiage",
         [] {
             auto e = std::make_unique<CTachiage>();
             e->m_rcBox = CDoubleRect(1, 2, 30, 40);
             e->m_nMarkKind = 2;
             e->m_strLabel = L"H=1200";
             e->m_ptLabel = CDoublePoint(5, 5);
             e->m_nLabelPosH = 1;
             e->m_nLabelPosV = 2;
             e->m_nValue2 = 99;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"OleObject",
         [] {
             auto e = std::make_unique<COleObject>();
             const BYTE payload[5] = {0, 0xFF, 1, 0x80, 7};
             e->SetData(payload, sizeof payload);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
    };
}

TEST(EntityCoder, EveryKindComesBackWhole)
{
    int seed = 0;
    for (const KindCase& c : EveryKind()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CEntity> e = c.make();
        SetCommon(*e, ++seed);
        const Bytes first = Encode(*e);
        CString error;
        std::unique_ptr<CEntity> back = Decode(first, error);
        ASSERT_TRUE(back) << CStringA(error).GetString();
        EXPECT_TRUE(SameFigure(*e, *back));
        ExpectSameCommon(*e, *back);
        EXPECT_EQ(back->m_nSelect, 0);  // working state is not coded
        EXPECT_EQ(back->m_bGhost, 0);
        EXPECT_EQ(Encode(*back), first);
    }
}

TEST(EntityCoder, TextsInsideOtherKindsKeepTheirOwnCommonMembers)
{
    CArrow a;
    FillText(a.m_Text, 9);
    CString error;
    std::unique_ptr<CEntity> back = Decode(Encode(a), error);
    ASSERT_TRUE(back);
    const auto& text = static_cast<const CArrow&>(*back).m_Text;
    ExpectSameCommon(a.m_Text, text);
    EXPECT_EQ(text.m_FontName, L"MS Gothic");
    EXPECT_EQ(text.m_nCharSet, 128);
}

void ExpectRunLinks(const CObList& list, const std::vector<int>& startIndex)
{
    std::vector<CEntity*> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    ASSERT_EQ(items.size(), startIndex.size());
    for (size_t i = 0; i < items.size(); ++i) {
        auto* line = dynamic_cast<CLine*>(items[i]);
        if (startIndex[i] < -1) {
            EXPECT_FALSE(line) << i;
            continue;
        }
        ASSERT_TRUE(line) << i;
        CEntity* expected = startIndex[i] < 0 ? nullptr : items[static_cast<size_t>(startIndex[i])];
        EXPECT_EQ(line->m_pStart, expected) << i;
        EXPECT_EQ(line->m_posStart, expected ? expected->m_Pos : nullptr) << i;
        if (expected) {
            EXPECT_EQ(list.GetAt(line->m_posStart), expected);
        }
    }
}

TEST(EntityCoder, SymbolKeepsAttributeTextsAndOwnDefinitionWithItsLineRun)
{
    auto s = MakeSymbol(3);
    GiveOwnDefinition(*s);
    CString error;
    std::unique_ptr<CEntity> back = Decode(Encode(*s), error);
    ASSERT_TRUE(back) << CStringA(error).GetString();
    auto& b = static_cast<CSymbol&>(*back);

    ASSERT_EQ(b.m_AttList.GetCount(), 3);
    POSITION pa = s->m_AttList.GetHeadPosition();
    POSITION pb = b.m_AttList.GetHeadPosition();
    while (pa && pb) {
        const auto* x = static_cast<CSymAttText*>(s->m_AttList.GetNext(pa));
        const auto* y = static_cast<CSymAttText*>(b.m_AttList.GetNext(pb));
        EXPECT_EQ(x->m_Code, y->m_Code);
        EXPECT_EQ(x->m_Value, y->m_Value);
        EXPECT_EQ(x->m_FontName, y->m_FontName);
        EXPECT_EQ(x->m_nCharSet, y->m_nCharSet);
        EXPECT_EQ(x->m_bVisible, y->m_bVisible);
        EXPECT_EQ(x->m_nHighlight, y->m_nHighlight);
    }
    EXPECT_EQ(b.m_nAttCount, 3);
    ASSERT_EQ(b.m_nAttBufferLen, s->m_nAttBufferLen);
    EXPECT_TRUE(std::equal(b.m_pAttBuffer, b.m_pAttBuffer + b.m_nAttBufferLen, s->m_pAttBuffer));
    EXPECT_TRUE(std::equal(std::begin(b.m_OwnHeader), std::end(b.m_OwnHeader), std::begin(s->m_OwnHeader)));
    EXPECT_EQ(b.m_strLibName, L"CONTROL.STL");
    EXPECT_EQ(b.m_bOwn, 1);

    ASSERT_TRUE(b.m_pOwnList);
    // pen, line from the pen, line from the line, circle, line after the circle.
    ExpectRunLinks(*b.m_pOwnList, {-2, 0, 1, -2, -1});
    POSITION p = b.m_pOwnList->GetHeadPosition();
    CEntity* pen = b.m_pOwnList->GetNext(p);
    EXPECT_EQ(static_cast<CMovePen*>(pen)->m_nAux, 1);
}

TEST(EntityCoder, PageListLinksLinesAndKeepsNestedSymbols)
{
    CObList page;
    page.AddTail(new CMovePen(CDoublePoint(0, 0)));
    page.AddTail(new CLine(CDoublePoint(5, 0)));
    auto inner = MakeSymbol(4);
    GiveOwnDefinition(*inner);
    auto outer = MakeSymbol(5);
    outer->m_pOwnList = new CEntityList;
    outer->m_pOwnList->AddTail(inner.release());
    outer->m_bOwn = 1;
    page.AddTail(outer.release());
    page.AddTail(new CLine(CDoublePoint(9, 9)));

    CByteWriter w;
    CEntityCoder::WriteEntities(w, page);
    CObList back;
    CString error;
    CByteReader r(w.Data().data(), w.Data().size());
    ASSERT_TRUE(CEntityCoder::ReadEntities(r, back, error)) << CStringA(error).GetString();
    EXPECT_TRUE(r.AtEnd());
    ExpectRunLinks(back, {-2, 0, -2, -1});
    const auto* sym = static_cast<CSymbol*>(back.GetAt(back.FindIndex(2)));
    ASSERT_TRUE(sym->m_pOwnList);
    ASSERT_EQ(sym->m_pOwnList->GetCount(), 1);
    const auto* nested = dynamic_cast<CSymbol*>(sym->m_pOwnList->GetHead());
    ASSERT_TRUE(nested);
    ASSERT_TRUE(nested->m_pOwnList);
    ExpectRunLinks(*nested->m_pOwnList, {-2, 0, 1, -2, -1});

    CByteWriter again;
    CEntityCoder::WriteEntities(again, back);
    EXPECT_EQ(again.Data(), w.Data());

    for (CObList* l : {&page, &back}) {
        while (!l->IsEmpty())
            delete l->RemoveHead();
    }
}

// Every cut of a small page fails, and the list it was to extend is left
// as it was.
TEST(EntityCoder, TruncatedInputAtEveryLengthFailsCleanly)
{
    CObList page;
    auto s = MakeSymbol(6);
    GiveOwnDefinition(*s);
    page.AddTail(s.release());
    auto* t = new CText;
    FillText(*t, 7);
    page.AddTail(t);
    CByteWriter w;
    CEntityCoder::WriteEntities(w, page);
    const Bytes& full = w.Data();

    CObList out;
    auto* keep = new CIPoint(CDoublePoint(1, 1));
    out.AddTail(keep);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CByteReader r(full.data(), cut);
        CString error;
        EXPECT_FALSE(CEntityCoder::ReadEntities(r, out, error)) << cut;
        EXPECT_FALSE(error.IsEmpty()) << cut;
        ASSERT_EQ(out.GetCount(), 1) << cut;
    }
    CByteReader r(full.data(), full.size());
    CString error;
    EXPECT_TRUE(CEntityCoder::ReadEntities(r, out, error));
    EXPECT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetHead(), keep);

    for (CObList* l : {&page, &out}) {
        while (!l->IsEmpty())
            delete l->RemoveHead();
    }
}

TEST(EntityCoder, DamagedFramesAndCountsAreRefused)
{
    CPlLine pl;
    pl.SetPoints(CDoublePoint(0, 0), kPts, 3);
    const Bytes good = Encode(pl);
    // The point count sits after the frame, the common members (40 bytes)
    // and the start point.
    const size_t countAt = 6 + 40 + 16;
    ASSERT_EQ(good[countAt], 3);

    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    const Case cases[] = {
        {"unknown kind", [](Bytes& b) { b[0] = 0xE7; b[1] = 0x03; }},
        {"body longer than its members", [](Bytes& b) {
             b.push_back(0);
             b[2] = static_cast<BYTE>(b[2] + 1);
         }},
        {"body shorter than its members", [](Bytes& b) {
             b.pop_back();
             b[2] = static_cast<BYTE>(b[2] - 1);
         }},
        {"point count beyond the body", [](Bytes& b) { b[countAt] = 0xFF; b[countAt + 1] = 0xFF; }},
        {"length beyond the input", [](Bytes& b) { b[5] = 0x7F; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        c.damage(bad);
        CString error;
        EXPECT_FALSE(Decode(bad, error));
        EXPECT_FALSE(error.IsEmpty());
    }

    // An unknown kind is passed over whole, so the entity after it can be read.
    CByteWriter w;
    w.U16(999);
    w.U32(3);
    w.Bytes("abc", 3);
    CEntityCoder::WriteEntity(w, pl);
    CByteReader r(w.Data().data(), w.Data().size());
    CString error;
    EXPECT_EQ(CEntityCoder::ReadEntity(r, error), nullptr);
    EXPECT_NE(error.Find(L"999"), -1);
    std::unique_ptr<CEntity> next(CEntityCoder::ReadEntity(r, error));
    ASSERT_TRUE(next);
    EXPECT_TRUE(SameFigure(*next, pl));
}

TEST(EntityCoder, SymbolsNestedBeyondTheLimitAreRefused)
{
    auto make = [](int levels) {
        auto top = std::make_unique<CSymbol>();
        CSymbol* at = top.get();
        for (int i = 0; i < levels; ++i) {
            at->m_pOwnList = new CEntityList;
            auto* child = new CSymbol;
            at->m_pOwnList->AddTail(child);
            at = child;
        }
        return top;
    };
    CString error;
    EXPECT_TRUE(Decode(Encode(*make(CEntityCoder::MAX_DEPTH)), error));
    EXPECT_FALSE(Decode(Encode(*make(CEntityCoder::MAX_DEPTH + 1)), error));
    EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
