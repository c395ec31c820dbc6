#pragma once
// A value held out of line, so that a private header can keep a toolkit value
// (an image, a region, a rectangle ...) while only declaring its class. The
// value is always there and copies with its owner. Where a Boxed is made,
// copied or destroyed the value's class must be complete: the .cpp files that
// do so include its header.

#include <memory>

namespace kvgdi {

template <class T>
class Boxed {
public:
    Boxed() : m_p(std::make_unique<T>()) {}
    Boxed(const Boxed& o) : m_p(std::make_unique<T>(*o.m_p)) {}
    Boxed& operator=(const Boxed& o)
    {
        *m_p = *o.m_p;
        return *this;
    }
    Boxed& operator=(const T& v)
    {
        *m_p = v;
        return *this;
    }
    T& operator*() { return *m_p; }
    const T& operator*() const { return *m_p; }
    T* operator->() { return m_p.get(); }
    const T* operator->() const { return m_p.get(); }
    T* get() { return m_p.get(); }
    const T* get() const { return m_p.get(); }

private:
    std::unique_ptr<T> m_p;
};

}  // namespace kvgdi
