#pragma once
// The PLC table of the page-file library: which PLC models the program
// knows, by their type codes (the 16-bit code a drawing header keeps), with
// their names, classes, the full list and the shorter list offered for new
// drawings, the symbols each PLC family allows and its device in/out table.
//
// Class-wide. The table is read from PcTable.txt of the PLC folder below the
// program folder the first time it is asked, or from another PLC folder with
// Load. A table that cannot be read leaves the class empty: every query then
// answers its "unknown code" default, and GetLoadError says why.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CPcTable {
public:
    // Every array GetEnableSymbolNb returns holds at least this many entries
    // (zero past the list), so a caller reading a fixed role index never
    // reads past the array.
    static constexpr int kSymbolSlots = 128;

    // Reads the table of a PLC folder ("...\PLC") in place of the current
    // one. FALSE when the file is missing or damaged; the class is then
    // empty until a later Load succeeds.
    static BOOL Load(const wchar_t* plcFolder);
    // Why the last load failed; empty after a successful one.
    static CString GetLoadError();

    // The class of a PLC type code; 0 for an unknown code.
    static int GetType(WORD code);
    // The model name; empty for an unknown code.
    static CString GetPcName(WORD code);

    // Sizes of the full list and of the list for new drawings.
    static int GetPcNum();
    static int GetPcNum2();
    // Code at a position of the full (create) list; 0 (no PLC) outside it.
    static WORD SequencialNbToCodeNb(int sequentialNb);
    static WORD SequencialNbToCodeNb2(int sequentialNb);
    // Position of a code in the full (create) list; -1 when it is not there.
    static int CodeNbToSequencialNb(WORD code);
    static int CodeNbToSequencialNb2(WORD code);

    // A new array (delete[] by the caller) of the symbol numbers of the
    // code's family for the mode: entry k is the symbol that plays role k.
    // With flag 0 only the role symbols, with a nonzero flag the role
    // symbols followed by every further symbol the PLC allows. The list ends
    // at the first 0. count (when given) receives its length. NULL for an
    // unknown code, a code without symbol table, or a folder whose table
    // cannot be read. A mode the model does not list uses mode 0's table.
    // A null or empty folder means the PLC folder below the program folder.
    static WORD* GetEnableSymbolNb(const wchar_t* plcFolder, WORD code, int mode, int flag,
                                   int* count = nullptr);

    // A new array (delete[] by the caller) of symbol-number pairs: entry
    // 2i is a contact symbol, 2i+1 the symbol that stands for the same
    // contact of a device on another unit; ended by a 0, 0 pair. Read from
    // the PLC folder below the given program folder; flag selects the
    // variant like the mode above. NULL when the code has no such table.
    static WORD* GetDeviceInOutCepTable(const wchar_t* programFolder, WORD code, int flag,
                                        int* pairCount = nullptr);
    // The other symbol of a pair of such a table; 0 when none.
    static WORD LookupDeviceInOutSymbol(const WORD* table, WORD symbolNb);
};
