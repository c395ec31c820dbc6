#pragma once
// The parts classifications: the index KUBUN.IDX of the parts-classification
// folder (54-byte records of code and name) and each classification's parts
// file, in the first of four generations present (PBW, PCW, PCL, KBN).

#include "platform/core/ObList.h"
#include "platform/core/String.h"

// Appends one CSymParts per part of the classification's parts file; 1 also
// when no file is present or one cannot be read.
int LoadKubunParts(const CString& code, CObList& members);
// Appends one CSymPartsKubun per record of KUBUN.IDX (members loaded when
// asked); 1 also when the index is missing.
int ReadKubunIndex(CObList& list, BOOL loadMembers);
// Deletes every classification of the list (and so their parts).
void DeleteKubunList(CObList& list);

// What the loaded parts add up to: the number of parts and the length of
// their names; ReadKubunIndex resets both before loading members.
struct KubunPartCounters {
    long parts = 0;
    long nameLength = 0;
};
KubunPartCounters& TheKubunPartCounters();
