#pragma once
// What both programs' text sources answer about a symbol's attribute texts
// on the page a renderer draws, from the renderer's document and page: the
// drawing's device prefix character and PLC line breaks, the page's
// device-name prefix, and the coil's contact places behind "*TA" and "*TB".
// The drawing view of the main program and the batch printer's pages show
// them alike.

#include "render/TextResolution.h"

class CDrawingTextSource : public CTextResolveSource {
public:
    // The value of an attribute code as the drawing shows it: the device
    // prefix character taken out of a device name (not out of a PLC
    // address, and behind a listed address prefix), and on drawings of PLC
    // kind 34 an address broken into lines at its slashes on ladder pages.
    void AdjustAttributeValue(CEntityRenderer& renderer, CSymbol& symbol, const CString& code,
                              CString& value) override;
    // The device-name prefix of the renderer's page.
    CString GetDeviceNamePrefix(CEntityRenderer& renderer) override;
    // The place of the counter-th a-contact ("*TA") or b-contact ("*TB") of
    // the symbol's device, from the renderer's document; empty when there
    // is none.
    CString GetTerminalText(CEntityRenderer& renderer, CSymbol& symbol, const wchar_t* code, int counter) override;
};
