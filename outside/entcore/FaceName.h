#pragma once
// CFaceName: the face name a text is drawn in. A page holds thousands of
// texts in a handful of faces, so equal names share one kept string that
// never changes instead of a heap block per text: a copy or an assignment
// of a name seen before is a pointer copy. Reads as a const CString& where
// the program reads a face; assigning a name gives this text alone the new
// one.
//
// Names are kept for the life of the process, up to a bounded number of
// short ones; any other name is counted by its holders and freed with the
// last of them, so a file of many odd faces cannot grow the table.

#include "platform/core/String.h"

#include <atomic>
#include <string>
#include <string_view>

class CFaceName {
public:
    CFaceName() = default;
    CFaceName(const CString& name) : m_p(Find(name.str())) {}
    CFaceName(const wchar_t* name) : m_p(name ? Find(std::wstring_view(name)) : nullptr) {}
    explicit CFaceName(std::wstring_view name) : m_p(Find(name)) {}
    CFaceName(const CFaceName& src) noexcept : m_p(src.m_p) { Hold(m_p); }
    CFaceName(CFaceName&& src) noexcept : m_p(src.m_p) { src.m_p = nullptr; }
    ~CFaceName() { Drop(m_p); }

    CFaceName& operator=(const CFaceName& src) noexcept
    {
        Hold(src.m_p);
        Drop(m_p);
        m_p = src.m_p;
        return *this;
    }
    CFaceName& operator=(CFaceName&& src) noexcept
    {
        if (this != &src) {
            Drop(m_p);
            m_p = src.m_p;
            src.m_p = nullptr;
        }
        return *this;
    }
    CFaceName& operator=(const CString& name) { return *this = CFaceName(name); }
    CFaceName& operator=(const wchar_t* name) { return *this = CFaceName(name); }

    operator const CString&() const { return m_p ? m_p->name : Empty(); }
    const CString& Get() const { return *this; }
    const std::wstring& str() const { return Get().str(); }
    const wchar_t* GetString() const { return Get().GetString(); }
    int GetLength() const { return Get().GetLength(); }
    bool IsEmpty() const { return m_p == nullptr; }
    // Whether the name is one of the kept ones (shared for the process).
    bool IsKept() const { return m_p != nullptr && m_p->kept; }

    friend bool operator==(const CFaceName& a, const CFaceName& b)
    {
        return a.m_p == b.m_p || (a.m_p && b.m_p && !(a.m_p->kept && b.m_p->kept) && a.str() == b.str());
    }
    friend bool operator==(const CFaceName& a, const CString& b) { return a.Get() == b; }
    friend bool operator==(const CString& a, const CFaceName& b) { return a == b.Get(); }
    friend bool operator==(const CFaceName& a, const wchar_t* b) { return a.Get() == b; }
    friend bool operator==(const wchar_t* a, const CFaceName& b) { return b.Get() == a; }
    friend bool operator!=(const CFaceName& a, const CFaceName& b) { return !(a == b); }
    friend bool operator!=(const CFaceName& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const CFaceName& b) { return !(a == b); }
    friend bool operator!=(const CFaceName& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CFaceName& b) { return !(a == b); }

    // How many names are kept for the process.
    static int KeptCount();

private:
    struct Node {
        CString name;
        bool kept = false;
        mutable std::atomic<int> holders{1};   // counted only when not kept
    };
    static const Node* Find(std::wstring_view name);
    static const CString& Empty();
    static void Hold(const Node* p) noexcept
    {
        if (p && !p->kept)
            p->holders.fetch_add(1, std::memory_order_relaxed);
    }
    static void Drop(const Node* p) noexcept
    {
        if (p && !p->kept && p->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete p;
    }

    const Node* m_p = nullptr;   // null: the empty name
};
