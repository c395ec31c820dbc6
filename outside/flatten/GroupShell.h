#pragma once
// The part of a group record (type 110) that is the group's own: its head,
// x, y, flags and flag records, kept in a kept record while the members
// live in the list as ordinary entities with the group's number.
//
// The bytes are the group record as the page-file writer encodes it with
// no members, then a trailer: the number of member records (u32) and each
// member's own code byte (attr), so an unchanged group is written back with
// the codes it was read with. A member count of 0 never occurs in a stored
// group (the reader takes such a record for loose flag records), so the form
// cannot be mistaken for a whole kept group.

#include "fileformats/kvfile/Entity.h"
#include "outside/entcore/KeptRecord.h"

#include <vector>

namespace flatten {

// The shell bytes of the group (members' codes from its member chain).
// false when the writer refuses the group's own part.
bool EncodeGroupShell(const GroupRecord& group, std::vector<BYTE>& out);
// True when the kept record is in the shell form.
bool IsGroupShell(const CKeptRecord& kept);
// A new group record (no members) from shell bytes, and the members' codes
// as read; null when the bytes are damaged.
GroupRecord* DecodeGroupShell(const std::vector<BYTE>& bytes, std::vector<short>& codes);

}  // namespace flatten
