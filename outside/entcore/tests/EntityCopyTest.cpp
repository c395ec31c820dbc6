// Copies of every kind are deep and independent; assignment keeps the kind.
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
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The points stay fixed because a row's make runs more than once and its results have to compare
// equal.
const CDoublePoint kPts[3] = {CDoublePoint(10, 20), CDoublePoint(30, 40), CDoublePoint(50, 60)};

CSymAttText* FirstAtt(CSymbol* s)
{
    return static_cast<CSymAttText*>(s->m_AttList.GetHead());
}

// Builds a symbol with the parts a shallow copy would share: attribute objects, a buffer, and an
// own list whose line refers back to the pen in the same list. The caller takes ownership.
CSymbol* MakeSymbol()
{
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(100, 200);
    s->m_nSymNo = 42;
    s->m_dAngle = 90.0;
    s->m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
    s->m_AttList.AddTail(new CSymAttText(L"*GC", L"main"));
    s->AttTextPuttingTogether();
    s->m_bOwn = 1;
    s->m_pOwnList = new CEntityList;
    auto* pen = new CMovePen(CDoublePoint(0, 0));
    auto* line = new CLine(CDoublePoint(5, 0));
    // The pen goes in first, because the line's m_posStart is taken from the position that AddTail
    // returns here.
    pen->m_Pos = s->m_pOwnList->AddTail(pen);
    line->m_Pos = s->m_pOwnList->AddTail(line);
    line->m_pStart = pen;
    line->m_posStart = pen->m_Pos;
    s->m_OwnHeader[0] = 7;
    return s;
}

// One table row with the class type erased, so that a single test body can run for each class.
// Case<T> puts the casts back.
struct KindCase {
    std::string name;
    WORD kind;
    // Returns a new object owned by the caller. Repeated calls must give equal objects, since the
    // duplicate test compares its source with a second one.
    std::function<CEntity*()> make;
    // Changes what the copy owns or embeds; the source must not notice.
    std::function<void(CEntity*)> change;
    std::function<bool(const CEntity*, const CEntity*)> equal;
};

