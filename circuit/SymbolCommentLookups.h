#pragma once
// Two questions the external device and coil list asks about the symbols
// around a device: which main comment stands next to a symbol, and whether
// a library symbol carries a reference mark.

#include "common/MarkText.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CSymbol;

// The *GC value of the first symbol, in list order, in the same row and to
// the right of the symbol (layout 1: in the same column and below it);
// text is left alone when there is none.
void FindNeighbourMainComment(CObList* list, const CSymbol* symbol, CString& text, int layout);
// 1 and the mark when the library symbol's drawing holds a text that reads
// as a reference mark; 0 otherwise, also when it cannot be read.
int ReadSymbolReferenceMark(const CString& library, int number, CamSwitchMark& mark);
