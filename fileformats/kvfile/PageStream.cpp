#include "fileformats/kvfile/PageStream.h"

#include "fileformats/kvfile/SpareBuffer.h"

#include "fileformats/kvfile/DrawingFile.h"

#include <algorithm>
#include <cstring>

CPageStream::~CPageStream()
{
    ReturnToSpare(m_window);
}

void CPageStream::Reset()
{
    // The window's buffer stays for the new stream; its bytes are read
    // before they are handed out.
    m_file = nullptr;
    m_dataPos = 0;
    m_clusterLength = 0;
    m_clusters.clear();
    m_contiguousEnd = 0;
    m_nextPosition = 0;
    m_index = 0;
    m_windowLength = 0;
    m_offset = 0;
    m_consumed = 0;
    m_total = 0;
    m_sum = 0;
    m_failed = false;
    if (m_capture)
        m_capture->clear();
}

bool CPageStream::OpenChain(CDrawingFile& file, long long dataPos, int clusterLength, std::vector<int> clusters)
{
    Reset();
    m_file = &file;
    m_dataPos = dataPos;
    m_clusterLength = clusterLength;
    m_clusters = std::move(clusters);
    m_total = static_cast<unsigned long long>(m_clusters.size()) * static_cast<unsigned long long>(clusterLength);
    if (clusterLength <= 0 || m_clusters.empty()) {
        m_failed = true;
        return false;
    }
    GrowFromSpare(m_window, static_cast<std::size_t>(clusterLength));
    // The whole chain in one block: the clusters come in one read or a few.
    if (m_capture)
        m_capture->reserve(static_cast<std::size_t>(m_total));
    return ShiftAndRead();
}

bool CPageStream::OpenContiguous(CDrawingFile& file, long long position, int clusterLength)
{
    Reset();
    m_file = &file;
    m_clusterLength = clusterLength;
    m_nextPosition = position;
    m_contiguousEnd = file.Length();
    if (clusterLength <= 0 || position < 0 || m_contiguousEnd < position) {
        m_failed = true;
        return false;
    }
    m_total = static_cast<unsigned long long>(m_contiguousEnd - position);
    GrowFromSpare(m_window, static_cast<std::size_t>(clusterLength));
    return ShiftAndRead();
}

bool CPageStream::OpenBytes(const BYTE* bytes, std::size_t length)
{
    Reset();
    if (length > 0)
        m_window.assign(bytes, bytes + length);
    m_windowLength = length;
    m_total = length;
    return true;
}

bool CPageStream::ShiftAndRead()
{
    if (m_failed)
        return false;
    int want = m_clusterLength;
    long long position = 0;
    if (!m_file) {
        // Bytes in memory have no further piece.
        m_failed = true;
        return false;
    }
    std::size_t run = 1;
    if (!m_clusters.empty()) {
        if (m_index >= m_clusters.size()) {
            m_failed = true;
            return false;
        }
        position = m_dataPos + static_cast<long long>(m_clusters[m_index]) * m_clusterLength;
        // Clusters that follow one another on the disk come in one read.
        while (m_index + run < m_clusters.size() && run < kLongestRun &&
               m_clusters[m_index + run] == m_clusters[m_index + run - 1] + 1)
            ++run;
        want = static_cast<int>(run) * m_clusterLength;
        GrowFromSpare(m_window, static_cast<std::size_t>(want));
    } else {
        if (m_nextPosition >= m_contiguousEnd) {
            m_failed = true;
            return false;
        }
        position = m_nextPosition;
        want = static_cast<int>(std::min<long long>(want, m_contiguousEnd - m_nextPosition));
    }
    int got = m_file->ReadAt(position, m_window.data(), want);
    if (got != want && run > 1) {
        // A cut-short run still hands out its whole clusters; the stream
        // fails at the first one that is missing.
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got / m_clusterLength) : 0;
        run = whole;
        want = got = static_cast<int>(whole) * m_clusterLength;
    }
    if (got != want || want == 0) {
        m_failed = true;
        return false;
    }
    if (m_capture)
        m_capture->insert(m_capture->end(), m_window.data(), m_window.data() + want);
    m_index += run;
    m_nextPosition = position + want;
    m_windowLength = static_cast<std::size_t>(want);
    m_offset = 0;
    return true;
}

bool CPageStream::Read(void* dst, std::size_t n)
{
    if (m_failed)
        return false;
    if (n > Remaining()) {
        m_failed = true;
        return false;
    }
    auto* out = static_cast<BYTE*>(dst);
    while (n > 0) {
        if (m_offset == m_windowLength && !ShiftAndRead())
            return false;
        const std::size_t piece = std::min(n, m_windowLength - m_offset);
        const BYTE* from = m_window.data() + m_offset;
        // Summed in a local: the bytes may alias the member, so a member
        // sum is stored on every byte and the loop is not vectorised. Bytes
        // that wrap keep the low byte and add sixteen to an instruction.
        BYTE sum = m_sum;
        for (std::size_t i = 0; i < piece; ++i)
            sum = static_cast<BYTE>(sum + from[i]);
        m_sum = sum;
        if (out) {
            std::memcpy(out, from, piece);
            out += piece;
        }
        m_offset += piece;
        m_consumed += piece;
        n -= piece;
    }
    return true;
}

bool CPageStream::Skip(std::size_t n)
{
    return Read(nullptr, n);
}

unsigned long long CPageStream::Remaining() const
{
    return m_total > m_consumed ? m_total - m_consumed : 0;
}