// The cast lets the comparison be looked up in T. Both arguments must really be of class T, as
// static_cast does not check it.
template <class T>
bool Same(const CEntity* a, const CEntity* b)
{
    return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

// T is spelled out at each call because it cannot be deduced from a lambda given for a
// std::function parameter. Once T is known, lambdas and nullptr convert by themselves.
template <class T>
KindCase Case(const char* name, WORD kind, std::function<T*()> make, std::function<void(T*)> change)
{
    KindCase k{name, kind, [make] { return static_cast<CEntity*>(make()); }, nullptr, Same<T>};
    // An empty change must stay empty. Wrapped in the lambda it would count as present in the
    // test's check and throw std::bad_function_call when called.
    if (change)
        k.change = [change](CEntity* e) { change(static_cast<T*>(e)); };
    return k;
}

void PrintTo(const KindCase& k, std::ostream* os)
{
    *os << k.name;
}

// Rows hold functions, so no entity is built until a test calls make. The name becomes part of the
// test name, so it must be unique and made of letters, digits and underscores.
std::vector<KindCase> Cases()
{
    std::vector<KindCase> c;
    c.push_back(Case<CMovePen>("CMovePen", 0, [] { return new CMovePen(kPts[0]); },
                               [](CMovePen* e) { e->m_Point.x += 1; }));
    c.push_back(Case<CLine>("CLine", 1, [] { return new CLine(kPts[1]); }, [](CLine* e) { e->m_nAux = 1; }));
    c.push_back(Case<CCircle>("CCircle", 2, [] {
        auto* e = new CCircle;
        e->m_ptCenter = kPts[0];
        e->m_dRadius = 5;
        return e;
    }, [](CCircle* e) { e->m_dRadius2 = 9; }));
    c.push_back(Case<CArc>("CArc", 3, [] {
        auto* e = new CArc;
        e->m_dRadius = 5;
        e->m_dSweepAngle = 1.0;
        return e;
    }, [](CArc* e) { e->m_dStartAngle = 0.5; }));
    // The first point becomes the start and the other two fill m_pPoints, so index 1 is (50, 60).
    // Writing through the copy's pointer would also alter the source if both held the same array.
    c.push_back(Case<CPlLine>("CPlLine", 4, [] {
        auto* e = new CPlLine;
        e->SetPoints(kPts[0], kPts + 1, 2);
        return e;
    }, [](CPlLine* e) { e->m_pPoints[1].y = -1; }));
    c.push_back(Case<CSpLine>("CSpLine", 5, [] {
        auto* e = new CSpLine;
        e->SetPoints(kPts[0], kPts, 3);
        return e;
    }, [](CSpLine* e) { e->m_pPoints[0].x = -1; }));
    c.push_back(Case<CIPoint>("CIPoint", 6, [] { return new CIPoint(kPts[2]); },
                              [](CIPoint* e) { e->m_nFlag = 3; }));
    // With no change function the duplicate test ends after the equality check.
    c.push_back(Case<CEllipse>("CEllipse", 7, [] { return new CEllipse; }, nullptr));
    c.push_back(Case<CPaint>("CPaint", 8, [] {
        auto* e = new CPaint;
        e->SetRect(kPts[0], kPts[2]);
        e->m_nHatch = 3;
        return e;
    }, [](CPaint* e) { e->m_pPoints[2].x = 0; }));
    c.push_back(Case<CBlock>("CBlock", 9, [] { return new CBlock; }, nullptr));
    c.push_back(Case<CText>("CText", 10, [] {
        auto* e = new CText;
        e->SetText(L"RELAY 1");
        e->SetPoint(kPts[1]);
        return e;
    }, [](CText* e) { e->SetText(L"RELAY 2"); }));
    c.push_back(Case<CCircumStr>("CCircumStr", 11, [] {
        auto* e = new CCircumStr;
        e->SetText(L"ABC");
        return e;
    }, [](CCircumStr* e) { e->m_Text += L"D"; }));
    // Touches both the owned point array and the embedded text, so the later look at the source
    // covers a shared array as well as a shared text.
    c.push_back(Case<CMeasurement>("CMeasurement", 12, [] {
        auto* e = new CMeasurement;
        e->SetPoints(kPts, 2);
        e->m_Text.SetText(L"100");
        e->m_bExtLine2 = 0;
        e->m_dTolHeight = 0.7;
        return e;
    }, [](CMeasurement* e) {
        e->m_pPoints[0].x = 99;
        e->m_Text.SetText(L"200");
    }));
    c.push_back(Case<CAssistLine>("CAssistLine", 14, [] { return new CAssistLine; },
                                  [](CAssistLine* e) { e->m_dAngle = 1.0; }));
    c.push_back(Case<COption>("COption", 15, [] {
        auto* e = new COption;
        e->SetPoints(kPts, 3);
        e->m_strName = L"OPT1";
        return e;
    }, [](COption* e) {
        e->m_pPoints[1].x = 0;
        e->m_strName = L"OPT2";
    }));
    c.push_back(Case<CSymbol>("CSymbol", 20, [] { return MakeSymbol(); }, [](CSymbol* e) {
        FirstAtt(e)->m_Value = L"CR2";
        e->m_pAttBuffer[0] = L'#';
        // The cast relies on MakeSymbol adding the pen before the line.
        static_cast<CMovePen*>(e->m_pOwnList->GetHead())->m_Point.x = 77;
        e->m_AttList.AddTail(new CSymAttText(L"*GS", L"sub"));
    }));
    c.push_back(Case<CContPoint>("CContPoint", 21, [] { return new CContPoint; },
                                 [](CContPoint* e) { e->m_Point.y = 4; }));
    c.push_back(Case<CArrow>("CArrow", 40, [] {
        auto* e = new CArrow;
        e->SetPoints(kPts, 2);
        e->m_Text.SetText(L"note");
        return e;
    }, [](CArrow* e) {
        e->m_pPoints[1].y = 0;
        e->m_Text.SetText(L"other");
    }));
    c.push_back(Case<CFlow>("CFlow", 45, [] {
        auto* e = new CFlow;
        e->m_Text.SetText(L"flow");
        return e;
    }, [](CFlow* e) { e->m_Text.SetText(L"wolf"); }));
    c.push_back(Case<CMarking>("CMarking", 61, [] {
        auto* e = new CMarking;
        e->SetText(L"check");
        e->m_Strokes.push_back({{CPoint(1, 2), CPoint(3, 4)}, 1, 2});
        return e;
    }, [](CMarking* e) {
        e->m_szText[0] = L'C';
        e->m_Strokes[0].points[0].x = 9;
    }));
    c.push_back(Case<CElecLine>("CElecLine", 100, [] {
        auto* e = new CElecLine;
        e->m_ptEnd = kPts[1];
        return e;
    }, [](CElecLine* e) { e->m_nPatternEnd = 321; }));
    c.push_back(Case<COR>("COR", 101, [] {
        auto* e = new COR;
        e->m_nCount = 3;
        return e;
    }, [](COR* e) { e->m_nPattern[3] = 4321; }));
    c.push_back(Case<CTachiage>("CTachiage", 111, [] {
        auto* e = new CTachiage;
        e->m_strLabel = L"+100";
        return e;
    }, [](CTachiage* e) { e->m_strLabel = L"-100"; }));
    c.push_back(Case<COleObject>("COleObject", 200, [] {
        auto* e = new COleObject;
        // The array is gone once the lambda returns, so the object must not go on pointing at it.
        const BYTE bytes[4] = {1, 2, 3, 4};
        e->SetData(bytes, 4);
        return e;
    }, [](COleObject* e) { e->m_pData[0] = 9; }));
    return c;
}

class EntityCopyTest : public ::testing::TestWithParam<KindCase> {};

// The common members are checked one by one because operator== leaves them out. The copy is then
// changed, and the source must still equal a newly made object.
TEST_P(EntityCopyTest, DuplicateIsEqualThenIndependent)
{
    const KindCase& k = GetParam();
    std::unique_ptr<CEntity> src(k.make());
    src->m_nLayer = 7;
    src->m_Color = RGB(1, 2, 3);
    src->m_nGroup = 2;
    src->m_nGroupNo = 11;
    // Ties the row's number to the constructor's kind before the copy is judged by the same
    // number.
    ASSERT_EQ(src->m_nType, k.kind);

    std::unique_ptr<CEntity> dup(src->Duplicate());
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->GetRuntimeClass(), src->GetRuntimeClass());
    EXPECT_EQ(dup->m_nType, k.kind);
    EXPECT_EQ(dup->m_nLayer, 7);
    EXPECT_EQ(dup->m_Color, RGB(1, 2, 3));
    EXPECT_EQ(dup->m_nGroupNo, 11u);
    EXPECT_TRUE(k.equal(src.get(), dup.get()));

    if (k.change) {
        k.change(dup.get());
        EXPECT_FALSE(k.equal(src.get(), dup.get()));
        // The source has had its layer, colour and group set, while this object has not. They can
        // still be equal because the comparison skips the common members.
        std::unique_ptr<CEntity> fresh(k.make());
        EXPECT_TRUE(k.equal(src.get(), fresh.get())) << "the source changed with its copy";
    }
}

