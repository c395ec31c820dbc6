#pragma once
// The fields of a three-part number as the numbering dialogs show them:
// front, centre and rear text of at most 10 characters each, and the two
// one-character separators between them.

#include "platform/core/String.h"

class CDataExchange;

struct KvNumberPartFields {
    int front, centre, rear, delimiter1, delimiter2;
};

void KvExchangeNumberParts(CDataExchange* pDX, const KvNumberPartFields& ids, CString& front, CString& centre,
                           CString& rear, CString& delimiter1, CString& delimiter2);
