#pragma once
// CReference: one entry of the cross-reference model: a symbol attribute
// that names a device or an I/O reference, with where it stands.

#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/StringEx.h"

class CReference : public CObject {
    DECLARE_SERIAL(CReference)
public:
    CReference();
    CReference(const CReference& src);
    CReference& operator=(const CReference& src);
    ~CReference() override;

    // Equal in every field but DisplayName and ContactForm.
    bool operator==(const CReference& other) const;
    bool operator!=(const CReference& other) const { return !(*this == other); }

    // The fields in record order.
    void Serialize(CArchive& ar) override;

    CStringEx Name;          // key form of the device name
    CStringEx DisplayName;   // the name as drawn
    CStringEx Code;          // attribute code
    CStringEx Address;       // PLC address, or the I/O group
    CStringEx MainComment;
    CStringEx SubComment;
    CStringEx LineDevice;    // device on the same line ("*ds", "*es")
    WORD SymbolNumber = 0;
    CDoublePoint Position{0.0, 0.0};
    int ContactForm = 0;     // 0 none, 1 "*OA", 2 "*OB", 3 "*PA", 4 "*PB"
    WORD Page = 0;
    CStringEx JumpText1;
    CStringEx JumpText2;
    int CoilMarker = 0;
    int Hidden = 0;
    int InOptionArea = 0;

    // The name-map key the entry is filed under while its page record is
    // in the model; neither stored, compared nor copied.
    CString FiledKey;

    // A number no other entry has had in this process, taken when the entry
    // is made (a copy takes its own). Windows that list entries keep it
    // rather than the address: collecting a page again frees its entries,
    // and a new entry may stand where a freed one stood. Neither stored,
    // compared nor copied.
    unsigned long long GetSerial() const { return m_nSerial; }

private:
    unsigned long long m_nSerial;
};
