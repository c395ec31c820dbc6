#pragma once
// CCodeIn: the reading side of the record coders (see CCodeOut). Counts are
// checked against the bytes left before anything is allocated for them; a
// bad count puts the reader into its failed state.

#include "outside/entcore/FaceName.h"
#include "outside/streamer/ByteReader.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCodeIn {
public:
    static constexpr bool kReading = true;

    explicit CCodeIn(CByteReader& r, int depth = 0) : m_r(r), m_depth(depth) {}

    void operator()(std::uint8_t& v) { v = m_r.U8(); }
    void operator()(std::int8_t& v) { v = static_cast<std::int8_t>(m_r.U8()); }
    void operator()(std::uint16_t& v) { v = m_r.U16(); }
    void operator()(std::int16_t& v) { v = m_r.I16(); }
    void operator()(std::uint32_t& v) { v = m_r.U32(); }
    void operator()(std::int32_t& v) { v = m_r.I32(); }
    void operator()(std::int64_t& v) { v = m_r.I64(); }
    void operator()(std::uint64_t& v) { v = m_r.U64(); }
    void operator()(wchar_t& v) { v = static_cast<wchar_t>(m_r.U32()); }
    void operator()(double& v) { v = m_r.Double(); }
    void operator()(CString& v) { m_r.TextInto(v); }
    // A face read into one reused string: a face seen before takes no block.
    void operator()(CFaceName& v)
    {
        thread_local CString face;
        m_r.TextInto(face);
        v = CFaceName(face);
    }
    void operator()(CDoublePoint& p)
    {
        p.x = m_r.Double();
        p.y = m_r.Double();
    }
    void operator()(CDoubleRect& r)
    {
        r.x1 = m_r.Double();
        r.y1 = m_r.Double();
        r.x2 = m_r.Double();
        r.y2 = m_r.Double();
    }
    template <class T, std::size_t N>
    void operator()(T (&a)[N])
    {
        for (T& v : a)
            (*this)(v);
    }
    void Raw(void* data, std::size_t size) { m_r.Bytes(data, size); }

    void Points(std::uint16_t& count, CDoublePoint*& points)
    {
        const std::size_t n = Count16();
        CDoublePoint* fresh = n ? new CDoublePoint[n] : nullptr;
        for (std::size_t i = 0; i < n; ++i)
            (*this)(fresh[i]);
        delete[] points;
        points = fresh;
        count = static_cast<std::uint16_t>(n);
    }
    void Points(std::vector<CDoublePoint>& points)
    {
        const std::size_t n = Count(0, kPointBytes);
        points.assign(n, CDoublePoint());
        for (CDoublePoint& p : points)
            (*this)(p);
    }
    // Reads a list's element count; 0 (and the failed state) when the
    // elements could not fit in the bytes left.
    std::size_t Count(std::size_t /*ignored*/, std::size_t minElementBytes)
    {
        const std::uint32_t n = m_r.U32();
        return Bound(n, minElementBytes);
    }

    CByteReader& Reader() { return m_r; }
    int Depth() const { return m_depth; }
    // The message of a nested list that failed, for the caller's error.
    void SetError(const CString& error) { m_error = error; }
    const CString& Error() const { return m_error; }

private:
    static constexpr std::size_t kPointBytes = 16;

    std::size_t Count16()
    {
        const std::uint16_t n = m_r.U16();
        return Bound(n, kPointBytes);
    }
    std::size_t Bound(std::size_t n, std::size_t minElementBytes)
    {
        if (m_r.Failed())
            return 0;
        if (minElementBytes && n > m_r.Remaining() / minElementBytes) {
            m_r.Fail();
            return 0;
        }
        return n;
    }

    CByteReader& m_r;
    int m_depth;
    CString m_error;
};
