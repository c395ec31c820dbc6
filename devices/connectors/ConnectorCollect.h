#pragma once
// The connector list built from a drawing: the pins that connector symbols
// list, the wire terminals that reach connector attributes, duplicates,
// pins without wires and mixed notations, and the device each pin's wire
// leads to. The steps are separate so that each can be driven on its own
// records; BuildConnectorList runs them on a document.

#include "devices/connectors/ConnectorRecords.h"

#include <functional>
#include <utility>
#include <vector>

class CLentraxDoc;

// One wire terminal as the wire-numbering library reports it.
struct ConnectorTerminal {
    CString text;      // the connector attribute's name and pin list
    CString code;      // the attribute code
    CString wireNo;
    int page = 0;
    int row = 0;
    CDoublePoint position;
};

// The lists of one build. The connector and symbol-pin lists are the
// caller's (the dialog's); the problem lists are owned here.
struct ConnectorBuildLists {
    CObList* connectors = nullptr;  // CConnector*
    CObList* symbolPins = nullptr;  // CZmnConnect*
    CObList duplicates;             // CDuplPin*
    CObList noWire;                 // CNotWire*
    CObList unconnected;            // CNotWire*
    CString referenceFormat;        // the drawing's; "%p%02r" when empty
    // 25113 for a connector with mixed notations; the default shows it.
    std::function<void(const CString& name)> mixedNotation;
    ConnectorBuildLists() = default;
    ConnectorBuildLists(const ConnectorBuildLists&) = delete;
    ConnectorBuildLists& operator=(const ConnectorBuildLists&) = delete;
    ~ConnectorBuildLists();
};

// The symbol-pin records of one symbol's attributes (code, value in list
// order) at a location ("%d%02d").
void ScanConnectorAttributes(const std::vector<std::pair<CString, CString>>& attributes, const CString& location,
                             CObList& symbolPins);
void AddWireTerminalPins(const ConnectorTerminal& terminal, ConnectorBuildLists& lists);
void AddConnectorPin(const ConnectorTerminal& terminal, const CString& name, const CString& token, int number,
                     short letter, ConnectorBuildLists& lists);
void ApplySymbolWireNumbers(CObList& connectors, const CObList& symbolPins);
void NormaliseConnectorPins(CObList& connectors, const std::function<void(const CString&)>& mixedNotation);
void MergeSameMarkPins(CObList& pins);
void CollectUnconnectedPins(const CObList& connectors, const CObList& symbolPins, CObList& unconnected);
int CountPinRecords(const CConnector& connector);
// TRUE when the new terminal lies nearer the connector than the held one.
BOOL IsNearerToConnector(const CDoublePoint& connector, const CDoublePoint& held, const CDoublePoint& candidate);
// Comments of the previous list go to the new one's connectors and empty pins.
void HoldConnectorComments(CObList& connectors, const CObList& previous);
// The letter pins of the connector whose marks use a skip character.
void CollectSkippedLetterPins(const CConnector& connector, CObList& skipped);

// The whole build on the document's pages and wires: the connector list,
// the symbol pins and the report (written, and offered to the user).
void BuildConnectorList(CLentraxDoc& doc, CObList& connectors, CObList& symbolPins);
// Writes ConnectorPin.txt in the program folder and offers to show it; does
// nothing when all lists are empty.
void WriteConnectorPinReport(const CObList& duplicates, const CObList& noWire, const CObList& skipped,
                             const CObList& unconnected);
// The skip-letter check run when a registered connector type is applied.
void ReportSkippedLetterPins(const CConnector& connector);
