/*
 * Builds filled-in drawing entities and runs them through the entity coder, so that tests can
 * compare what went in with what comes out. A test takes a case from EveryKind, calls its factory,
 * passes the entity to Encode and the bytes to Decode, then checks the pair with SameFigure for
 * the figure and ExpectSameCommon for the base members. The fill helpers write fixed values,
 * shifted in places by a seed. Encode, Decode and ExpectSameCommon record failures through gtest
 * expectations, so they belong inside a running test.
 */
#pragma once
// Test fixtures shared by the coder and drawing-file tests: one entity of
// every kind with every member set, and the checks that compare them.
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
#include "outside/entcore/KeptRecord.h"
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

namespace entity_cases {

using EncodedBytes = std::vector<BYTE>;

// The seed moves only the layer, the blue part of the colour and the group number, which keeps
// entities with different seeds apart. Seed 2 gives layer 202, blue 32 and group number
// 0x1234567A. RGB keeps one byte per part, so a seed above 225 would wrap the blue value.
inline void SetCommon(CEntity& e, int seed)
{
    e.m_nLayer = static_cast<WORD>(200 + seed);
    e.m_Color = RGB(10, 20, 30 + seed);
    e.m_bColorByLayer = 1;
    e.m_nLst = 7;
    e.m_bLstByLayer = 1;
    e.m_nPen = 3;
    e.m_bPenByLayer = 1;
    e.m_nGroup = 2;
    // The value needs more than 16 bits and its four bytes all differ, so a narrowed or
    // byte-swapped field shows: cut to 16 bits, 0x12345678 would come back as 0x5678.
    e.m_nGroupNo = 0x12345678u + static_cast<DWORD>(seed);
    e.m_bCable = 1;
    e.m_bOriginal = 1;
    e.m_nLink = 9;
    // Working state, which stays behind.
    e.m_nSelect = 1;
    // ExpectSameCommon compares neither this flag nor m_nSelect, so a decoded entity may hold
    // other values in both and still pass.
    e.m_bGhost = 1;
}

// Uses EXPECT rather than ASSERT, so one run reports each member that differs instead of stopping
// at the first. A member added to SetCommon has to be added here too, or its loss goes unnoticed.
inline void ExpectSameCommon(const CEntity& a, const CEntity& b)
{
    // SetCommon does not set the type, so this line catches an entity that came back as another
    // kind with equal base members.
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

// Serves both the standalone text and the texts embedded in the measurement, arrow and flow cases.
// The seed reaches only the base members through SetCommon; the text members below are the same
// for each seed.
inline void FillText(CText& t, int seed)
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
    // Neither 0.8 nor the 0.1 below has an exact binary form, so a trip through float would change
    // them, while values such as 1.5 or 0.25 would come through float unchanged.
    t.m_dWratio = 0.8;
    t.m_dPitch = 0.1;
    t.m_nLayoutMode = 1;
    t.m_bUnderLine = 1;
    // A \x escape takes in as many hex digits as follow it. The space before R1 ends the last one;
    // a letter from A to F or a digit placed right there would become part of the character.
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

// Leaves m_pOwnList and m_bOwn as the constructor set them. GiveOwnDefinition fills in both, so a
// test can use the symbol with or without that step.
inline std::unique_ptr<CSymbol> MakeSymbol(int seed)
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
    // The values step by 7 and are cut to a byte: with seed 2 they run 2, 9, 16 and so on, index
    // 36 gives 254 and index 37 wraps from 261 to 5. As 7 is odd, no value repeats within 256
    // bytes, so shifted or swapped bytes show up.
    for (int i = 0; i < CSymbol::HEADER_SIZE; ++i)
        s->m_OwnHeader[i] = static_cast<BYTE>(i * 7 + seed);
    s->m_strLibName = L"CONTROL.STL";
    // Only this first attribute gets its own font, visibility and highlight; the other two keep
    // what their constructor gives. The list therefore mixes changed and unchanged entries, and a
    // setting that leaks from one entry to the next can be seen.
    auto* a1 = new CSymAttText(L"*DN", L"MC1");
    a1->m_FontName = L"MS Mincho";
    a1->m_nCharSet = 128;
    a1->m_bVisible = 0;
    a1->m_nHighlight = 2;
    s->m_AttList.AddTail(a1);
    s->m_AttList.AddTail(new CSymAttText(L"*LC", L""));
    s->m_AttList.AddTail(new CSymAttText(L"*CM", L"\x4e3b\x56de\x8def"));
    // Runs after the last AddTail so that it works on all three attributes; one added below this
    // call would be left out of it.
    s->AttTextPuttingTogether();
    s->m_nLineCount = 2;
    s->m_nConnectMask = 3;
    s->m_nContactForm = 4;
    s->m_nTaTbMark = 1;
    s->m_bMark2 = 1;
    s->m_dCommentOffset = 12.5;
    s->m_dParallelOffset = 7.25;
    // Counts and masks are independent test values here: 6 stands beside a mask with fifteen bits
    // set, and 8 beside one with four. Do not derive one from the other.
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
inline void GiveOwnDefinition(CSymbol& s)
{
    // The pointer is assigned without a look at its old value, so the symbol must arrive without a
    // list.
    s.m_pOwnList = new CEntityList;
    // Each CLine is built from a single point, so the order of the list carries the geometry: the
    // pen at (0,0), then (10,0), then (10,10) make two joined segments. Moving an entry changes
    // the figure.
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    pen->m_nAux = 1;
    s.m_pOwnList->AddTail(pen);
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(10, 0)));
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(10, 10)));
    auto* c = new CCircle;
    c->m_ptCenter = CDoublePoint(5, 5);
    c->m_dRadius = 2;
    s.m_pOwnList->AddTail(c);
    // No CMovePen stands between the circle and this line. Adding one would remove the very case
    // this entry is here to cover.
    s.m_pOwnList->AddTail(new CLine(CDoublePoint(20, 20)));
    s.m_bOwn = 1;
}