// Assigns through a CEntity reference and compares as the real class, which succeeds only if the
// assignment is dispatched to the derived class.
TEST_P(EntityCopyTest, AssignmentThroughTheBaseCopiesTheKindsMembers)
{
    const KindCase& k = GetParam();
    std::unique_ptr<CEntity> src(k.make());
    src->m_nPen = 4;
    // The runtime class gives a default-built object of the same class as the source, so the
    // target starts without the source's values.
    std::unique_ptr<CEntity> dst(static_cast<CEntity*>(src->GetRuntimeClass()->CreateObject()));
    ASSERT_TRUE(dst);
    CEntity& base = *dst;
    base = *src;
    EXPECT_TRUE(k.equal(src.get(), dst.get()));
    EXPECT_EQ(dst->m_nPen, 4);
    // Assigning twice replaces what the first assignment gave (no leak under ASan).
    base = *src;
    EXPECT_TRUE(k.equal(src.get(), dst.get()));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EntityCopyTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// A move pen takes a line's point and m_nDivide along with the common members, while a circle
// takes the common members alone. In both cases m_nType stays that of the target.
TEST(EntityAssign, AssignmentNeverChangesTheKind)
{
    CLine line(CDoublePoint(3, 4));
    line.m_nLayer = 9;
    line.m_nDivide = 1;
    // A move pen made from a line: copy construction, then the virtual assignment.
    CMovePen pen(static_cast<const CEntity&>(line));
    CEntity& base = pen;
    base = line;
    EXPECT_EQ(pen.m_nType, ENTITY_MOVEPEN);
    EXPECT_EQ(pen.m_Point, CDoublePoint(3, 4));
    EXPECT_EQ(pen.m_nLayer, 9);
    EXPECT_EQ(pen.m_nDivide, 1);

    // Another class gives its common members only.
    CCircle circle;
    // Differs from the line's (3, 4), so an overwritten centre would show.
    circle.m_ptCenter = CDoublePoint(1, 1);
    CEntity& cbase = circle;
    cbase = line;
    EXPECT_EQ(circle.m_nType, ENTITY_CIRCLE);
    EXPECT_EQ(circle.m_nLayer, 9);
    EXPECT_EQ(circle.m_ptCenter, CDoublePoint(1, 1));
}

// The copied line must refer to the copied pen by pointer and by list position. If it kept the
// source's links, they would dangle once the source symbol is deleted.
TEST(EntityAssign, SymbolCopyLinksItsOwnLinesToItsOwnCopies)
{
    std::unique_ptr<CSymbol> src(MakeSymbol());
    std::unique_ptr<CSymbol> dup(static_cast<CSymbol*>(src->Duplicate()));
    ASSERT_TRUE(dup->m_pOwnList);
    ASSERT_EQ(dup->m_pOwnList->GetCount(), 2);
    CEntity* pen = dup->m_pOwnList->GetHead();
    auto* line = static_cast<CLine*>(dup->m_pOwnList->GetTail());
    EXPECT_NE(pen, src->m_pOwnList->GetHead());
    EXPECT_EQ(line->m_pStart, pen);
    EXPECT_EQ(line->m_posStart, dup->m_pOwnList->GetHeadPosition());
    EXPECT_EQ(pen->m_Pos, dup->m_pOwnList->GetHeadPosition());
}

TEST(EntityAssign, EqualityIgnoresTheCommonMembers)
{
    // The overlap deletion compares figures: a line on another layer in
    // another colour still hides the one below.
    CCircle a, b;
    a.m_ptCenter = b.m_ptCenter = CDoublePoint(5, 5);
    a.m_dRadius = b.m_dRadius = 3;
    b.m_nLayer = 4;
    b.m_Color = RGB(255, 0, 0);
    EXPECT_TRUE(a == b);
    b.m_dRadius = 3.5;
    EXPECT_TRUE(a != b);
}

TEST(EntityRuntimeClass, KindsAreKnownByNameAndByBase)
{
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject("CText"));
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->IsKindOf(RUNTIME_CLASS(CEntity)));
    EXPECT_EQ(static_cast<CEntity*>(obj.get())->m_nType, ENTITY_TEXT);
    CSpLine spline;
    // Kinship runs one way: a spline counts as a polyline, but a polyline does not count as a
    // spline.
    EXPECT_TRUE(spline.IsKindOf(RUNTIME_CLASS(CPlLine)));
    EXPECT_FALSE(CPlLine().IsKindOf(RUNTIME_CLASS(CSpLine)));
}

