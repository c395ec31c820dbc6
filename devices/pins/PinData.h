#pragma once
// Pin data: the pin master (one record per device model and rating,
// kept in MasterPin.dat in the program folder) and the coil pins of a
// drawing (the model chosen for each coil, kept in the csr side
// file beside the drawing). Pure data and file logic; the dialogs show the
// messages.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <string>

// A pin number: two Shift-JIS bytes ("13", "A1", "5" with a NUL second
// byte); empty when the first byte is NUL.
struct PinNo {
    BYTE b[2] = {0, 0};
    bool IsEmpty() const { return b[0] == 0; }
    bool operator==(const PinNo& o) const { return b[0] == o.b[0] && b[1] == o.b[1]; }
    bool operator!=(const PinNo& o) const { return !(*this == o); }
    // The text of the pin (each byte one character for single-byte pins).
    CString Text() const;
    // The first two Shift-JIS bytes of the text.
    static PinNo FromText(const CString& text);
};

constexpr int kPinSlots = 9;        // contact slots kept in a record
constexpr int kEditablePinSlots = 8;
constexpr int kMasterPinRecordSize = 156;
constexpr int kCsrRecordSize = 97;

class CPinMaster : public CObject {
    DECLARE_DYNCREATE(CPinMaster)
public:
    enum { COM = 0, PIN_A = 1, PIN_B = 2 };
    CString m_strSpec;
    CString m_strRating;
    CString m_strMaker;
    PinNo m_SetCoil[2];
    PinNo m_ResetCoil[2];
    BYTE m_nContacts = 0;
    PinNo m_Pins[kPinSlots][3];   // COM, A, B per slot
    WORD m_nSymbol = 0;

    // COM, A and B of the slot all set.
    bool IsChangeoverSlot(int slot) const;
    // The first slot is a changeover contact.
    bool IsChangeover() const { return IsChangeoverSlot(0); }
    // "4", or "4C" for a changeover model.
    CString ContactsText() const;
    // Empties the slots from the given one on.
    void ClearSlotsFrom(int slot);
};

class CCoilPin : public CObject {
    DECLARE_DYNCREATE(CCoilPin)
public:
    CString m_strCoil;
    CString m_strSpec;
    CString m_strRating;
    BYTE m_nContacts = 0;
    int m_bChangeover = 0;
};

// What a read found: a file that was there, and whether it ended inside a
// record or held a value no record can have.
struct PinFileResult {
    BOOL ok = TRUE;         // 0 only when a record could not be created
    BOOL damaged = FALSE;
    CString path;
};

class CPinMasterList : public CObList {
public:
    CPinMasterList() = default;
    ~CPinMasterList() override;
    CPinMasterList(const CPinMasterList&) = delete;
    CPinMasterList& operator=(const CPinMasterList&) = delete;

    // The file in the program folder.
    static CString DefaultPath();
    // Appends the records of the file (default: MasterPin.dat); a missing
    // file adds nothing. The result says whether the file was damaged.
    PinFileResult LoadFile(const CString& path);
    int Load() { return LoadFile(DefaultPath()).ok; }
    // Writes every record with a model and contacts, beside the
    // file and renamed over it; an empty list leaves the file as it is.
    // 0 when the file could not be written (the old file is then as it was).
    int SaveFile(const CString& path) const;
    int Save() const { return SaveFile(DefaultPath()); }
    void SortBySpecification();
    void RemoveAll();
    // The first record with the model and rating; null when none.
    CPinMaster* Find(const CString& spec, const CString& rating) const;

    static std::string EncodeRecord(const CPinMaster& record);
    // Decodes one 156-byte record; FALSE when a value is out of range (the
    // record is still filled, the value limited).
    static BOOL DecodeRecord(const char* bytes, CPinMaster& record);
};

class CPinData {
public:
    CPinData() = default;
    ~CPinData();
    CPinData(const CPinData&) = delete;
    CPinData& operator=(const CPinData&) = delete;

    // The drawing's path with its last three characters replaced by "csr".
    static CString CsrPath(const CString& drawingPath);
    // Appends the csr file's records to the staging list.
    PinFileResult ReadCsrFile(const CString& drawingPath);
    // Writes the coil pin list beside the csr file and renames it over; an
    // empty list leaves the file as it is. 0 when it could not be written.
    int WriteCsrFile(const CString& drawingPath) const;
    // Builds the coil pin list from the page records (CRefManager) and
    // empties the staging list.
    void MergeCoilPins(const CObList& refManagers);
    void SortCoilPins();
    void RemoveCoilPins();

    CObList m_CoilPins;   // CCoilPin, owned
    CObList m_Staging;    // CCoilPin, owned until merged
};

// Cuts a NUL-terminated 8-bit string after its last byte above 0x20.
void TrimTrailingBlanks(char* text);
