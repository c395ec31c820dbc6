#pragma once
// Texts a ladder drawing shows beside symbols without storing them: the
// comment of the coil a contact belongs to (with the coil's location and
// address), the location of the n-th contact of a coil, and the comment of a
// function-block operand. The document answers through CContactTextSource
// (the pattern window's document for a pattern-window renderer, else the
// view's); the renderer's page record gives the page's device prefix, kind
// and PLC unit.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CEntityRenderer;
class CLentraxDoc;
class CPageInfo;
class CSymbol;

// What the contact texts need of the document and of the attribute codes.
class CContactTextSource {
public:
    virtual ~CContactTextSource() = default;
    // The symbol's device name and the code it was read from.
    virtual BOOL GetSymbolDeviceName(CSymbol& symbol, CString& name, CString& code) = 0;
    virtual BOOL IsContactCode(const CString& code) = 0;
    virtual BOOL IsAddressCode(const CString& code) = 0;
    virtual BOOL IsDsOrEsCode(const CString& code) = 0;
    // Device names carry a PLC-class separator, and which character.
    virtual BOOL UsesPlcSeparator() = 0;
    virtual wchar_t PlcSeparator() = 0;
    // The name is a valid address for the document's PLC type.
    virtual BOOL IsValidPlcAddressForDocument(const CString& name) = 0;
    virtual BOOL IsPlcDeviceAddressText(int pageKind, const CString& text, const CString& code) = 0;
    // The entry of the prefix list the text starts with, and the rest.
    virtual BOOL MatchPrefixList(const CString& text, CString& prefix, CString& rest) = 0;
    virtual BOOL IsPlcClassAddressing() = 0;
    // The "P<unit>-" prefix of PLC-class addressing is switched off.
    virtual BOOL IsUnitPrefixOff() = 0;
    // The PLC class of the document's PLC code.
    virtual int PlcClass() = 0;
    virtual BOOL FindCoilForContact(const CString& name, const CString& shown, CString& comment, CString& address,
                                    CString& location) = 0;
    virtual BOOL FindContactReference(const CString& name, int aContacts, CString& text, int index) = 0;
    // The page record of a page number of the reference records, or null.
    virtual CPageInfo* GetRefPageInfo(int page) = 0;
    // The page record of the document's current page, or null.
    virtual CPageInfo* GetCurrentPageInfo() = 0;
    // The comment of a device text in the drawing's comment table.
    virtual CString LookupComment(const CString& device) = 0;
};

class CContactComments {
public:
    // The comment of the coil of the symbol's contact, line feeds removed;
    // location and address (either may be null) receive the coil's location
    // and its address as the contact shows it when the coil is found.
    static CString ExpandAddressText(CEntityRenderer& r, CContactTextSource& source, CSymbol& symbol,
                                     CString* location, CString* address);
    // The location of the index-th a-contact (aContacts 1) or b-contact (0)
    // of the symbol's device; empty when there is none.
    static CString LookupContactReference(CEntityRenderer& r, CContactTextSource& source, CSymbol& symbol,
                                          int aContacts, int index);
    // The comment of the symbol's index-th "*fs" operand (from 0).
    static CString LookupFsAttributeComment(CContactTextSource& source, const CSymbol& symbol, int index);
    // The coil's address as a contact of the code shows it: the octal
    // address one (a-, b-contacts) or two (c-contacts) further, and on
    // drawings of PLC class 5 the unit prefix as seen from the current page.
    static CString ContactAddress(CContactTextSource& source, const CString& code, const CString& address,
                                  const CString& location);
};

// Where the renderer finds the contact texts of a document: the program
// installs a provider; without one (or when it answers null) the text
// resolution source answers (TextResolution.h).
using KvContactSourceProvider = CContactTextSource* (*)(CLentraxDoc* document);
void KvSetContactSourceProvider(KvContactSourceProvider provider);
CContactTextSource* KvContactSourceFor(CLentraxDoc* document);
