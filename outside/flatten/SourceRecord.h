#pragma once
// The record an entity was read from, kept with it (CEntity::m_pSource), so
// that a save gives back what no entity member holds: a record the user did
// not edit is written again as it was read, an edited one keeps every field
// the edit did not change.

#include "fileformats/kvfile/Entity.h"
#include "outside/entcore/Entity.h"

#include <span>
#include <vector>

namespace flatten {

// The codec a source is kept in: the first family's records, or the page
// family's ("#PDN"), whichever the page was read from.
enum : BYTE { kSourceFirstFamily = 1, kSourcePageFamily = 2 };

// While one lives on the thread, the page family's records are coded with
// the installation's text face and layer colours as they were read once, at
// the first record, instead of read again for every record: a page of
// thousands of entities is read or saved with one look at the settings.
class CSourceCodingScope {
public:
    CSourceCodingScope();
    ~CSourceCodingScope();
    CSourceCodingScope(const CSourceCodingScope&) = delete;
    CSourceCodingScope& operator=(const CSourceCodingScope&) = delete;
};

// The records in the family's coding, each alone (a segment as the pen
// move of the same body), behind the family byte; empty when the codec
// refuses one.
KvSourceBytes EncodeRecords(std::span<const entity* const> records, BYTE family);
inline KvSourceBytes EncodeRecords(const std::vector<const entity*>& records, BYTE family)
{
    return EncodeRecords(std::span<const entity* const>(records), family);
}
// The same bytes into out (a buffer the caller keeps); false, and out
// empty, when the codec refuses one.
bool EncodeRecordsInto(std::span<const entity* const> records, BYTE family, std::vector<BYTE>& out);
// The records decoded from such bytes (the caller frees them); empty when
// the bytes do not hold them.
std::vector<entity*> DecodeRecords(std::span<const BYTE> bytes);

// The record of bytes as its page held them (type byte first; a segment
// too), decoded alone; the caller frees it. Null when they do not hold one
// record whole.
entity* DecodeRecordBytes(std::span<const BYTE> bytes);

// made: the records an entity gives now. Its last records are replaced by
// the read ones (read: CSourceRecord::Read), each with every field where
// the made record differs from the record given at reading (given:
// CSourceRecord::Given) taken from the made one; the replaced records are
// freed. false leaves made as it is (another record type, bytes that do
// not decode).
bool MergeWithSource(const KvSourceBytes& read, const KvSourceBytes& given, std::vector<entity*>& made);

}  // namespace flatten
