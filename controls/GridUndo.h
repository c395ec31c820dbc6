#pragma once
// CGridUndo: one entry of a grid's own undo history.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"

class CGridData;

// Kinds of entries.
#define GRIDUNDO_TEXT 0
#define GRIDUNDO_INSERTED 1
#define GRIDUNDO_DELETED 2

class CGridUndo : public CObject {
public:
    explicit CGridUndo(int kind = GRIDUNDO_TEXT) : m_nKind(kind) {}
    CGridUndo(const CGridUndo&) = delete;
    CGridUndo& operator=(const CGridUndo&) = delete;
    ~CGridUndo() override;

    // Takes ownership of the row record.
    void AddRow(CGridData* pData);

    int m_nKind;
    int m_nFirstRow = -1;
    int m_nRowCount = 0;
    CObList m_listData{10};  // owned CGridData records
};
