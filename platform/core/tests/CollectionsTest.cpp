/*
 * Tests the MFC-style lists, arrays and maps for element order, self-insertion, misuse and the
 * release of memory. Lists and maps are walked with a POSITION that each step moves on and that
 * turns null after the last element. The Join helpers turn a container into one string so that its
 * order is compared at once, and ThrowsInvalidArg turns an expected exception into a bool. The
 * static counters of Counted and the pool's byte count for the thread outlive a single container,
 * so tests must leave them as they were found.
 */
#include "platform/core/BlockPool.h"
#include "platform/core/ByteArray.h"
#include "platform/core/DWordArray.h"
#include "platform/core/Map.h"
#include "platform/core/MapStringToOb.h"
#include "platform/core/MapStringToString.h"
#include "platform/core/MapWordToPtr.h"
#include "platform/core/ObArray.h"
#include "platform/core/ObList.h"
#include "platform/core/PtrList.h"
#include "platform/core/StringArray.h"
#include "platform/core/StringList.h"
#include "platform/core/TypedPtrArray.h"
#include "platform/core/TypedPtrList.h"
#include "platform/core/TypedPtrMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>
#include <string>

namespace {

std::wstring Join(const CStringList& list)
{
    std::wstring out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (!out.empty())
            out += L',';
        out += list.GetNext(pos).str();
    }
    return out;
}

// Walks from the tail, so together with Join it checks the links in both directions; a node linked
// only one way would show in one of the two strings.
std::wstring JoinBackwards(const CStringList& list)
{
    std::wstring out;
    for (POSITION pos = list.GetTailPosition(); pos;) {
        if (!out.empty())
            out += L',';
        out += list.GetPrev(pos).str();
    }
    return out;
}

// The comma depends on the index and not on the text so far, so empty elements stay visible, as in
// "a,d,,,e".
std::wstring Join(const CStringArray& a)
{
    std::wstring out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out += (i ? L"," : L"") + a[i].str();
    return out;
}

CStringList& Fill(CStringList& list, std::initializer_list<const wchar_t*> items)
{
    for (const wchar_t* s : items)
        list.AddTail(s);
    return list;
}

// The exception arrives as a pointer and is released with Delete, not with the delete operator. An
// exception of another type is not caught here and fails the test.
bool ThrowsInvalidArg(const std::function<void()>& f)
{
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// The id tells which object came back from a container. The tests keep these objects on the stack,
// so a container must not delete them.
class CKvItem : public CObject {
public:
    explicit CKvItem(int id) : m_id(id) {}
    int m_id;
};

} // namespace

TEST(ListTest, PositionSurvivesInsertsAndRemovalsAroundIt)
{
    CStringList list;
    Fill(list, {L"a", L"b", L"c"});
    const POSITION b = list.Find(L"b");
    ASSERT_NE(b, nullptr);

    // The list goes from a,b,c to b, then x,b,y, then h,x,b,y,t, and ends as h,b,y,t. The
    // remembered position must refer to b all the way.
    list.RemoveHead();
    list.RemoveTail();
    list.InsertBefore(b, L"x");
    list.InsertAfter(b, L"y");
    list.AddHead(L"h");
    list.AddTail(L"t");
    list.RemoveAt(list.Find(L"x"));

    EXPECT_EQ(list.GetAt(b), L"b");
    EXPECT_EQ(Join(list), L"h,b,y,t");
    EXPECT_EQ(JoinBackwards(list), L"t,y,b,h");
    EXPECT_EQ(list.GetCount(), 4);

    // Walking on from the remembered position, both ways.
    POSITION pos = b;
    EXPECT_EQ(list.GetNext(pos), L"b");
    EXPECT_EQ(list.GetNext(pos), L"y");
    EXPECT_EQ(list.GetNext(pos), L"t");
    EXPECT_EQ(pos, nullptr);
    pos = b;
    EXPECT_EQ(list.GetPrev(pos), L"b");
    EXPECT_EQ(list.GetPrev(pos), L"h");
    EXPECT_EQ(pos, nullptr);

    // The element reference can be written through.
    pos = b;
    // GetNext returns a reference to b's element and moves pos on to y, so the SetAt that follows
    // changes y.
    list.GetNext(pos) = L"B";
    list.SetAt(pos, L"Y");
    EXPECT_EQ(Join(list), L"h,B,Y,t");
}

