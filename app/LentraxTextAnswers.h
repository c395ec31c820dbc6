#pragma once
// What the program's text source answers about a symbol's attribute texts
// on the page a renderer draws: the drawing's device prefix character and
// PLC line breaks, the page's device-name prefix, the coil's contact places
// behind "*TA" and "*TB", and the active drawing's bottom alignment of
// proportional texts.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntityRenderer;
class CLentraxDoc;
class CSymbol;

// The value of an attribute code as the drawing shows it: the device
// prefix character taken out of a device name (not out of a PLC address,
// and behind a listed address prefix), and on drawings of PLC kind 34 an
// address broken into lines at its slashes on ladder pages.
void KvAdjustShownAttributeValue(CEntityRenderer& renderer, const CString& code, CString& value);
// The device-name prefix of the renderer's page.
CString KvPageDeviceNamePrefix(const CEntityRenderer& renderer);
// The place of the counter-th a-contact ("*TA") or b-contact ("*TB") of the
// symbol's device, from the renderer's document; empty when there is none.
CString KvCoilContactPlace(CEntityRenderer& renderer, CSymbol& symbol, const wchar_t* code, int counter);
// Bottom-aligned proportional texts of the document stand on their
// origin: a drawing's header switch; other documents never.
BOOL KvAlignsProportionalBottom(const CLentraxDoc* doc);
