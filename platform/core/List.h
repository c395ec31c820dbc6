#pragma once
// CList: a doubly linked list of values, the base of CObList, CPtrList and
// CStringList. A POSITION is a node: it stays valid while other elements
// are inserted or removed, and only removing its own element ends it.
// The list never deletes what pointers in it point to.

#include "platform/core/BlockPool.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define KV_LIST_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_LIST_POISONS 1
#endif
#endif
#ifdef KV_LIST_POISONS
#include <sanitizer/asan_interface.h>
#endif

// A number no list has had before in this process: lists take one when made,
// so a list made where a freed one stood is never taken for it.
unsigned long long KvNewListSerial();

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    // Nodes come from blocks the list owns, so a list of thousands of
    // elements (a page, a search's hits) costs a few block-pool blocks.
    // Blocks grow with the list up to the pool's largest block, whatever the
    // block size given (kept for the class library's callers).
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~CList() override { RemoveAll(); }

    // Who keeps something worked out from the list's elements (a page's
    // rectangles) compares these: the serial names the list, the count of
    // changes moves at every insert, removal and SetAt.
    unsigned long long GetListSerial() const { return m_nSerial; }
    unsigned long long GetChangeCount() const { return m_nChanges; }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }

    TYPE RemoveHead()
    {
        Node* n = NonEmpty(m_pHead);
        TYPE value(std::move(n->data));
        Unlink(n);
        return value;
    }
    TYPE RemoveTail()
    {
        Node* n = NonEmpty(m_pTail);
        TYPE value(std::move(n->data));
        Unlink(n);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return Link(NewNode(newElement), nullptr, m_pHead); }
    POSITION AddTail(ARG_TYPE newElement) { return Link(NewNode(newElement), m_pTail, nullptr); }

    // Adds copies of the elements of another list (or of this one) in their order.
    void AddHead(const CList* pNewList)
    {
        if (!pNewList)
            AfxThrowInvalidArgException();
        Node* n = pNewList->m_pTail;
        for (INT_PTR i = pNewList->m_nCount; i > 0; --i, n = n->prev)
            AddHead(n->data);
    }
    void AddTail(const CList* pNewList)
    {
        if (!pNewList)
            AfxThrowInvalidArgException();
        Node* n = pNewList->m_pHead;
        for (INT_PTR i = pNewList->m_nCount; i > 0; --i, n = n->next)
            AddTail(n->data);
    }

    void RemoveAll()
    {
        Node* n = m_pHead;
        while (n) {
            Node* next = n->next;
            n->~Node();
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
        ++m_nChanges;
        m_pFree = nullptr;
        while (m_pBlocks) {
            Block* next = m_pBlocks->next;
            Unpoison(m_pBlocks->Nodes(), m_pBlocks->capacity * sizeof(Node));
            KvBlockPool::Give(m_pBlocks, BlockBytes(m_pBlocks->capacity));
            m_pBlocks = next;
        }
    }

    POSITION GetHeadPosition() const { return ToPos(m_pHead); }
    POSITION GetTailPosition() const { return ToPos(m_pTail); }

    // The element at rPosition; rPosition moves on (null past the end).
    TYPE& GetNext(POSITION& rPosition)
    {
        Node* n = Valid(rPosition);
        rPosition = ToPos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        Node* n = Valid(rPosition);
        rPosition = ToPos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node* n = Valid(rPosition);
        rPosition = ToPos(n->prev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        Node* n = Valid(rPosition);
        rPosition = ToPos(n->prev);
        return n->data;
    }

    TYPE& GetAt(POSITION position) { return Valid(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Valid(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement)
    {
        Valid(pos)->data = newElement;
        ++m_nChanges;
    }
    void RemoveAt(POSITION position) { Unlink(Valid(position)); }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        Node* at = Valid(position);
        return Link(NewNode(newElement), at->prev, at);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        Node* at = Valid(position);
        return Link(NewNode(newElement), at, at->next);
    }

    // The first element equal to searchValue after startAfter (from the
    // head when null); null when there is none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        Node* n = startAfter ? Valid(startAfter)->next : m_pHead;
        for (; n; n = n->next) {
            if (n->data == searchValue)
                return ToPos(n);
        }
        return nullptr;
    }

    // The position of the element at a zero-based index; null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* n = m_pHead;
        while (nIndex-- > 0)
            n = n->next;
        return ToPos(n);
    }

protected:
    INT_PTR m_nBlockSize;

private:
    static POSITION ToPos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* Valid(POSITION p)
    {
        if (!p)
            AfxThrowInvalidArgException();
        return reinterpret_cast<Node*>(p);
    }
    static Node* NonEmpty(Node* n)
    {
        if (!n)
            AfxThrowInvalidArgException();
        return n;
    }
    // A block's header, followed by its nodes; a node waiting for reuse
    // holds only the link to the next waiting one.
    struct alignas(Node) Block {
        Block* next;
        INT_PTR capacity;
        Node* Nodes() { return reinterpret_cast<Node*>(this + 1); }
    };
    struct FreeSlot {
        FreeSlot* next;
    };

    // Under the address checker a waiting node is poisoned, so a POSITION
    // kept past its element's removal still trips it.
    static void Poison(void* p, std::size_t n)
    {
#ifdef KV_LIST_POISONS
        ASAN_POISON_MEMORY_REGION(p, n);
#else
        (void)p;
        (void)n;
#endif
    }
    static void Unpoison(void* p, std::size_t n)
    {
#ifdef KV_LIST_POISONS
        ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
        (void)p;
        (void)n;
#endif
    }

    void Release(Node* n)
    {
        n->~Node();
        auto* slot = ::new (static_cast<void*>(n)) FreeSlot{m_pFree};
        m_pFree = slot;
        Poison(slot, sizeof(Node));
    }

    static constexpr std::size_t BlockBytes(INT_PTR capacity)
    {
        return sizeof(Block) + static_cast<std::size_t>(capacity) * sizeof(Node);
    }

    void Grow()
    {
        // The list's capacity about doubles at each step, up to a block of the
        // pool's largest size: a page's node blocks freed with it wait in the
        // pool for the next page instead of being merged by the general heap.
        // A node larger than that block gets a block of its own from the heap.
        static_assert(alignof(Node) <= 16, "pool blocks are aligned to 16 bytes");
        constexpr INT_PTR kMostNodes =
            sizeof(Block) + sizeof(Node) > KvBlockPool::kLargestPooled
                ? 1
                : static_cast<INT_PTR>((KvBlockPool::kLargestPooled - sizeof(Block)) / sizeof(Node));
        INT_PTR capacity = m_nCount < 4 ? 4 : m_nCount;
        if (capacity > kMostNodes)
            capacity = kMostNodes;
        void* memory = KvBlockPool::Take(BlockBytes(capacity));
        auto* block = ::new (memory) Block{m_pBlocks, capacity};
        m_pBlocks = block;
        Node* nodes = block->Nodes();
        for (INT_PTR i = capacity; i-- > 0;) {
            auto* slot = ::new (static_cast<void*>(nodes + i)) FreeSlot{m_pFree};
            m_pFree = slot;
            Poison(slot, sizeof(Node));
        }
    }

    Node* NewNode(ARG_TYPE value)
    {
        if (!m_pFree)
            Grow();
        FreeSlot* slot = m_pFree;
        Unpoison(slot, sizeof(Node));
        m_pFree = slot->next;
        try {
            return ::new (static_cast<void*>(slot)) Node{nullptr, nullptr, TYPE(value)};
        } catch (...) {
            m_pFree = ::new (static_cast<void*>(slot)) FreeSlot{m_pFree};
            Poison(slot, sizeof(Node));
            throw;
        }
    }

    POSITION Link(Node* n, Node* prev, Node* next)
    {
        n->prev = prev;
        n->next = next;
        (prev ? prev->next : m_pHead) = n;
        (next ? next->prev : m_pTail) = n;
        ++m_nCount;
        ++m_nChanges;
        return ToPos(n);
    }
    void Unlink(Node* n)
    {
        (n->prev ? n->prev->next : m_pHead) = n->next;
        (n->next ? n->next->prev : m_pTail) = n->prev;
        --m_nCount;
        ++m_nChanges;
        Release(n);
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    Block* m_pBlocks = nullptr;
    FreeSlot* m_pFree = nullptr;
    INT_PTR m_nCount = 0;
    unsigned long long m_nSerial = KvNewListSerial();
    unsigned long long m_nChanges = 0;
};
