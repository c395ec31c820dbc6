#pragma once
// CCapacitySet: the rated-capacity setter. Constructed with the capacity
// folder (the setting PATH/CAPACITY; empty means the folder CAPACITY of the
// program folder, a relative path lies under the program folder), used for
// one call and destroyed.
//
// AutoCapacitySet works over the symbols of a page whose insertion points
// lie in a range of circuit rows: the reference devices (*FD) give the
// reference capacity, and every object device (*FC with a registered class
// in *FN) gets the registered rated capacity and wire size. Nothing on the
// page is changed here: the caller applies the change records.

#include "outside/capacity/CapacityData.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CPageInfo;
class CSymbol;

class CCapacitySet {
public:
    // Status codes after AutoCapacitySet.
    enum {
        kOk = 0,
        kFolderFailed = 1,     // the capacity folder cannot be created
        kNoReference = 2,      // no symbol with a reference capacity (*FD) in the rows
        kNoObject = 3,         // no object device (*FC and a registered *FN) in the rows
        kExceeded = 4,         // a device's class has no entry as large as the reference
        kDataDamaged = 5,      // the capacity data file cannot be read
    };

    explicit CCapacitySet(const wchar_t* capacityPath);
    ~CCapacitySet();
    CCapacitySet(const CCapacitySet&) = delete;
    CCapacitySet& operator=(const CCapacitySet&) = delete;

    // The "Register Rated Capacity" editor. scale: the caller's screen scale
    // (the dialog is laid out in dialog units, which already follow the
    // font). TRUE when the data were saved.
    BOOL CapacitySetting(double scale);

    // Works out the changes for the rows first to last (either order) of the
    // page. FALSE with a status code when nothing can be assigned; TRUE
    // otherwise, with status kExceeded when some device could not be.
    BOOL AutoCapacitySet(CObList& entities, const CPageInfo& page, int firstLine, int lastLine);

    int GetStatus() const { return m_nStatus; }
    // Set when the registered data keep wire sizes: the *FW records then
    // only tell what the table says, and callers pass over them.
    BOOL GetFWFlag() const { return m_bFWFlag; }
    // CCapacityChange records in page order; a device's *FW record follows
    // its *FC record. Owned by the setter.
    CObList& GetChangeList() { return m_changes; }
    // The reference capacity of the last run (sum of the *FD values).
    double GetReference() const { return m_dReference; }

    // The folder the data live in.
    CString GetFolder() const;
    // Creates the folder when it is missing; FALSE when that fails.
    BOOL EnsureFolder() const;

private:
    void ClearChanges();

    CString m_strPath;
    int m_nStatus = kOk;
    BOOL m_bFWFlag = FALSE;
    double m_dReference = 0;
    CObList m_changes;
};
