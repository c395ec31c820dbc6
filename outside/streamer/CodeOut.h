#pragma once
// CCodeOut: the writing side of the record coders. A record is described
// once, by a template that hands every member to x(member); with CCodeOut
// the members go to a CByteWriter, with CCodeIn they come back from a
// CByteReader in the same order.

#include "outside/streamer/ByteWriter.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCodeOut {
public:
    static constexpr bool kReading = false;

    explicit CCodeOut(CByteWriter& w, int depth = 0) : m_w(w), m_depth(depth) {}

    void operator()(const std::uint8_t& v) { m_w.U8(v); }
    void operator()(const std::int8_t& v) { m_w.U8(static_cast<std::uint8_t>(v)); }
    void operator()(const std::uint16_t& v) { m_w.U16(v); }
    void operator()(const std::int16_t& v) { m_w.I16(v); }
    void operator()(const std::uint32_t& v) { m_w.U32(v); }
    void operator()(const std::int32_t& v) { m_w.I32(v); }
    void operator()(const std::int64_t& v) { m_w.I64(v); }
    void operator()(const std::uint64_t& v) { m_w.U64(v); }
    void operator()(const wchar_t& v) { m_w.U32(static_cast<std::uint32_t>(v)); }
    void operator()(const double& v) { m_w.Double(v); }
    void operator()(const CString& v) { m_w.Text(v); }
    void operator()(const CDoublePoint& p)
    {
        m_w.Double(p.x);
        m_w.Double(p.y);
    }
    void operator()(const CDoubleRect& r)
    {
        m_w.Double(r.x1);
        m_w.Double(r.y1);
        m_w.Double(r.x2);
        m_w.Double(r.y2);
    }
    template <class T, std::size_t N>
    void operator()(const T (&a)[N])
    {
        for (const T& v : a)
            (*this)(v);
    }
    // A fixed block of raw bytes.
    void Raw(const void* data, std::size_t size) { m_w.Bytes(data, size); }

    // A counted point array owned with new[]: the count, then the points.
    // A missing array counts as empty.
    void Points(const std::uint16_t& count, const CDoublePoint* const& points)
    {
        const std::uint16_t n = points ? count : 0;
        m_w.U16(n);
        for (std::uint16_t i = 0; i < n; ++i)
            (*this)(points[i]);
    }
    void Points(const std::vector<CDoublePoint>& points)
    {
        m_w.U32(static_cast<std::uint32_t>(points.size()));
        for (const CDoublePoint& p : points)
            (*this)(p);
    }
    // The element count of a list the caller then walks.
    std::size_t Count(std::size_t n, std::size_t /*minElementBytes*/)
    {
        m_w.U32(static_cast<std::uint32_t>(n));
        return n;
    }

    CByteWriter& Writer() { return m_w; }
    int Depth() const { return m_depth; }

private:
    CByteWriter& m_w;
    int m_depth;
};
