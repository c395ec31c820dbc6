#pragma once
// The circuit check: wiring and naming faults of one drawing (duplicate and
// blank device names and PLC addresses, coils and contacts without their
// partner, coils without comments, devices without and duplicate wire
// numbers), each finding a result row. It reads the drawing's
// cross-reference model, its pages and the wire numbering.
//
// Every row keeps its own copy of the entry it names, so a row stays good
// when the model recollects the page, and a run checks the drawing it was
// given, never whichever happens to be active.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <memory>
#include <vector>

class CLentraxDoc;
class CReference;
class CWireNumber;
class CWnd;
struct CPageInfo;

// The fifteen options, in the order the run stores them (profile section
// "CIRCUITCHECK"); the first eleven are the checks.
struct CircuitCheckOptions {
    enum Option {
        kDupDevice, kBlankDevice, kDupAddress, kBlankAddress, kNonContactCoil, kNonCoilContact, kNonCommentCoil,
        kNonWireNbDevice, kNonCommentHaveContactorCoil, kNotBilingualCoil, kDupWireNb,
        kDupWireNbEs, kDupWireNbEo, kDupWireNbEn, kDupWireNbSkip1stLine,
        kCount,
        kCheckCount = kDupWireNbEs,
    };
    int flags[kCount] = {1};

    int operator[](Option o) const { return flags[o]; }
    static const wchar_t* Key(int option);
    // Read with the defaults (only the device duplicates on), and written,
    // as integers in option order.
    void Load();
    void Save() const;
    // Sets or clears the eleven checks; the wire sub-options stay.
    void SetAllChecks(int on);
    // The message that refuses a run (no check ticked, wire duplicates
    // without a wire attribute), 0 when it may run.
    UINT Refusal() const;
};

// One finding: what the list shows and the entry the jump goes to.
struct CircuitCheckRow {
    CString name;
    CString attribute;
    CString location;
    UINT content = 0;                  // string id of the Content text
    std::unique_ptr<CReference> ref;   // a copy, owned by the row
};

// What a run asks beyond the drawing: the wire numbering and the progress
// window. The default builds the wire numbers with the page-file library
// and shows no progress.
class CCircuitCheckHost {
public:
    virtual ~CCircuitCheckHost() = default;
    // The drawing's wire numbers (onePerDevice: a device once per wire, or
    // once per terminal); FALSE when they cannot be collected.
    virtual BOOL CollectWires(CLentraxDoc& doc, CWireNumber& wires, int onePerDevice);
    virtual void BeginProgress(UINT /*status*/, int /*range*/) {}
    virtual void StepProgress() {}
    // TRUE once after the user asked to stop.
    virtual BOOL Cancelled() { return FALSE; }
    virtual void EndProgress() {}
};

struct CircuitCheckResult {
    std::vector<std::unique_ptr<CircuitCheckRow>> rows;
    BOOL ran = FALSE;            // the drawing had references to check
    BOOL limitReached = FALSE;
    BOOL cancelled = FALSE;
    // The closing message: 25381 at the limit, 25379 with rows, else 25378.
    UINT FinalMessage() const;
};

constexpr int kCircuitCheckRowLimit = 5120;

// The checks of the single circuit check window, by its list index.
enum SingleCircuitCheck {
    kSingleDupDevice, kSingleDupAddress, kSingleBlankAddress, kSingleNonContactCoil, kSingleNonCoilContact,
    kSingleNonCommentCoil, kSingleNonWireNbDevice,
    kSingleCheckCount,
};
// One check of the simpler form: no progress, no row limit, hidden entries
// skipped; rows carry a Name and a Location only.
void KvRunSingleCircuitCheck(CLentraxDoc* doc, int check, CCircuitCheckHost& host,
                             std::vector<std::unique_ptr<CircuitCheckRow>>& rows);

// The findings as export lines "Name,Attribute,Location,Content" with CR LF,
// in CP932; a text holding a comma, a quote or a line break is quoted.
std::string KvCircuitCheckCsv(const std::vector<std::vector<CString>>& rows);
