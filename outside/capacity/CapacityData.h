#pragma once
// CCapacityData: the registered rated capacities, kept in the file
// "RatedCapacity.csv" of the capacity folder. Each entry says: a device of
// this class (the value of its *FN attribute), on a circuit whose reference
// capacity (*FD) is at most this limit, takes this rated capacity (*FC) and,
// when it has one, this wire size (*FW).

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

struct CCapacityEntry {
    CString m_strClass;   // matched with *FN, letter case of ASCII ignored
    double m_dLimit = 0;  // largest reference capacity the entry covers (> 0)
    CString m_strRated;   // value for *FC
    CString m_strWire;    // value for *FW; empty: the wire size is left alone
};

class CCapacityData {
public:
    enum { kLoaded = 0, kMissing = 1, kDamaged = 2 };
    static constexpr int kMaxText = 30;  // characters of a class, rated value or wire size

    std::vector<CCapacityEntry> m_entries;  // by class, then by limit
    BOOL m_bSetWire = TRUE;                 // the setting also sets *FW

    // The data file of a folder.
    static CString FilePath(const CString& folder);
    // kLoaded, kMissing (no file: empty data) or kDamaged (the data stay
    // empty; badLine gets the 1-based line that could not be read).
    int Load(const CString& folder, int* badLine = nullptr);
    // Written beside the file and renamed over it.
    BOOL Save(const CString& folder) const;

    // The text of the file and back (tests and the two calls above).
    std::string Encode() const;
    int Decode(const std::string& bytes, int* badLine);

    // Orders the entries by class and limit.
    void Sort();
    // Index of the entry with this class and limit, -1 when none.
    int Find(const CString& deviceClass, double limit) const;
    // Whether any entry has this class.
    bool HasClass(const CString& deviceClass) const;
    // The entry of the class for a reference capacity: the one with the
    // smallest limit not below it; null when every limit is below it.
    const CCapacityEntry* Choose(const CString& deviceClass, double reference) const;

    // A positive number written the way the file and the list show it.
    static CString FormatNumber(double value);
    // A whole text read as a positive finite number (full-width digits
    // allowed); false otherwise.
    static bool ParseNumber(const CString& text, double& value);
    // The number at the start of a text ("3.7kW" gives 3.7); false when it
    // does not start with one.
    static bool LeadingNumber(const CString& text, double& value);
};
