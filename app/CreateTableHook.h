#pragma once
// Edit > Create Table's dialog for the view: the Create Table dialog of the
// drawing tools, its results handed over as the view's table; and the paste
// the table command hands its table to.

struct KvTableData;
class CTableDataSetDialog;

// Runs the dialog modally; TRUE after Create, with table filled.
int KvRunCreateTableDialog(KvTableData& table);
// The view's table from a dialog that ended with Create.
void KvTableFromDialog(const CTableDataSetDialog& dialog, KvTableData& table);
// The table command's paste (tools/PDTable.h): the view's paste of its
// clipboard, placed by the table's top-left corner with no older-data
// question. Installed with the program's hooks.
void KvInstallTablePasteStarter();
