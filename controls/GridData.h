#pragma once
// CGridData: the saved texts of one grid row, kept by an undo entry.

#include "platform/core/Object.h"
#include "platform/core/StringList.h"

class CGridData : public CObject {
public:
    CGridData() = default;
    explicit CGridData(int row) : m_nRow(row), m_pList(new CStringList(10)) {}
    CGridData(const CGridData&) = delete;
    CGridData& operator=(const CGridData&) = delete;
    ~CGridData() override;

    int m_nRow = -1;
    CStringList* m_pList = nullptr;  // owned
};
