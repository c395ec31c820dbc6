#pragma once
// Kind 15: an option area: a rectangle or polygon of the drawing that holds
// an option, its condition, names and comments and its ON/OFF state.

#include "outside/entcore/Entity.h"

class COption : public CEntity {
    DECLARE_DYNCREATE(COption)
    KV_ENTITY_COPY_DECLARE(COption)
public:
    COption();
    ~COption() override;

    // A copy of the n corner points (0: the area rectangle's four corners).
    void SetPoints(const CDoublePoint* points, int n);
    CDoublePoint GetFirstPoint() const override { return m_rcArea.TopLeft(); }

    KV_ENTITY_GEOMETRY_DECLARE(COption)

    CDoubleRect m_rcArea;
    int m_nMode = 0;               // area kind
    int m_nOptionNo = 0;
    CString m_strCondition;        // condition expression
    int m_bByCondition = 0;        // keyed by the condition
    CString m_strName;
    CString m_strName2;            // alternate name
    int m_bAltName = 0;
    CString m_strValue1;
    CString m_strValue2;
    CString m_strComment1;         // main comment
    CString m_strComment2;         // sub comment
    int m_bOn = 0;
    int m_nPrintMode = 0;          // wiring (print) treatment
    int m_nNamePos = 0;            // 1 below, 2 right, 3 right-aligned, other above
    int m_nCommentPos = 0;
    int m_nCommentFlag = 0;        // bit 0 first comment, bit 1 second comment
    CDoublePoint m_ptMarker;
    int m_bMarker = 0;
    int m_bEnable = 1;
    int m_bStored = 0;
    int m_nNumber[5] = {0, 0, 0, 0, 0};
    WORD m_nPointCount = 0;        // 0: the rectangle
    CDoublePoint* m_pPoints = nullptr;   // owned, new[]

private:
    void CopyValues(const COption& src);
};