// Values that count their lives, so a node reused from the list's blocks
// shows whether it was destroyed and built exactly once per element.
struct Counted {
    // Objects built minus objects destroyed; a missed or doubled destructor call leaves it off the
    // expected count.
    static inline int alive = 0;
    // The value whose construction throws. The lowest int stands for none, as no test stores it.
    static inline int throwAt = std::numeric_limits<int>::min();
    int value = 0;
    Counted(int v) : value(v)
    {
        // The throw comes before the count goes up, because the destructor does not run for an
        // object whose constructor failed.
        if (v == throwAt)
            throw std::runtime_error("no copy");
        ++alive;
    }
    Counted(const Counted& other) : value(other.value)
    {
        if (value == throwAt)
            throw std::runtime_error("no copy");
        ++alive;
    }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --alive; }
    bool operator==(const Counted& other) const { return value == other.value; }
};

TEST(ListTest, NodesReusedAcrossBlocksKeepOrderAndLives)
{
    {
        // The list and a plain vector get the same changes, so the vector gives the expected
        // order.
        CList<Counted> list;
        std::vector<int> expect;
        // Grow through several blocks, thin out every third, refill at both
        // ends and in the middle, then empty and fill again.
        for (int i = 0; i < 5000; ++i) {
            list.AddTail(Counted(i));
            expect.push_back(i);
        }
        int index = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            // The position is kept before GetNext moves pos on, so removing that element does not
            // touch the position the walk continues from.
            POSITION at = pos;
            list.GetNext(pos);
            if (index++ % 3 == 0)
                list.RemoveAt(at);
        }
        // Works by value where the loop above works by index; at this point both are the same
        // numbers.
        std::erase_if(expect, [](int v) { return v % 3 == 0; });
        for (int i = 0; i < 700; ++i) {
            // The values run from -1 to -700, so they clash with none already in the list, and
            // -700 ends up at the head.
            list.AddHead(Counted(-i - 1));
            expect.insert(expect.begin(), -i - 1);
        }
        POSITION middle = list.FindIndex(1000);
        list.InsertAfter(middle, Counted(99999));
        // The element goes in after index 1000, which makes its own index 1001.
        expect.insert(expect.begin() + 1001, 99999);
        // 5000 less the 1667 multiples of 3, plus 700, plus 1 gives 4034 living values. A
        // temporary still alive or a node destroyed twice would break the match.
        EXPECT_EQ(Counted::alive, static_cast<int>(expect.size()));
        std::vector<int> got;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            got.push_back(list.GetNext(pos).value);
        EXPECT_EQ(got, expect);

        // A copy that throws leaves the list as it was and no element leaks.
        const INT_PTR before = list.GetCount();
        {
            // Built before the trap is set, since its own constructor would throw otherwise. The
            // inner scope destroys it before the living values are counted.
            const Counted seven(7);
            Counted::throwAt = 7;
            EXPECT_THROW(list.AddTail(seven), std::runtime_error);
            // Must be reset here, because the refill further down adds a 7 as well.
            Counted::throwAt = std::numeric_limits<int>::min();
        }
        EXPECT_EQ(list.GetCount(), before);
        EXPECT_EQ(Counted::alive, static_cast<int>(before));
        list.AddTail(Counted(8));
        EXPECT_EQ(list.GetTail().value, 8);
        list.RemoveTail();

        list.RemoveAll();
        EXPECT_EQ(Counted::alive, 0);
        for (int i = 0; i < 10; ++i)
            list.AddTail(Counted(i));
        EXPECT_EQ(list.GetHead().value, 0);
        EXPECT_EQ(list.GetTail().value, 9);
    }
    // The ten values still in the list must have been destroyed with it at the end of the scope.
    EXPECT_EQ(Counted::alive, 0);
}