// In2l returns 1 and fills the point when the endless lines meet. It returns 0 for parallels and
// for a line whose two ends coincide, which has no direction.
TEST(EntityGeometryHelpers, In2lCrossesOrRefusesParallels)
{
    CDoublePoint out;
    EXPECT_EQ(CEntity::In2l(CDoublePoint(0, 0), CDoublePoint(10, 0), CDoublePoint(5, -5), CDoublePoint(5, 5), out),
              1);
    EXPECT_DOUBLE_EQ(out.x, 5.0);
    EXPECT_DOUBLE_EQ(out.y, 0.0);
    // The crossing of the infinite lines, also outside the segments.
    EXPECT_EQ(CEntity::In2l(CDoublePoint(0, 0), CDoublePoint(1, 1), CDoublePoint(10, 0), CDoublePoint(10, 1), out),
              1);
    // The line y = x meets x = 10 at y = 10, although its segment ends at (1, 1).
    EXPECT_DOUBLE_EQ(out.y, 10.0);
    EXPECT_EQ(CEntity::In2l(CDoublePoint(0, 0), CDoublePoint(10, 0), CDoublePoint(0, 1), CDoublePoint(10, 1), out),
              0);
    EXPECT_EQ(CEntity::In2l(CDoublePoint(0, 0), CDoublePoint(0, 0), CDoublePoint(0, 1), CDoublePoint(10, 1), out),
              0);
}

// A circle is oval only when its second radius is set and differs from the first: with 5, an unset
// or equal second radius is round, and 3 makes it oval. A line is imaginary through m_nAux, an
// assist line by its kind.
TEST(EntityFlags, OvalAndImaginary)
{
    CCircle c;
    c.m_dRadius = 5;
    EXPECT_FALSE(c.IsOval()) << "a circle with only its first radius is round";
    c.m_dRadius2 = 5;
    EXPECT_FALSE(c.IsOval());
    c.m_dRadius2 = 3;
    EXPECT_TRUE(c.IsOval());
    CLine line;
    EXPECT_FALSE(line.IsImaginary());
    line.m_nAux = 1;
    EXPECT_TRUE(line.IsImaginary());
    EXPECT_TRUE(CAssistLine().IsImaginary());
    EXPECT_FALSE(CText().IsImaginary());
}

// The current pen is a static raw pointer, so the pen's destruction has to clear it. Otherwise the
// next line without its own start would read freed memory.
TEST(EntityGeometryHelpers, MovePenQueryStartForgetsADeletedEntity)
{
    auto* pen = new CMovePen;
    CEntity::SetMovePen(pen);
    EXPECT_EQ(CEntity::GetMovePen(), pen);
    delete pen;
    EXPECT_EQ(CEntity::GetMovePen(), nullptr);
}

} // namespace
