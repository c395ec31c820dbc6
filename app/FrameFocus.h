#pragma once
// Program-wide values the frame's bar services read: the parts
// classifications behind the parts-name combo.

class CObList;

// CSymPartsKubun records, owned by the list's user (start-up fills it).
CObList& KvPartsClassList();

