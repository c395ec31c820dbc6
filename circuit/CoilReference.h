#pragma once
// The coil reference lists without a window: which entries of a drawing's
// page records are coils and contacts of the Hard (upper-case codes) and
// Input + Soft (lower-case codes) pages, their texts and contact counts; the
// coil error check and its log; the fitting of a coil's contacts to the
// contact groups of its pin master model and the reference symbol texts.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CObList;
class CRefManager;
class CReference;
struct CPageInfo;

// ---- lists ----

// "%d", or "%d.[%s]" with the page's device code.
CString KvCoilRefPageText(const CRefManager& record);
// The image of the page's kind in bitmap 130.
int KvCoilRefPageIcon(const CRefManager& record);
// A coil's listed name: the device code in front for device-name codes
// unless the drawn name holds a comma.
CString KvCoilRefCoilName(const CRefManager& record, const CReference& entry);
// A contact's name: the device code in front for device-name codes.
CString KvCoilRefContactName(const CRefManager& record, const CReference& entry);
BOOL KvIsCoilRefHardCoil(const CString& code);
BOOL KvIsCoilRefSoftCoil(const CString& code);
BOOL KvIsCoilRefHardContact(const CString& code);
BOOL KvIsCoilRefSoftContact(const CString& code);

struct CoilRefCoilRow {
    CRefManager* record = nullptr;
    CReference* entry = nullptr;
    CString name;
};
// The coils of the page records (CRefManager*) in page and entry order.
std::vector<CoilRefCoilRow> KvCollectCoilRefCoils(const CObList& records, BOOL soft);
struct CoilRefContactRow {
    CRefManager* record = nullptr;
    CReference* entry = nullptr;
    BOOL aContact = FALSE;
};
// The contact rows of a coil; the Hard page also lists the contacts a
// symbol carries by its contact form.
std::vector<CoilRefContactRow> KvCollectCoilRefContacts(const CObList& records, const CString& coil, BOOL soft);

// ---- pin master models ----

// A pin master model as the coil reference uses it.
struct CoilPinSpec {
    CString name;
    int groups = 0;
    CString pins[9][3];   // common, a-pin, b-pin per group; empty when unset
    int symbol = 0;
};
// The models, read afresh (the program reads its pin master file; the
// default reads nothing), sorted by name.
using CoilPinSpecLoader = std::function<std::vector<CoilPinSpec>()>;
void KvSetCoilPinSpecLoader(CoilPinSpecLoader loader);
std::vector<CoilPinSpec> KvLoadCoilPinSpecs();

// ---- contact pins ----

// One contact of a coil, found on the wires of the drawing.
class CContactorPinSet : public CObject {
public:
    CContactorPinSet() = default;
    CContactorPinSet(int page, int second, const CDoublePoint& position, const CString& code, const CString& wire);

    int page = 0;
    int second = 0;
    CDoublePoint position;
    CString wires[2];
    BYTE assigned[2] = {0, 0};
    CString pins[2];
    CString code;
};
// The contacts of one piece of work; the list owns them.
using CContactorPinList = std::vector<std::unique_ptr<CContactorPinSet>>;
// One wire end as the wire list gives it.
struct CoilRefWireEnd {
    CString device;
    CString code;
    CString pin;
    int page = 0;
    int second = 0;
    CDoublePoint position;
};
struct CoilRefWire {
    CString number;
    std::vector<CoilRefWireEnd> ends;
};
enum { kCoilPinsFitted = 0, kCoilPinsNoWire = 1, kCoilPinsSameWire = 2, kCoilPinsOverflow = 3 };
// The message of a fitting result (24695, 24696, 24699); 0 for the others.
UINT KvCoilPinsMessage(int result);

// What the reference text of a contact needs of its drawing.
struct CoilRefTextSource {
    std::function<const CPageInfo*(int page)> pageInfo;
    CString format;   // the drawing's contact-list format
};
// The attribute texts of the reference symbol, from the texts of the
// library symbol in entity order.
std::vector<std::pair<CString, CString>> KvWalkReferenceSymbol(const std::vector<CString>& symbolTexts,
                                                               const CString& coil, const CString& spec,
                                                               const CoilPinSpec& model,
                                                               const CContactorPinList& contacts,
                                                               const CoilRefTextSource& source);
// A library symbol text that makes it a reference symbol.
BOOL KvIsReferenceSymbolText(const CString& text);

// ---- the error check ----

class CCoilRefError : public CObject {
public:
    CCoilRefError(const CString& coil, int errorKind) : name(coil), kind(errorKind) {}
    CString GetKindText() const;

    CString name;
    int kind = 0;   // 1 duplicate coil, 2 contact over
};

// The program-wide settings of the check (for the life of the process).
struct CoilRefCheckSettings {
    int duplicates = 1;
    int overflow = 1;
    int logFile = 1;
    int openAfter = 1;
    CString path;
};
CoilRefCheckSettings& TheCoilRefCheckSettings();

// One coil row as the check sees it: its coil name and coil comment.
struct CoilRefCheckRow {
    CString name;
    CString comment;
};
// What the overflow check asks of its drawing.
struct CoilRefCheckSource {
    std::function<BOOL(std::vector<CoilRefWire>&)> buildWires;   // FALSE: no list
    wchar_t separator = 0;
};
// The log path with a ".txt" extension (one is put on or replaces another).
CString KvCoilRefLogPath(const CString& path);
// Writes the log (drawing path, time, an empty line, the lines) in the
// program's code page with CR LF, beside and renamed over; FALSE when it
// cannot be written (an old file stays as it was).
BOOL KvWriteCoilRefLog(const CString& path, const CString& drawing, const CString& time,
                       const std::vector<CString>& lines);