// Leaves the comparison to the operator== of the concrete class and returns a bool, so a caller
// can also expect two figures to differ. A kind missing from the switch gives false even when an
// entity is compared with itself, so a new kind needs a line here.
inline bool SameFigure(const CEntity& a, const CEntity& b)
{
    // The switch looks only at the type of a, so this check is what makes the cast of b valid.
    // Without it a circle compared with an arc would be read as the wrong class.
    if (a.m_nType != b.m_nType)
        return false;
// The static_cast trusts m_nType to name the real class, with no check at run time. Each expansion
// returns, so no case falls through to the next.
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
        KV_SAME(ENTITY_KEPTRECORD, CKeptRecord)
    default: return false;
    }
#undef KV_SAME
}

// A failed write is recorded but does not stop the function: the caller still gets whatever the
// writer holds. The bytes are returned by value and so outlive the local writer.
inline EncodedBytes Encode(const CEntity& e)
{
    CByteWriter w;
    EXPECT_TRUE(CEntityCoder::WriteEntityAt(w, e));
    return w.Data();
}

// Returns null when the coder yields no entity, and records no test failure for that. Tests with
// broken input can therefore expect null, while round-trip tests must check the pointer themselves
// before using it.
inline std::unique_ptr<CEntity> Decode(const EncodedBytes& bytes, CString& error)
{
    CByteReader r(bytes.data(), bytes.size());
    // The coder hands back a raw pointer; wrapping it at once lets the entity be freed on each
    // path out of the test.
    std::unique_ptr<CEntity> e(CEntityCoder::ReadEntityAt(r, error));
    if (e) {
        // Bytes left over after a successful read mean that the writer and the reader disagree
        // about the layout, even if the members happen to match. A failed read may stop anywhere,
        // so the position is checked only when there is an entity.
        EXPECT_TRUE(r.AtEnd());
    }
    return e;
}

// Holds a factory rather than an entity, so each call to make gives a fresh object that a test may
// change without affecting later ones.
struct KindCase {
    // Only the pointer is stored, so it should point to a string literal. It names the case and
    // not the class: Measurement and MeasurementExtras both build a CMeasurement.
    const char* name;
    std::function<std::unique_ptr<CEntity>()> make;
};

// Lies at namespace scope, so the factories can use it without a capture. Callers pass their own
// count, 2 or 3, which must not go beyond the three points; the last one brings in a negative and
// a fractional coordinate.
inline const CDoublePoint kPts[3] = {CDoublePoint(1, 2), CDoublePoint(3, 4), CDoublePoint(-5, 6.5)};

