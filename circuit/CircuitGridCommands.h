#pragma once
// The circuit-grid commands of the command manager's circuit group (type
// 12): Insert Row (kind 4), Delete Row (kind 5), Symbol Information Edit
// (kind 6) and Automatic Capacity Set (kind 7). Each picks a place on the
// page's circuit grid and leaves the work to the view.

#include "circuit/CircuitLineCommands.h"
#include "platform/core/String.h"

// Where the capacity command writes its report: "capset.txt" in the
// temporary folder; the program names the file, never its input.
CString KvCapacityResultPath();
// Hands the report to the desktop's opener; tests put a recorder in its
// place (null restores the opener).
using KvCapacityResultOpener = void (*)(const CString& path);
void KvSetCapacityResultOpener(KvCapacityResultOpener opener);

class CPDCircuitInsertLine : public CPDCircuitBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 0; }
    int Cancel() override;

protected:
    // The circuit row under the cursor; -1 without a drawing view.
    int CursorRow() const;
};

class CPDCircuitDeleteLine : public CPDCircuitInsertLine {
public:
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;

protected:
    UINT NameId() const override;
};

class CPDCircuitChangeAtt : public CPDCircuitBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;
};

class CPDCircuitCapacity : public CPDCircuitBase {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override;
    int Cancel() override;

    int m_nFirstRow = 0;
    int m_nSecondRow = 0;
};

// Kinds 4 to 7 of the circuit group; null for the others.
CPDFunc* CreateCircuitGridTool(int type, int kind);
