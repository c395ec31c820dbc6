#pragma once
// The connector table: a title of three lines, a heading row and a row per
// pin, built around (0, 0) in the paste buffer and placed by the paste tool.

#include "devices/connectors/ConnectorRecords.h"

// The CONNECTORLIST settings of the table and the list dialog.
struct ConnectorListSettings {
    int size = 40;
    int minimize = 1;
    int commentHold = 1;
    int wireNoOut = 1;
    int commentOut = 1;
    int pageOut = 1;
    CString names[4];
    int widths[4] = {120, 250, 700, 250};

    // The switches, the size and, with headings, the column headings and widths.
    static ConnectorListSettings Read(bool headings);
};

// The column headings "Pin", "Wire number", "Comment", "Reference".
CString DefaultConnectorColumnName(int column);

// Appends the table's entities to the list; the three switches draw the
// wire-number, comment and reference columns.
void BuildConnectorTable(const CConnector& connector, BOOL wireNo, BOOL comment, BOOL reference,
                         const ConnectorListSettings& settings, CObList& list);
// Fills the paste buffer with the table and starts the active view's paste;
// nothing without an active view.
void ArrangeConnectorTable(const CConnector& connector, BOOL wireNo, BOOL comment, BOOL reference);
