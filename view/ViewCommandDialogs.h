#pragma once
// The dialogs and outside generators that the view's import, table and
// format print commands hand their work to. The program installs the real
// ones where it has them; the defaults answer as a program without them
// would: a dialog that cannot be shown is a Cancel, and nothing is printed.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CDC;
class CDataContainer;
class CFile;
class CLentraxView;
class CPageInfo;
class CTerminal;
struct DOCINFOW;

// What the Create Table dialog leaves after OK. Table row 0 is the
// item-name row, rows 1 to rows the data rows.
struct KvTableData {
    int titleOn = 0;
    CString title;
    int titleSize = 100;  // K, 1-255
    int charSize = 100;   // J, 1-255
    int itemNamesOn = 1;
    int columns = 3;      // C, at most 50
    int rows = 8;         // R, at most 50
    // [row][column] texts and format flags (1 centre, 2 right, else left;
    // 8 bottom, 0x80000 top, else middle).
    std::vector<std::vector<CString>> cells;
    std::vector<std::vector<UINT>> formats;
    // Per column: the table row of its widest text and the grid's ratio
    // column width / that text's width.
    std::vector<int> widestRow;
    std::vector<double> columnRatio;
    // Per table row: the column of its tallest text and the ratio row
    // height / that text's height.
    std::vector<int> tallestColumn;
    std::vector<double> rowRatio;
    // The dialog took its contents from a table in the selection.
    BOOL fromSelection = FALSE;

    // Sizes every array for columns x (rows + 1) empty cells, ratios 1.
    void Resize(int c, int r);
    const CString& Cell(int row, int column) const;
    UINT Format(int row, int column) const;
};

// The fields of the Print Format File dialog.
struct KvFormatOutFields {
    CString fileName;
    int orientation = 1;  // 1 portrait, 2 landscape
    int offsetHX = 0;
    int offsetHY = 0;
    int offsetVX = 0;
    int offsetVY = 0;
    double scale = 1.0;   // 0.001 to 100
};

class CViewCommandDialogs : public CHookInterface {
public:
    // The parametric figure and the name-plate list: TRUE after OK, with
    // their entities in the program's clipboard list.
    virtual BOOL RunParametricDialog(CLentraxView&) { return FALSE; }
    virtual BOOL RunNamecardListDialog(CLentraxView&) { return FALSE; }
    // Writes the selection's texts as comma-separated values.
    virtual void RunTextWriteCsvDialog(CLentraxView&) {}
    // The Create Table dialog; TRUE after OK with the table filled.
    virtual BOOL RunTableDataSetDialog(CLentraxView&, KvTableData&) { return FALSE; }
    // The Print Format File dialog; TRUE after OK.
    virtual BOOL RunFormatOutDialog(CLentraxView&, KvFormatOutFields&) { return FALSE; }
    // Draws the page's format into the printer's device context; FALSE
    // when it drew nothing (no format printing library here).
    virtual BOOL PrintFormatData(CDC*, CDataContainer*, double /*scale*/, int /*hx*/, int /*hy*/, int /*vx*/,
                                 int /*vy*/, int /*osPlatform*/)
    {
        return FALSE;
    }
    // Starts the print job on the device context (StartDoc).
    virtual int StartPrintJob(CDC& dc, const DOCINFOW& info);
    // The terminal generator's choice and build (CTerminal::SelectMode).
    virtual BOOL SelectTerminalMode(CTerminal& terminal, CFile& file, const CString& symbolFolder,
                                    const CString& extension, CPageInfo& info);
    // The rated-capacity editor on the capacity folder.
    virtual void RunCapacitySetting(const CString& capacityPath);
};

// The dialogs in force (never null). The caller keeps ownership; nullptr
// restores the default.
CViewCommandDialogs& ViewCommandDialogs();
void SetViewCommandDialogs(CViewCommandDialogs* dialogs);