// Has a case for each kind that SameFigure handles, and two for the measurement. Of the entities
// returned, only Text and Symbol have been through SetCommon, and KeptRecord sets just its layer,
// so a test of the base members should call SetCommon on the others first.
inline std::vector<KindCase> EveryKind()
{
    // The braced list is copied into the vector, so KindCase must stay copyable; a unique_ptr
    // member in it would not compile.
    return {
        {"MovePen",
         [] {
             auto e = std::make_unique<CMovePen>(CDoublePoint(1.5, -2.5));
             e->m_nAux = 1;
             e->m_nDivide = 9;
             // Ownership moves to a base class pointer here and in the other factories, so the
             // later delete goes through CEntity and relies on its destructor being virtual.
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
             // The two radii, 9 and 4, differ so that a swap between them cannot pass unseen.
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
             // The start point is passed apart from the array, and the count covers the array
             // alone: 3 here means three points besides (0,1).
             e->SetPoints(CDoublePoint(0, 1), kPts, 3);
             e->m_nState = 2;
             // This point is neither the start nor one of kPts, so mixing up the two point lists
             // would show.
             e->m_MarkedPoints = {CDoublePoint(8, 8)};
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"SpLine",
         [] {
             auto e = std::make_unique<CSpLine>();
             // Takes only the first two points; (-5,6.5) stays out, which gives a different count
             // from the PlLine case.
             e->SetPoints(CDoublePoint(0, 1), kPts, 2);
             e->m_nState = 1;
             e->m_bOpen = 0;
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"IPoint",
         [] {
             auto e = std::make_unique<CIPoint>(CDoublePoint(4, 4));
             // The top bit of the low 16 is set, so a detour through a signed 16-bit value would
             // turn this into 0xFFFFABCD.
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
             // Seeds 4, 5 and 6 put the embedded texts of the measurement, arrow and flow on
             // layers 204, 205 and 206. ExpectSameCommon on the outer entity does not look into
             // m_Text; call it on the text itself to check those members.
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
        // Both trailing groups of a dimension: isometric, one extension line
        // off and a smaller tolerance text.
        {"MeasurementExtras",
         [] {
             auto e = std::make_unique<CMeasurement>();
             // The step from the first point to the second rises 58 over 100, about 30.1 degrees,
             // which is close to the 30 degrees of an isometric axis.
             const CDoublePoint pts[3] = {CDoublePoint(0, 0), CDoublePoint(100, 58), CDoublePoint(0, 50)};
             e->SetPoints(pts, 3);
             e->m_bIsometric = 1;
             e->m_nIsoDirection = 1;
             e->m_bExtLine2 = 0;
             e->m_dTolHeight = 0.7;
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
             // The slots get 100 to 104, all different, so a changed order shows. The bound is
             // written out and must follow the array if its size changes.
             for (int i = 0; i < 5; ++i)
                 e->m_nNumber[i] = 100 + i;
             e->SetPoints(kPts, 3);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"Symbol",
         [] {
             auto s = MakeSymbol(2);
             // Adds five nested entities to the symbol, so this case also covers an entity that
             // holds a list of others.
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
             // CPoint holds integers, and the -4 shows whether the sign survives.
             e->m_Strokes.push_back({{CPoint(1, 2), CPoint(3, -4)}, 5, 6});
             // A stroke without points still has its own 7 and 8. It has to come back as a second
             // entry and not be dropped for being empty.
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
             // From here on, the start and end members differ within each pair, such as 3 and 4 or
             // 123 and 321, so swapped ends are noticed. The two connect flags are the exception:
             // both are 1.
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
             // Fills the points (0,0), (1,-1), (2,-2), (3,-3) and the patterns 10 to 13, so each
             // slot can be told from its neighbours.
             for (int i = 0; i < 4; ++i) {
                 e->m_Points[i] = CDoublePoint(i, -i);
                 e->m_nPattern[i] = 10u + static_cast<DWORD>(i);
             }
             // Equals the number of slots filled by the loop above; change the two together.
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
             // The leading zero would cut the data to nothing if it were handled as a terminated
             // string, and 0xFF and 0x80 show up any trouble with signed bytes.
             const BYTE payload[5] = {0, 0xFF, 1, 0x80, 7};
             // sizeof gives the full 5 bytes only while payload is a true array; for a pointer it
             // would give the pointer size.
             e->SetData(payload, sizeof payload);
             return std::unique_ptr<CEntity>(std::move(e));
         }},
        {"KeptRecord",
         [] {
             auto e = std::make_unique<CKeptRecord>();
             e->m_nLayer = 4;
             e->m_nRecordType = 51;
             // The first byte repeats the 51 of m_nRecordType, so change both together. Zeros in
             // the middle mean that the length has to come from the vector and not from a
             // terminator.
             e->m_Bytes = {51, 0x14, 0, 0, 0, 0xFF, 7};
             return std::unique_ptr<CEntity>(std::move(e));
         }},
    };
}

}  // namespace entity_cases
