/*
 * Builds and reads back the byte stream of a page chain: the given records, their check byte, and
 * a trailer with a check byte of its own. Assemble writes the trailer's place into a marker inside
 * the page record, and Load follows that marker after reading the chain's clusters. What Load
 * hands out points into the chain buffer of the Loaded object, so it lasts no longer than that
 * object.
 */
#include "outside/streamer/DrawingPageStream.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/SpareBuffer.h"

#include <cstring>
#include <numeric>

// With 3024 given bytes and a body of 500, the marker gets offset 3025 and length 500: the check
// byte lies at 3024, the body from 3025 and its check byte at 3525, 3526 bytes in all. Marker
// bytes 12 to 15 are left as the caller set them.
std::vector<BYTE> CDrawingPageStream::Assemble(std::vector<BYTE> given, Kind kind, const std::vector<BYTE>& body)
{
    if (kind != kUnmarked && given.size() >= static_cast<std::size_t>(kMarkerAt + 16)) {
        BYTE* marker = given.data() + kMarkerAt;
        marker[0] = 'K';
        marker[1] = 'V';
        marker[2] = 'X';
        marker[3] = static_cast<BYTE>(kind);
        WriteLe32(marker + 4, static_cast<std::uint32_t>(given.size() + 1));
        WriteLe32(marker + 8, static_cast<std::uint32_t>(body.size()));
    }
    // Summed after the marker is filled in, so the check byte covers the marker too.
    const BYTE check = ByteSum(given.data(), given.size());
    given.push_back(check);
    if (kind != kUnmarked) {
        given.insert(given.end(), body.begin(), body.end());
        given.push_back(ByteSum(body.data(), body.size()));
    }
    return given;
}

// A short record or an unknown kind letter counts as unmarked, which is no error: Load then
// returns the record without a body.
CDrawingPageStream::Kind CDrawingPageStream::MarkerKind(const BYTE* record, int length)
{
    if (!record || length < kMarkerAt + 16)
        return kUnmarked;
    const BYTE* m = record + kMarkerAt;
    if (m[0] != 'K' || m[1] != 'V' || m[2] != 'X')
        return kUnmarked;
    if (m[3] == kPage)
        return kPage;
    if (m[3] == kHeader)
        return kHeader;
    return kUnmarked;
}

CDrawingPageStream::Loaded::~Loaded()
{
    ReturnToSpare(chain);
}

bool CDrawingPageStream::Load(CDrawingFile& file, const DrawingGeometry& geometry, const std::vector<int>& clusters,
                              int recordSize, Loaded& out, CString& error)
{
    out.kind = kUnmarked;
    out.record = Body{};
    out.body = Body{};
    const std::size_t clusterLength = static_cast<std::size_t>(geometry.clusterLength);
    const std::size_t available = clusters.size() * clusterLength;
    if (clusters.empty() || available < static_cast<std::size_t>(recordSize)) {
        error = L"the page's chain is too short for its page record";
        return false;
    }
    // The chain is read whole, each run of clusters that follow one another
    // on the disk in one read, into one buffer of at least its length: our
    // trailer lies at its end, so a page of ours needs nearly all of it.
    GrowFromSpare(out.chain, available);
    BYTE* const bytes = out.chain.data();
    std::size_t filled = 0;
    auto readUpTo = [&](std::size_t length) {
        while (filled < length) {
            const std::size_t index = filled / clusterLength;
            if (index >= clusters.size())
                return false;
            // Clusters still needed, rounded up. For clusters 5, 6, 7, 20 and the full length, the
            // first read takes three clusters and the second takes one.
            const std::size_t need = (length - filled + clusterLength - 1) / clusterLength;
            std::size_t run = 1;
            while (run < need && index + run < clusters.size() && clusters[index + run] == clusters[index + run - 1] + 1)
                ++run;
            const std::size_t count = run * clusterLength;
            const long long position = geometry.dataPos + static_cast<long long>(clusters[index]) * geometry.clusterLength;
            if (file.ReadAt(position, bytes + filled, static_cast<int>(count)) != static_cast<int>(count))
                return false;
            filled += count;
        }
        return true;
    };
    // filled grows only by runs read in full, so after a failure it tells how much can be used.
    if (!readUpTo(available)) {
        // Only what a reader of the page record needs must be there.
        if (filled < static_cast<std::size_t>(recordSize)) {
            error = L"the page record cannot be read";
            return false;
        }
    }
    out.record = Body{bytes, static_cast<std::size_t>(recordSize)};
    out.kind = MarkerKind(out.record.data(), recordSize);
    if (out.kind == kUnmarked)
        return true;
    const std::uint32_t offset = ReadLeU32(out.record.data() + kMarkerAt + 4);
    const std::uint32_t length = ReadLeU32(out.record.data() + kMarkerAt + 8);
    // The trailer follows the check byte and ends with its own.
    if (offset <= static_cast<std::uint32_t>(recordSize) || offset > available || length > available - offset ||
        available - offset - length < 1) {
        error = L"the page's own records lie outside its chain";
        return false;
    }
    // After a shortened first read this tries again from where that stopped, and only as far as
    // the trailer needs.
    if (!readUpTo(static_cast<std::size_t>(offset) + length + 1)) {
        error = L"the page's clusters cannot be read";
        return false;
    }
    if (ByteSum(bytes, offset - 1) != bytes[offset - 1]) {
        error = L"the page's check byte does not match its bytes";
        return false;
    }
    if (ByteSum(bytes + offset, length) != bytes[offset + length]) {
        error = L"the check byte of the page's own records does not match";
        return false;
    }
    out.body = Body{bytes + offset, length};
    return true;
}
