#pragma once
// The container fields of a drawing header: where its page table, FAT and
// data area lie and how large they are.

struct ZbnHeaderED;

// Copies the container fields of from into to, nothing else: a header
// written over a file keeps the file's tables, a converted one takes those
// of a new file of its family.
void KvTakeHeaderTables(ZbnHeaderED& to, const ZbnHeaderED& from);