// Node blocks come from the block pool (the general heap under the address
// checker, which then tells a block given back with another size): every
// block goes back when the list is emptied or destroyed, for small nodes and
// for nodes larger than the pool's largest block.
TEST(ListTest, NodeBlocksGoBackToThePoolWhenTheListEmpties)
{
    // The element alone is larger than the pool's largest block, so each node is too.
    struct Big {
        char bytes[KvBlockPool::kLargestPooled + 100];
        bool operator==(const Big&) const { return true; }
    };
    // Earlier tests on this thread may have left bytes in use, so only the difference from this
    // value counts.
    const long long before = KvBlockPool::BytesInUseOnThisThread();
    {
        CPtrList list;
        int dummy = 0;
        // The first round empties the list with RemoveAll; the second leaves 2600 elements, so
        // their blocks have to go back through the destructor.
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 5000; ++i)
                list.AddTail(&dummy);
#if !defined(__SANITIZE_ADDRESS__)
            // A lower bound of three 8-byte words for each node, 120000 bytes for 5000 nodes.
            EXPECT_GE(KvBlockPool::BytesInUseOnThisThread() - before, 5000LL * 3 * 8) << "nodes from the pool";
#endif
            for (int i = 0; i < 2500; ++i)
                list.RemoveHead();
            for (int i = 0; i < 100; ++i)
                list.AddHead(&dummy);
            if (round == 0) {
                list.RemoveAll();
                EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread(), before);
            }
        }
        CList<Big> big;
        for (int i = 0; i < 20; ++i)
            big.AddTail(Big{});
        big.RemoveAt(big.FindIndex(7));
        EXPECT_EQ(big.GetCount(), 19);
    }
    EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread(), before);
}

// Lists made on several threads at once, more of them than one thread's
// range of serials, never share a serial (what a page's kept rectangles
// are checked against).
TEST(ListTest, ListsMadeOnManyThreadsHaveDistinctSerials)
{
    constexpr int kThreads = 4;
    constexpr int kLists = 10000;
    std::vector<std::vector<unsigned long long>> serials(kThreads);
    std::vector<std::thread> threads;
    // The outer vector already has its full size and each thread appends only to its own inner
    // vector, so no lock is needed. The index is captured by value because the loop goes on
    // changing it.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&serials, t] {
            for (int i = 0; i < kLists; ++i) {
                CPtrList list;
                serials[t].push_back(list.GetListSerial());
            }
        });
    // The results may be read only after every thread has ended.
    for (std::thread& thread : threads)
        thread.join();
    std::set<unsigned long long> all;
    for (const auto& some : serials)
        all.insert(some.begin(), some.end());
    // A list made on the main thread must differ from the others too, which makes 40001 serials in
    // all.
    all.insert(CPtrList().GetListSerial());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kLists + 1));
    EXPECT_EQ(all.count(0), 0u);
}

TEST(ListTest, InsertAtTheEndsAndWithNullPositions)
{
    CStringList list;
    list.InsertBefore(nullptr, L"m");  // empty list: becomes the only element
    list.InsertBefore(nullptr, L"a");  // null: at the head
    list.InsertAfter(nullptr, L"z");   // null: at the tail
    list.InsertBefore(list.GetHeadPosition(), L"0");
    list.InsertAfter(list.GetTailPosition(), L"9");
    // In order, the list was m, then a,m, then a,m,z, then 0,a,m,z, and last 0,a,m,z,9.
    EXPECT_EQ(Join(list), L"0,a,m,z,9");
    EXPECT_EQ(list.GetHead(), L"0");
    EXPECT_EQ(list.GetTail(), L"9");
    EXPECT_EQ(JoinBackwards(list), L"9,z,m,a,0");
}

