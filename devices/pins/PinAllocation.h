#pragma once
// The pin number allocation: the terminals of every coil and contact found
// on the drawing's wires are grouped by device, the contact slots of each
// device's model are handed out, and the pin numbers are written
// into the *JI, *JO and *JC texts of the symbols. Existing pins can be kept
// after a check. Questions and result lists belong to the caller.

#include "devices/pins/PinData.h"
#include "uitools/DoublePoint.h"

#include <functional>
#include <memory>
#include <vector>

class CFile;
class CObList;
class CSymbol;
class CWireNumber;
struct ZbnHeaderED;

// One existing symbol with the pin numbers it carries.
struct CDevicePinJoho {
    CString device;
    CString pin1, pin2;
    BYTE kind = 2;        // 0 a-contact, 1 b-contact, 2 coil
    BYTE valid = 1;
    int page = 0;
    WORD line = 0;
    CDoublePoint insert{0, 0};
    CDoublePoint cp1{0, 0}, cp2{0, 0};
    int reset = 0;
    WORD error = 0;       // 0 none, 1 one pin missing, 2 no match, 3 no model, 4 used twice
};

// One terminal: one end of a device symbol that a wire reaches.
struct CPinLayout {
    CString device;
    CString code;
    CString wireNo;
    int wire = 0;         // which wire of the wire data
    CDoublePoint pos{0, 0};
    WORD page = 0;
    BYTE direction = 0;   // nonzero: the symbol's terminals lie on a horizontal line
    CString pin;
    BYTE side = 2;        // 0 a-contact, 1 b-contact, 2 coil
    WORD line = 0;
    int assigned = 0;
    int written = 0;
    CPinLayout* partner = nullptr;
    CDevicePinJoho* existing = nullptr;
};

// One device: its terminals, from first on, with one name.
struct CCoilPinLayout {
    CString device;
    PinNo setCoil[2];
    PinNo resetCoil[2];
    int coilCounter = 0;
    size_t first = 0;
    BYTE slots[kPinSlots][3] = {};   // slot in use, A in use, B in use
    const CPinMaster* master = nullptr;
};

// The side of a coil or contact code: 0 a, 1 b, 2 coil; -1 for other codes.
int PinSideOfCode(const CString& code);

class CPinAllocation {
public:
    CPinAllocation(const CPinData& coilPins, const CPinMasterList& master);

    // The drawing's device-name separator, removed once from every name.
    void SetSeparator(wchar_t separator) { m_separator = separator; }
    CString CleanName(CString name) const;

    // The terminals of the wire data. ask is called once, for the first wire
    // without a number that gives a terminal; false from it stops the build.
    bool BuildTerminals(const CWireNumber& wires, const std::function<bool()>& askNoWireNumber);
    // Adds one terminal (the wire data's connection) as BuildTerminals does.
    void AddTerminal(const CString& device, const CString& code, const CString& wireNo, int wire,
                     const CDoublePoint& pos, int page, int direction, int line);
    void SortTerminals();
    void BuildGroups();

    // Existing pins: records found on the pages, then the check; the wrong
    // ones are listed (sorted by page and line).
    void AddExisting(std::unique_ptr<CDevicePinJoho> record);
    // Reads the existing pins of the pages of the open file.
    void CollectExisting(CFile& file, int pageCount, const CString& symbolFolder, int drawingType);
    std::vector<CDevicePinJoho*> CheckExisting();
    void MarkExisting();
    void AllocateAll();

    // Gives the pin texts of the symbols of one page their values; true when
    // a symbol of it had pin texts. points gives a symbol's connection points.
    bool ApplyToPage(CObList& entities, int page, const CString& deviceCode,
                     const std::function<std::vector<CDoublePoint>(const CSymbol&)>& points);
    // Rewrites every circuit page that ApplyToPage changed; the written
    // pages get their flag. failed receives the pages that could not be
    // written.
    int WritePages(CFile& file, ZbnHeaderED& header, int pageCount, const CString& symbolFolder, int drawingType,
                   std::vector<BYTE>& writtenFlags, std::vector<int>& failed);

    // The overflow terminals sorted by page and line.
    std::vector<const CPinLayout*> SortedOverflow() const;

    const std::vector<std::unique_ptr<CPinLayout>>& Terminals() const { return m_terminals; }
    const std::vector<std::unique_ptr<CCoilPinLayout>>& Groups() const { return m_groups; }
    bool HasExisting() const { return !m_existing.empty(); }

private:
    size_t GroupEnd(size_t first) const;
    CCoilPinLayout* FindGroup(const CString& device) const;
    void AllocateGroup(CCoilPinLayout& group);
    CPinLayout* PartnerEnd(const CPinLayout& t, size_t from, size_t end) const;
    bool OtherEndExists(const CPinLayout& t, size_t index, size_t end) const;
    bool IsNear(const CPinLayout& a, const CPinLayout& b) const;
    bool NearOverflow(const CPinLayout& t) const;
    CString SymbolDevice(const CSymbol& symbol, const CString& deviceCode, bool last, CString* code) const;

    const CPinData& m_coilPins;
    const CPinMasterList& m_master;
    wchar_t m_separator = 0;
    std::vector<std::unique_ptr<CPinLayout>> m_terminals;
    std::vector<std::unique_ptr<CCoilPinLayout>> m_groups;
    std::vector<std::unique_ptr<CDevicePinJoho>> m_existing;
    std::vector<CPinLayout*> m_overflow;
};
