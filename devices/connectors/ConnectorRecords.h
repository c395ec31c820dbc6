#pragma once
// The records of the connector list: connectors with their pins, the
// registered connector specifications, the pins that connector symbols
// list, and the problems the collection reports. Plain records in owning
// object lists (whoever empties a list deletes its records); they refer to
// each other by connector name and pin number only.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CPin_Wire : public CObject {
public:
    int m_nNumber = 0;          // pin number, from 1
    short m_nLetter = 0;        // 1: the mark was written as letters
    CString m_strMark;          // "E" marks the ground pin
    CString m_strWireNo;
    CString m_strComment;
    CString m_strReference;
    BYTE m_bMatched = 0;        // reported once as one side of a duplicate
    short m_nPage = 0;
    CDoublePoint m_ptPos;
};

class CConnector : public CObject {
public:
    CConnector() = default;
    CConnector(const CConnector&) = delete;
    CConnector& operator=(const CConnector&) = delete;
    ~CConnector() override;

    CString m_strName;
    CString m_strSpecName;
    CString m_strComment;
    CString m_strSkip;          // letters that letter marks must not use
    int m_nGround = 0;          // the last pin is the ground pin "E"
    CObList m_Pins;             // CPin_Wire*, owned, in pin order
    short m_nNotation = 0;      // 0 numbers, 1 letters
    WORD m_nPinCount = 0;       // ground pin included
    CObList m_ExtraPins;        // CPin_Wire*, owned: beyond the pin count, kept for the file
    int m_nExtraCount = 0;
    CDoublePoint m_ptPos;       // the first terminal found

    CPin_Wire* PinAt(int index) const;
    void DeletePins();
};

class CConnector_Spec2 : public CObject {
public:
    CString m_strName;
    int m_nPinCount = 0;        // signal pins, ground not counted
    short m_nNotation = 0;
    CString m_strMaker;
    CString m_strSkip;          // empty for number notation
    BYTE m_nGround = 0;
};

// One pin that a connector symbol lists.
class CZmnConnect : public CObject {
public:
    int m_nPin = 0;
    CString m_strName;
    CString m_strLocation;      // "%d%02d" of page and row
    short m_nLetter = 0;
    CString m_strToken;         // the pin as written
    CString m_strWireNo;        // *ES/*EO/*EN of the symbol
};

// The problems of the collection: a pin of two places (text: the places'
// references, comma-separated), a pin without a wire (text: its reference
// or location), a letter pin that uses a skip character.
class CConnectorProblem : public CObject {
public:
    int m_nPin = 0;
    CString m_strName;
    CString m_strText;
    short m_nLetter = 0;
};
class CDuplPin : public CConnectorProblem {};
class CNotWire : public CConnectorProblem {};
class CSkipNumber : public CConnectorProblem {
public:
    CString m_strMark;          // the letter mark of the number
};

// Deletes every record of the list (of any of the kinds above) and empties it.
template <class T>
void FreeConnectorRecords(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<T*>(list.RemoveHead());
}