TEST(ListTest, FindAndFindIndex)
{
    CStringList list;
    Fill(list, {L"a", L"b", L"a", L"c"});
    const POSITION first = list.Find(L"a");
    // The search starts after the given position; if it started at it, the first "a" would be
    // found again.
    const POSITION second = list.Find(L"a", first);
    EXPECT_EQ(first, list.GetHeadPosition());
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(L"a", second), nullptr);
    EXPECT_EQ(list.Find(L"A"), nullptr);

    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(3), list.GetTailPosition());
    // With four elements, -1 and 4 are the nearest indexes on either side of the valid range; a
    // bad index gives null here and does not throw.
    for (INT_PTR bad : {INT_PTR(-1), INT_PTR(4), INT_PTR(1000)})
        EXPECT_EQ(list.FindIndex(bad), nullptr) << bad;
    CStringList empty;
    EXPECT_EQ(empty.FindIndex(0), nullptr);
    EXPECT_EQ(empty.GetHeadPosition(), nullptr);
}

TEST(ListTest, AddWholeListsKeepsOrderAndCopesWithItself)
{
    CStringList a, b;
    Fill(a, {L"1", L"2"});
    Fill(b, {L"x", L"y"});
    a.AddTail(&b);
    // The added elements keep their own order at the head: x,y and not y,x, as adding them one at
    // a time at the head would give.
    a.AddHead(&b);
    EXPECT_EQ(Join(a), L"x,y,1,2,x,y");
    // Only the elements present at the start may be copied. A walk that followed the growing tail
    // would never end; here the count goes from 2 to 4, and then to 8.
    b.AddTail(&b);
    EXPECT_EQ(Join(b), L"x,y,x,y");
    b.AddHead(&b);
    EXPECT_EQ(b.GetCount(), 8);
}

TEST(ListTest, ObListAddsTheOtherListsElementsNotTheListItself)
{
    CKvItem one(1), two(2);
    CObList a, b;
    b.AddTail(&one);
    b.AddTail(&two);
    // In MFC a CObList is itself a CObject, so its address could also be taken as a single
    // element. A count of 2 shows that the elements were added instead.
    a.AddTail(&b);
    ASSERT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetHead(), &one);
    EXPECT_EQ(a.GetTail(), &two);
    // The list leaves its elements alone.
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(one.m_id, 1);
}

TEST(ListTest, MisuseThrowsInsteadOfCrashing)
{
    CPtrList list;
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveHead(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetTail(); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveAt(nullptr); }));
    // A null position is what a finished walk leaves behind, so stepping once too often must
    // throw.
    POSITION end = nullptr;
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetNext(end); }));
}

TEST(ListTest, TypedPtrListGivesTheElementType)
{
    CKvItem one(1), two(2), three(3);
    CTypedPtrList<CObList, CKvItem*> list;
    list.AddTail(&one);
    const POSITION p3 = list.AddTail(&three);
    list.InsertBefore(p3, &two);
    // Each id becomes one decimal digit, so the sum shows the order as well as the contents: 1,
    // then 12, then 123.
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        sum = sum * 10 + list.GetNext(pos)->m_id;
    EXPECT_EQ(sum, 123);
    EXPECT_EQ(list.RemoveTail()->m_id, 3);
    EXPECT_EQ(list.GetHead()->m_id, 1);
}

TEST(ArrayTest, InsertRemoveAndGrow)
{
    CStringArray a;
    a.Add(L"a");
    a.Add(L"d");
    a.InsertAt(1, L"b");
    // The last argument is a repeat count, so "c" goes in twice and "d" moves up by two places.
    a.InsertAt(2, L"c", 2);
    EXPECT_EQ(Join(a), L"a,b,c,c,d");
    a.RemoveAt(2);
    EXPECT_EQ(Join(a), L"a,b,c,d");
    a.RemoveAt(1, 2);
    EXPECT_EQ(Join(a), L"a,d");
    a.RemoveAt(2, 0); // nothing at the very end is fine
    // Past the end: the gap is filled with empty elements.
    a.InsertAt(4, L"e");
    EXPECT_EQ(Join(a), L"a,d,,,e");
    a.SetAtGrow(6, L"g");
    EXPECT_EQ(Join(a), L"a,d,,,e,,g");
    EXPECT_EQ(a.GetUpperBound(), 6);
    // An element of the array itself as the value, while the array grows.
    a.SetAtGrow(100, a[0]);
    // The argument refers into the array's own storage, so the value has to be read before growth
    // releases that storage. The Add below does the same with "d", which lands at index 101.
    EXPECT_EQ(a[100], L"a");
    a.Add(a[1]);
    EXPECT_EQ(a.GetAt(101), L"d");

    CDWordArray n;
    // The second argument concerns growth and not the size: the array has three elements, all
    // zero.
    n.SetSize(3, 16);
    EXPECT_EQ(n[0] + n[1] + n[2], 0u);
    n.SetAtGrow(5, 7);
    EXPECT_EQ(n.GetSize(), 6);
    EXPECT_EQ(n[4], 0u);
    EXPECT_EQ(n.GetData()[5], 7u);
    n.SetSize(1);
    EXPECT_EQ(n.GetCount(), 1);
}

