#pragma once
// The view's format print: the Print Format File dialog asks, and the format
// printing library (Formout) draws. The program installs these answers of
// the view's command dialogs at start-up; the print job's start, the
// terminal generator and the capacity editor keep their defaults, which are
// the real ones.

#include "view/ViewCommandDialogs.h"

class CFormoutViewCommandDialogs : public CViewCommandDialogs {
public:
    // The Insert Parametric dialog (app/ParametricDialog.h).
    BOOL RunParametricDialog(CLentraxView& view) override;
    // The Print Format File dialog (formats/).
    BOOL RunFormatOutDialog(CLentraxView& view, KvFormatOutFields& fields) override;
    // A CFormatPrt with the program's platform class draws the format file
    // of the page; FALSE when the file could not be read or the scale is
    // not in (0, 2).
    BOOL PrintFormatData(CDC* dc, CDataContainer* page, double scale, int hx, int hy, int vx, int vy,
                         int osPlatform) override;
    // The Create Table dialog (tools/TableDataSetDialog.h), app/CreateTableHook.h.
    BOOL RunTableDataSetDialog(CLentraxView& view, KvTableData& table) override;
    // Create Name Plate List: Arrange leaves the table in the clipboard.
    BOOL RunNamecardListDialog(CLentraxView& view) override;
    // The Export Text Strings dialog (exchange/TextExportTable.h) on the
    // running command's selection.
    void RunTextWriteCsvDialog(CLentraxView& view) override;
};

// Installs a CFormoutViewCommandDialogs for the program's life.
void KvInstallFormoutHooks();
// The one installed (null before KvInstallFormoutHooks).
CFormoutViewCommandDialogs* KvFormoutViewCommandDialogs();
