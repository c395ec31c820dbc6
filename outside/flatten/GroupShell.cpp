/*
 * Packs a group's own part into bytes and rebuilds it from them. Encoding runs the record writer
 * on a copy without members, then appends the codes taken from the real member chain. Decoding
 * walks the same layout in order: fixed fields by offset, flag records through a record reader,
 * then the trailer, which must use up the bytes exactly. The caller owns the group that decoding
 * returns.
 */
#include "outside/flatten/GroupShell.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"

namespace flatten {

namespace {

// Type, head, x, y, member count and flags.
constexpr std::size_t kGroupFixed = 29;
// After 8 bytes of head and two 8-byte doubles; the flags byte follows the 4-byte count, at 28.
constexpr std::size_t kCountAt = 24;

// Codes are stored as one byte, so the sign has to be restored: 0xFF becomes -1, not 255.
short Signed(BYTE b)
{
    return static_cast<signed char>(b);
}

}  // namespace

bool EncodeGroupShell(const GroupRecord& group, std::vector<BYTE>& out)
{
    out.clear();
    // A member-less copy: only the group's own part is encoded. The copy
    // shares the flag records and is never freed.
    GroupRecord own = group;
    own.memberHead = nullptr;
    own.memberTail = nullptr;
    own.memberCount = 0;
    CRecordWriter writer(out);
    if (!writer.DataBufSet(&own) || out.size() < kGroupFixed)
        return false;
    std::vector<BYTE> codes;
    // The chain may end in null or in the list head mark, so both stop the walk.
    for (const entity* m = group.memberHead; m && m != ListHeadMark(); m = m->next)
        codes.push_back(static_cast<BYTE>(m->attr));
    const std::size_t at = out.size();
    out.resize(at + 4);
    WriteLe32(out.data() + at, static_cast<std::uint32_t>(codes.size()));
    out.insert(out.end(), codes.begin(), codes.end());
    return true;
}

bool IsGroupShell(const CKeptRecord& kept)
{
    return kept.m_nRecordType == kRecGroup && kept.m_Bytes.size() >= kGroupFixed + 4 &&
           kept.m_Bytes[0] == kRecGroup && ReadLeU32(kept.m_Bytes.data() + kCountAt) == 0;
}

GroupRecord* DecodeGroupShell(const std::vector<BYTE>& bytes, std::vector<short>& codes)
{
    codes.clear();
    if (bytes.size() < kGroupFixed + 4 || bytes[0] != kRecGroup || ReadLeU32(bytes.data() + kCountAt) != 0)
        return nullptr;
    auto* group = static_cast<GroupRecord*>(NewRecord(kRecGroup));
    if (!group)
        return nullptr;
    const BYTE* b = bytes.data();
    CRecordReader::ReadHead(b, group);
    group->x = ReadLeDouble(b + 8);
    group->y = ReadLeDouble(b + 16);
    group->flags = b[28];
    CPageStream stream;
    stream.OpenBytes(b + kGroupFixed, bytes.size() - kGroupFixed);
    CRecordReader reader(stream, 0);
    bool ok = true;
    // Flag records follow in ascending bit order, one for each set bit: flags of 5 fill slots 0
    // and 2. A set bit without a record fails the whole decode.
    for (int bit = 0; ok && bit < 4; ++bit) {
        if (!(group->flags & (1 << bit)))
            continue;
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD n = 0;
        ok = reader.ReadRecords(1, head, tail, n) && head;
        if (ok) {
            // As the page reader does: of a divided record the first stands.
            FreeRecordList(head->next);
            head->next = nullptr;
            group->flagRecords[bit] = head;
        } else {
            FreeRecordList(head);
        }
    }
    BYTE count[4];
    // Exactly one byte per member must be left. This also keeps a damaged count from driving the
    // resize below.
    ok = ok && stream.Read(count, 4) && stream.Remaining() == ReadLeU32(count);
    if (ok) {
        codes.resize(ReadLeU32(count));
        for (short& code : codes) {
            BYTE c = 0;
            stream.ReadByte(c);
            code = Signed(c);
        }
    }
    if (!ok) {
        FreeRecord(group);
        codes.clear();
        return nullptr;
    }
    return group;
}

}  // namespace flatten
