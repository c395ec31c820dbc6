#pragma once
// Reading a page's byte stream. The stream is held one cluster at a time and
// moves on to the next cluster of the chain (or the next bytes of the file)
// whenever a read needs it, so a record of any length is read whole, and a
// read never goes past the last cluster: it fails instead. Every byte handed
// out is added to the running 8-bit sum that the page's check byte repeats.

#include "platform/core/Types.h"

#include <cstddef>
#include <vector>

class CDrawingFile;

class CPageStream {
public:
    CPageStream() = default;
    CPageStream(const CPageStream&) = delete;
    CPageStream& operator=(const CPageStream&) = delete;
    // Hands its buffer on to the next stream of this thread: pages are read
    // one after another, each needing one of about the same size.
    ~CPageStream();

    // The page whose clusters are listed, in chain order; the caller has
    // checked every cluster number. Loads the first cluster.
    bool OpenChain(CDrawingFile& file, long long dataPos, int clusterLength, std::vector<int> clusters);
    // Plain consecutive bytes from position to the end of the file, read a
    // cluster length at a time.
    bool OpenContiguous(CDrawingFile& file, long long position, int clusterLength);
    // Every byte loaded from the file by the next Open... and the reads
    // that follow is appended to bytes (emptied at the Open), so that a
    // byte's place there is its place in the stream (Consumed). Null stops.
    void CaptureInto(std::vector<BYTE>* bytes) { m_capture = bytes; }
    bool Captures() const { return m_capture != nullptr; }
    // A copy of bytes already in memory (one record kept aside, for one).
    bool OpenBytes(const BYTE* bytes, std::size_t length);

    // Copies n bytes; false when the stream ends first or a cluster cannot
    // be read (the stream is then failed for good).
    bool Read(void* dst, std::size_t n);
    bool Skip(std::size_t n);
    bool ReadByte(BYTE& value) { return Read(&value, 1); }

    // Bytes still available, at most.
    unsigned long long Remaining() const;
    unsigned long long Consumed() const { return m_consumed; }
    BYTE Sum() const { return m_sum; }
    void ResetSum() { m_sum = 0; }
    // Takes a byte already read back out of the sum.
    void Discount(BYTE b) { m_sum = static_cast<BYTE>(m_sum - b); }
    bool Failed() const { return m_failed; }

private:
    // Most clusters read at once from a run that lies in one piece.
    static constexpr std::size_t kLongestRun = 64;

    // Moves the window on: the next cluster (or run of clusters) of the
    // chain, or the next bytes of the file, replaces the one read out.
    bool ShiftAndRead();
    // Back to a stream of nothing; every member is set here.
    void Reset();

    CDrawingFile* m_file = nullptr;
    long long m_dataPos = 0;
    int m_clusterLength = 0;
    std::vector<int> m_clusters;  // empty for a contiguous stream
    long long m_contiguousEnd = 0;
    long long m_nextPosition = 0;  // contiguous: where the next piece starts
    std::size_t m_index = 0;  // clusters loaded so far
    std::vector<BYTE> m_window;
    std::vector<BYTE>* m_capture = nullptr;
    std::size_t m_windowLength = 0;
    std::size_t m_offset = 0;
    unsigned long long m_consumed = 0;
    unsigned long long m_total = 0;
    BYTE m_sum = 0;
    bool m_failed = false;
};
