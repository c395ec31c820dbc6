/*
 * Copies, compares and stores cross-reference entries. Construction gives each object its own
 * serial, and assignment leaves that serial and FiledKey untouched, so identity never travels with
 * the content. A new field has to be considered separately in assignment, comparison and both
 * branches of Serialize.
 */
#include "document/Reference.h"

#include "platform/core/List.h"
#include "platform/core/files/Archive.h"

IMPLEMENT_SERIAL(CReference, CObject, 1)

// Entries share the serials lists take: one counter, never a number twice.
CReference::CReference() : m_nSerial(KvNewListSerial()) {}

// The serial is taken before the assignment, which copies the content fields only.
CReference::CReference(const CReference& src) : CObject(), m_nSerial(KvNewListSerial()) { *this = src; }

CReference& CReference::operator=(const CReference& src)
{
    if (this == &src)
        return *this;
    Name = src.Name;
    DisplayName = src.DisplayName;
    Code = src.Code;
    Address = src.Address;
    MainComment = src.MainComment;
    SubComment = src.SubComment;
    LineDevice = src.LineDevice;
    SymbolNumber = src.SymbolNumber;
    Position = src.Position;
    ContactForm = src.ContactForm;
    Page = src.Page;
    JumpText1 = src.JumpText1;
    JumpText2 = src.JumpText2;
    CoilMarker = src.CoilMarker;
    Hidden = src.Hidden;
    InOptionArea = src.InOptionArea;
    return *this;
}

CReference::~CReference() = default;

bool CReference::operator==(const CReference& other) const
{
    // Coordinates are compared exactly, without tolerance, so the smallest shift makes two entries
    // differ.
    return Name == other.Name && Code == other.Code && Address == other.Address &&
           MainComment == other.MainComment && SubComment == other.SubComment && LineDevice == other.LineDevice &&
           SymbolNumber == other.SymbolNumber && Position.x == other.Position.x && Position.y == other.Position.y &&
           Page == other.Page && JumpText1 == other.JumpText1 && JumpText2 == other.JumpText2 &&
           CoilMarker == other.CoilMarker && Hidden == other.Hidden && InOptionArea == other.InOptionArea;
}

void CReference::Serialize(CArchive& ar)
{
    // The array fixes the stored order of the seven texts for saving and loading alike; reordering
    // it would misread existing archives.
    CStringEx* texts[] = {&Name, &DisplayName, &Code, &Address, &MainComment, &SubComment, &LineDevice};
    if (ar.IsStoring()) {
        for (CStringEx* t : texts)
            ar << static_cast<const CString&>(*t);
        ar << SymbolNumber << Position.x << Position.y << static_cast<LONG>(ContactForm) << Page;
        ar << static_cast<const CString&>(JumpText1) << static_cast<const CString&>(JumpText2);
        ar << static_cast<LONG>(CoilMarker) << static_cast<LONG>(Hidden) << static_cast<LONG>(InOptionArea);
        return;
    }
    CString text;
    for (CStringEx* t : texts) {
        ar >> text;
        *t = text;
    }
    // The int fields are stored as LONG, so they are read into LONG variables and assigned
    // afterwards. If a read throws, the entry is left partly filled; CRefManager::Serialize then
    // discards it.
    LONG form = 0, marker = 0, hidden = 0, inArea = 0;
    ar >> SymbolNumber >> Position.x >> Position.y >> form >> Page;
    ar >> text;
    JumpText1 = text;
    ar >> text;
    JumpText2 = text;
    ar >> marker >> hidden >> inArea;
    ContactForm = form;
    CoilMarker = marker;
    Hidden = hidden;
    InOptionArea = inArea;
}
