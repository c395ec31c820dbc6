#pragma once
// The cells of the external device list pages: a symbol of an external
// device scaled into a 500 x 450 cell, its wire-number terminals given the
// wire numbers the drawing's wiring brings to them, and its figure copied
// onto the page with the attribute values in its texts.

#include "outside/entcore/Entity.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

class CSymbol;

// One wire-number terminal (*EO, *EN, *EF, *EB text) of the symbol placed.
class CAtt_Axis : public CObject {
public:
    CString m_strCode;
    CDoublePoint m_ptTerminal;  // drawing coordinates
    CDoublePoint m_ptSymbol;
    int m_nPage = 0;
    int m_nMatch = -1;
};

// One wire end at the device: a wire number and where it reaches the symbol.
class CSenban : public CObject {
public:
    CString m_strWireNo;
    CDoublePoint m_ptConnect;
    CDoublePoint m_ptSymbol;
    int m_nPage = 0;
    int m_nTerminal = -1;  // index into the terminal list, -1 for none
    double m_dDistance = 0.0;
    int m_bUsed = 0;
};

// The scale of a symbol of the extent (x1, y1, x2, y2) in a cell; 0 when the
// symbol has no extent (x1 is -1).
double ScaleToListCell(const double extent[4]);
// Appends a terminal for every terminal text of the figure (its point moved
// by offset); 1 when it appended at least one.
int CollectSymbolTerminals(const CObList* figure, const CDoublePoint& offset, CObList& terminals, int page,
                           const CDoublePoint& symbolPosition);
// Each connection takes its nearest terminal on its own page (the earlier
// one on a tie), or -1.
void MatchWiresToTerminals(CObList& connections, const CObList& terminals);
void FindNearestTerminal(const CObList& terminals, CSenban& connection);
// The wire number for terminal index: the first unused connection matched
// to it, else the first unused one matched to any terminal; marked used.
// code takes the code of the symbol's first terminal. Empty when none.
CString AssignWireNumber(CObList& connections, const CObList& terminals, int index, CString& code);
void MarkWireNumberUsed(CObList& connections, const CString& wireNo);
void AddAttributeText(CObList& attributes, const wchar_t* code, const wchar_t* value);
// Rewrites the symbol's attribute texts for the list: wire numbers at the
// terminals, the device code in front of device names, other codes kept or
// emptied by the mark flag.
void RebuildListSymbolAttributes(CObList& connections, CSymbol& symbol, const CObList& terminals,
                                 const CString& deviceCode, int markFlag);
// Duplicates of the figure's entities, transformed, appended to the page:
// attribute texts take the symbol's values (empty ones are dropped), special
// marks are dropped. cutSeparator removes the first separator from device
// attribute values.
void CopySymbolFigureToPage(const CObList* figure, const CDoublePoint& offset, const CDoublePoint& insertion,
                            double scale, double angle, const CDoubleLine& mirror, CSymbol& symbol, CObList& page,
                            int cutSeparator, wchar_t separator);
void FreeObjects(CObList& list);
