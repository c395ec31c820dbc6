#pragma once
// The interrupt commands that put a library symbol on the view's page:
// CIntSymbol (type 0) follows the cursor with a rubber-band copy and places
// one symbol per click (Ctrl replaces the symbol under the cursor and keeps
// its attribute values); CSymbolNbInput (type 24) places the symbol whose
// number is typed into the input bar at the view's placement point;
// CPutSymbol (type 25) places the last placed number again at once.
// They build CSymbol entities and hand them to the view by its messages.

#include "commands/PDFunc.h"

class CSymbol;

class CIntSymbol : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return Cancel(); }
    int Cancel() override;
    void ShowInputBar() override;
    void ToggleInputMode() override;
    void ApplyTypedInput() override;
    int HasInput() override { return 1; }
    int GetInterruptType() override { return 0; }
    CString GetStatusText(CString& text, CDoublePoint* point) override;
    void Activate() override;

    // The symbol number (16 bits) and the source symbol whose embedded data
    // is copied, both given by the starter.
    WORD SymbolNumber() const { return static_cast<WORD>(m_startValue & 0xFFFF); }
    CSymbol* SourceSymbol() const { return reinterpret_cast<CSymbol*>(m_startValue2); }
};

class CSymbolNbInput : public CPDFunc {
public:
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    int HasInput() override { return m_bBusy; }
    int GetInterruptType() override { return 24; }
    void Activate() override { ShowInputBar(); }

    // Places symbol n at the view's placement point; 0 when refused.
    int PlaceNumber(int n);

protected:
    int m_bBusy = 0;
};

class CPutSymbol : public CSymbolNbInput {
public:
    int GetInterruptType() override { return 25; }
    void Activate() override;
};

// The last number a number input placed and when (tick count).
struct SymbolPlacementMemory {
    int lastNumber = 0;
    DWORD lastTime = 0;
};
SymbolPlacementMemory& TheSymbolPlacementMemory();

// Registers the three commands with the command manager.
void RegisterSymbolPlacementTools();
