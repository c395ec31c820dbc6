/*
 * Checks the helpers that append rectangles and texts to a page's entity list, and the one that
 * cuts a string to a Shift-JIS byte length. The append calls return 1 and add new entities at the
 * tail, so the checks find them by index. The list does not free its entries, which is why a small
 * owner wraps it. The cut is tried in both its forms, returning a string and working in place on a
 * buffer.
 */
#include "devices/PageGeneration.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Owns the entities that the calls under test append, and frees them also when an ASSERT ends the
// test early.
struct OwnedList {
    CObList list;
    ~OwnedList()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    // The index must lie within the list, so callers first assert the count or the return value of
    // the call that appended the entity.
    CEntity* At(int i) const { return static_cast<CEntity*>(list.GetAt(list.FindIndex(i))); }
};

} // namespace

// Each side is a pen move to its start followed by a line to its end, so four sides give 8
// entities. From (100, 50) to (0, 0) the corners run (100, 50), (0, 50), (0, 0), (100, 0) and back
// to the first. A rectangle of zero width still gives all eight.
TEST(PageGeneration, RectangleIsFourPairsInCornerOrderOnLayerZero)
{
    struct Case {
        const char* name;
        CDoublePoint first, second;
    };
    const Case cases[] = {
        {"upper right first", CDoublePoint(100, 50), CDoublePoint(0, 0)},
        {"lower left first", CDoublePoint(0, 0), CDoublePoint(100, 50)},
        {"degenerate", CDoublePoint(10, 10), CDoublePoint(10, 40)},
    };
    const WORD oldLayer = CEntity::GetCurrentLayer();
    // Set to something other than 0, so that the expected layer 0 cannot come from the current
    // layer. The old value is put back at the end because the setting is shared by all entities.
    CEntity::SetCurrentLayer(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedList out;
        ASSERT_EQ(AddRectangleEntity(&out.list, c.first, c.second, 0x12345), 1);
        ASSERT_EQ(out.list.GetCount(), 8);
        const std::vector<CDoublePoint> expected = {c.first,  CDoublePoint(c.second.x, c.first.y),
                                                    CDoublePoint(c.second.x, c.first.y), c.second,
                                                    c.second, CDoublePoint(c.first.x, c.second.y),
                                                    CDoublePoint(c.first.x, c.second.y), c.first};
        for (int i = 0; i < 8; ++i) {
            CEntity* e = out.At(i);
            EXPECT_EQ(e->m_nType, i % 2 == 0 ? ENTITY_MOVEPEN : ENTITY_LINE) << i;
            EXPECT_EQ(e->GetFirstPoint().x, expected[static_cast<size_t>(i)].x) << i;
            EXPECT_EQ(e->GetFirstPoint().y, expected[static_cast<size_t>(i)].y) << i;
            // The low 16 bits of the pen are kept: 0x12345 becomes 0x2345.
            EXPECT_EQ(e->m_nPen, 0x2345) << i;
            EXPECT_EQ(e->m_nLayer, 0) << i;
        }
    }
    CEntity::SetCurrentLayer(oldLayer);
}

TEST(PageGeneration, TextsTakeTheCallersSettings)
{
    OwnedList out;
    ASSERT_EQ(AddTextEntity(&out.list, L"X1", CDoublePoint(5, 6), 1, 2, 35, 0.8, 0.1), 1);
    auto* t = static_cast<CText*>(out.At(0));
    EXPECT_EQ(t->m_Text, L"X1");
    EXPECT_EQ(t->m_ptOrigin.x, 5.0);
    EXPECT_EQ(t->m_nPosiH, 1);
    EXPECT_EQ(t->m_nPosiV, 2);
    EXPECT_EQ(t->m_dHeight, 35.0);
    // The call takes no angle or area kind; both come out as 0.
    EXPECT_EQ(t->m_dAngle, 0.0);
    EXPECT_EQ(t->m_dWratio, 0.8);
    EXPECT_EQ(t->m_dPitch, 0.1);
    EXPECT_EQ(t->m_nAreaKind, 0);

    // An empty boxed text keeps the caller's point and ratios.
    CDoubleRect box(0, 100, 200, 0);
    ASSERT_EQ(AddBoxedTextEntity(&out.list, L"", CDoublePoint(7, 8), 0, 1, 35, 0.8, 0.1, &box), 1);
    auto* empty = static_cast<CText*>(out.At(1));
    EXPECT_EQ(empty->m_nAreaKind, 1);
    EXPECT_EQ(empty->m_dLineSpace, 10.0);
    EXPECT_EQ(empty->m_ptOrigin.x, 7.0);
    EXPECT_EQ(empty->m_dWratio, 0.8);
    EXPECT_EQ(empty->m_dPitch, 0.1);

    // A text in a box is placed by the box and the origin codes.
    ASSERT_EQ(AddBoxedTextEntity(&out.list, L"AB", CDoublePoint(7, 8), 1, 1, 35, 0.8, 0.1, &box), 1);
    auto* boxed = static_cast<CText*>(out.At(2));
    // The caller's x of 7 is replaced here, while the empty text above kept it.
    EXPECT_NE(boxed->m_ptOrigin.x, 7.0);
}

// Lengths count Shift-JIS bytes, not wchar_t units. In the straddling case 39 + 2 = 41 bytes would
// pass 40, so the whole character goes and 39 are left. With length 5, two full-width characters
// take 4 bytes and a third would need 6. Of the length 0x10005 the low 16 bits count, which is 5.
TEST(PageGeneration, CutKeepsWholeCharactersByShiftJisWidth)
{
    const CString ascii45(L'a', 45);
    // Position 39 starts a full-width character: it would straddle byte 40.
    const CString straddling = CString(L'a', 39) + L"漢" + CString(L'b', 5);
    struct Case {
        const char* name;
        CString text;
        int length;
        CString expected;
    };
    const Case cases[] = {
        {"45 to 40", ascii45, 40, CString(L'a', 40)},
        {"pair at 39 goes", straddling, 40, CString(L'a', 39)},
        {"30 unchanged", CString(L'c', 30), 40, CString(L'c', 30)},
        // Characters whose UTF-16 low byte looks like a lead byte are not
        // cut short: only their Shift-JIS width counts.
        {"no needless cut", CString(L"\u3081\u3082\u3083"), 6, CString(L"\u3081\u3082\u3083")},
        {"full width by bytes", CString(L"漢字漢字"), 5, CString(L"漢字")},
        {"only low 16 bits", CString(L'a', 10), 0x10005, CString(L'a', 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CutWithoutSplittingDoubleByte(c.text, c.length), c.expected) << c.name;
        // The in-place form can only shorten the text, so room for the original and its terminator
        // is enough.
        std::vector<wchar_t> buffer(static_cast<size_t>(c.text.GetLength()) + 1);
        std::wcscpy(buffer.data(), c.text);
        CutWithoutSplittingDoubleByte(buffer.data(), c.length);
        EXPECT_EQ(CString(buffer.data()), c.expected) << c.name;
    }
}
