#pragma once
// Program-wide values the frame's bar services read: the parts
// classifications behind the parts-name combo, and the cross-point shapes
// the selection command remembers while it edits crossings.

class CObList;

// CSymPartsKubun records, owned by the list's user (start-up fills it).
CObList& KvPartsClassList();

struct KvCrossPointMemory {
    int mode = 0;
    int startShape = -1;
    int endShape = -1;
};
KvCrossPointMemory& KvSelectCrossPoints();
