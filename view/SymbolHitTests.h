#pragma once
// What a click on a symbol looks up: the device name composed from the
// symbol's attribute texts and the drawing's addressing rules, where the
// reference window goes beside the pointer, and the device text of the
// symbol nearest to a point along its circuit line. Plain values, so that
// the rules are tested without a window.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CContactTextSource;
#include "outside/entcore/Entity.h"
class CSymbol;

struct KvReferenceNameInput {
    CString name;   // timer and counter prefix already added
    CString code;
    CString fw;     // the "*fw" value
    CString group;  // the I/O reference's group
    int plcUnit = 0;
    CString pagePrefix;  // the page record's device-name prefix
    int pageKind = 0;
    BOOL deviceReference = TRUE;  // SEARCH / DEVICE_REFERENCE
};

// The name the reference windows look up for a symbol.
CString KvComposeReferenceName(CContactTextSource& rules, const KvReferenceNameInput& in);

// The top-left corner (frame client coordinates) of a window of this size
// opened at the mouse: moved back to end 8 pixels before the frame's edge.
CPoint KvPlaceReferenceWindow(CPoint mouse, CSize window, CSize frame);

// The attribute text of a symbol with this exact code; FALSE when absent.
BOOL KvSymbolAttribute(const CSymbol& symbol, const wchar_t* code, CString& value);

// The symbol nearest to p on p's line (layout 1: the same x, else the same
// y) strictly on one side (layout 1: side 0 below, 1 above; else side 0 to
// the right, 1 to the left) that carries the code; the first of equals.
CSymbol* KvFindLineSymbol(CEntityList* list, const CDoublePoint& p, const wchar_t* code, int side, int layout);

// The device text of the symbol the page kind looks for on p's line: "*fw",
// else "*ds", else "*es", without line feeds; empty when none is found.
CString KvLineDeviceText(CEntityList* list, const CDoublePoint& p, int pageKind, int layout);