TEST(ArrayTest, WholeArrayInsertAppendAndCopy)
{
    CStringArray a, b;
    a.Add(L"1");
    a.Add(L"2");
    b.Add(L"x");
    a.InsertAt(1, &b);
    EXPECT_EQ(Join(a), L"1,x,2");
    // The source grows and shifts during the insert, so the three elements must be taken as they
    // were before it.
    a.InsertAt(0, &a);
    EXPECT_EQ(Join(a), L"1,x,2,1,x,2");
    // Append returns the index of the first element added, which is the old size, 1.
    EXPECT_EQ(b.Append(b), 1);
    EXPECT_EQ(Join(b), L"x,x");
    a.Copy(b);
    EXPECT_EQ(Join(a), L"x,x");
    // Clearing the target before reading the source would lose everything here.
    a.Copy(a);
    EXPECT_EQ(Join(a), L"x,x");

    CKvItem one(1);
    CObArray obs, more;
    more.Add(&one);
    obs.InsertAt(0, &more);
    ASSERT_EQ(obs.GetSize(), 1);
    EXPECT_EQ(obs[0], &one);
}

TEST(ArrayTest, OutOfRangeThrows)
{
    CByteArray a;
    a.Add(1);
    // The calls are stored as functions so that each runs inside its own check. They share one
    // array, and its size and content are compared afterwards to show that no refused call changed
    // it.
    const std::function<void()> bad[] = {
        [&] { a.GetAt(1); },
        [&] { a.SetAt(-1, 0); },
        [&] { a[5] = 3; },
        [&] { a.ElementAt(1); },
        [&] { a.RemoveAt(0, 2); },
        [&] { a.RemoveAt(-1); },
        [&] { a.InsertAt(-1, BYTE(0)); },
        [&] { a.InsertAt(0, BYTE(0), 0); },
        [&] { a.SetAtGrow(-1, 0); },
        [&] { a.SetSize(-1); },
    };
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_TRUE(ThrowsInvalidArg(bad[i])) << "case " << i;
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], 1);
}

TEST(ArrayTest, TypedPtrArray)
{
    CKvItem one(1), two(2);
    CTypedPtrArray<CObArray, CKvItem*> a;
    a.Add(&two);
    a.InsertAt(0, &one);
    EXPECT_EQ(a[0]->m_id, 1);
    EXPECT_EQ(a.GetAt(1)->m_id, 2);
    // The typed element can be assigned through, and the change shows in the array's data on the
    // next line.
    a[1] = &one;
    EXPECT_EQ(a.GetData()[1], &one);
}

TEST(MapTest, SetAtOverwritesAndWalksInInsertionOrder)
{
    CMapStringToString m;
    m.SetAt(L"b", L"1");
    m.SetAt(L"a", L"2");
    m.SetAt(L"B", L"3"); // keys are case-sensitive
    m.SetAt(L"b", L"4"); // overwrite keeps the entry's place
    m[L"c"] = L"5";
    // Five writes make four entries, because "b" was written twice.
    EXPECT_EQ(m.GetCount(), 4);

    std::wstring walk;
    CString key, value;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, value);
        walk += key.str() + L"=" + value.str() + L";";
    }
    EXPECT_EQ(walk, L"b=4;a=2;B=3;c=5;");
    EXPECT_TRUE(m.Lookup(L"B", value));
    EXPECT_EQ(value, L"3");
    EXPECT_FALSE(m.Lookup(L"C", value));
    EXPECT_EQ(value, L"3"); // untouched on a miss
}

// GetNextAssoc moves pos to the following entry before it returns, so the entry just delivered may
// be removed without ending or upsetting the walk. For the last entry pos is already null when it
// is removed.
TEST(MapTest, RemoveKeyDuringIteration)
{
    CKvItem items[] = {CKvItem(0), CKvItem(1), CKvItem(2), CKvItem(3), CKvItem(4)};
    CMapStringToOb m;
    for (CKvItem& it : items)
        m.SetAt(CString(std::to_wstring(it.m_id)), &it);

    // Drop every entry whose id is odd, and the last one, while walking.
    CString key;
    CObject* value = nullptr;
    int seen = 0;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        m.GetNextAssoc(pos, key, value);
        ++seen;
        const int id = static_cast<CKvItem*>(value)->m_id;
        if (id % 2 == 1 || id == 4) {
            EXPECT_TRUE(m.RemoveKey(key));
        }
    }
    // All five entries must be visited although three are removed on the way; ids 0 and 2 remain.
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(m.GetCount(), 2);
    EXPECT_FALSE(m.RemoveKey(L"1"));
    EXPECT_TRUE(m.Lookup(L"2", value));
    EXPECT_EQ(value, &items[2]);

    // A key added after removals goes to the end of the walk.
    m.SetAt(L"9", &items[4]);
    POSITION pos = m.GetStartPosition();
    m.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, L"0");
    m.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, L"2");
    m.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, L"9");
    EXPECT_EQ(pos, nullptr);

    m.RemoveAll();
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    // A null value still makes an entry, and the map can be used again after RemoveAll.
    m.SetAt(L"x", nullptr);
    EXPECT_NE(m.GetStartPosition(), nullptr);
}

TEST(MapTest, NumberKeysTemplateAndTypedMaps)
{
    CMap<DWORD, DWORD, CString, const CString&> byNumber;
    // The index operator adds a missing key, even when it is only read as on the next line, so
    // looking without adding needs Lookup.
    byNumber[7] = L"seven";
    EXPECT_TRUE(byNumber[8].IsEmpty()); // added, value-initialised
    EXPECT_EQ(byNumber.GetCount(), 2);

    CMapWordToPtr words;
    // This read adds key 3 with a null value, which makes it the first entry of the walk below.
    EXPECT_EQ(words[3], nullptr);
    // The walk keeps insertion order while the table grows and rehashes.
    for (WORD k = 1000; k > 3; --k)
        words.SetAt(k, &words);
    POSITION pos = words.GetStartPosition();
    WORD k = 0;
    void* v = nullptr;
    int inOrder = 0;
    // The expected keys are 3, then 1000, 999 and so on down to 4, which is the order of insertion
    // and not of size.
    for (WORD expected = 3; pos; expected = expected == 3 ? 1000 : WORD(expected - 1)) {
        words.GetNextAssoc(pos, k, v);
        inOrder += k == expected;
    }
    // 997 keys from the loop and the key 3 make 998, so every step of the walk must have matched.
    EXPECT_EQ(inOrder, 998);
    EXPECT_EQ(words.GetCount(), 998);

    CKvItem one(1);
    CTypedPtrMap<CMapStringToOb, CString, CKvItem*> typed;
    typed.SetAt(L"one", &one);
    // Lookup fills a pointer of the element type directly, so the caller needs no cast from
    // CObject.
    CKvItem* found = nullptr;
    EXPECT_TRUE(typed.Lookup(L"one", found));
    EXPECT_EQ(found, &one);
    EXPECT_EQ(typed[L"one"]->m_id, 1);
    CString key;
    pos = typed.GetStartPosition();
    typed.GetNextAssoc(pos, key, found);
    EXPECT_EQ(key, L"one");
    EXPECT_EQ(found, &one);
}
