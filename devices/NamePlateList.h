#pragma once
// The name-plate list: one card per device (name, comment, plate model),
// gathered either from the circuit pages' cross references (the devices on
// the lines of PLC input coils and output contacts, picked by name prefix)
// or from the name-plate symbols of drafting pages; then sorted and laid
// out as a ruled table for the paste tool, or written as a Unicode text.

#include "platform/core/String.h"

#include <string>
#include <vector>

class CDataContainer;
class CLentraxDoc;
class CObList;

struct KvNameCard {
    CString name;
    CString comment;
    CString model;  // the "Name Plate Spec." text, or the symbol's "##" text
    bool Empty() const { return name.IsEmpty() && comment.IsEmpty() && model.IsEmpty(); }
};

// The NAMECARD settings of the application profile.
struct KvNamePlateSettings {
    int tab = 0;         // 0 Circuit, 1 Drafting
    int pageType = 0;    // 0 In/Out, 1 Input, 2 Output
    CString model;
    int subComment = 0;  // 0 main, 1 sub comment
    int allPages = 0;    // drafting: 0 only this page, 1 all the pages
    std::vector<CString> prefixes;
    int size = 40;
    int pitch = 50;
    int cutLineBreaks = 1;
    int sort = 0;        // 0 "Decimal", 1 "Hexadecimal"
    CString headings[4];
    int widths[4] = {180, 150, 480, 220};
    CString textFolder;

    static KvNamePlateSettings Read();
    // The prefixes as DEVICE0...; the keys past the kept ones up to
    // gridRows are written empty.
    void WritePrefixes(int gridRows) const;
    // The other choices of Arrange and Output.
    void WriteChoices() const;
    // The three columns: the device name (Circuit) or NP number (Drafting),
    // then the comment and the model.
    int Column(int i) const { return i == 0 ? (tab == 0 ? 0 : 1) : i + 1; }
};

// Orders two names: < 0 when a comes first. "Decimal" compares digit runs
// by value after equal leading texts; two equal names that both end in
// their runs put a first. "Hexadecimal" compares character codes.
int KvCompareNamePlateNames(const CString& a, const CString& b, int sort);
// A stable insertion by name.
void KvSortNameCards(std::vector<KvNameCard>& cards, int sort);
// True when a prefix first occurs in the text exactly after the page's
// device code (at position deviceCodeLength).
bool KvNamePlatePrefixMatches(const CString& text, const std::vector<CString>& prefixes, int deviceCodeLength);

// The cards of the circuit pages: every "*ds" / "*es" reference of the
// document's cross-reference model by the page type; a linked device that
// does not match is looked for among the symbols on the reference's line.
std::vector<KvNameCard> KvCollectCircuitNameCards(CLentraxDoc& doc, const KvNamePlateSettings& settings);
// The cards of the name-plate symbols ("*NP") of the active page or of
// every drafting page of the drawing.
std::vector<KvNameCard> KvCollectDraftingNameCards(CLentraxDoc& doc, CDataContainer* activePage,
                                                   const KvNamePlateSettings& settings);

// The ruled table hanging from (0, 0), appended to list.
void KvBuildNamePlateTable(const std::vector<KvNameCard>& cards, const KvNamePlateSettings& settings, CObList& list);
// The Unicode text file: FF FE, the heading line, then a line per card,
// tab-separated, CR LF.
std::string KvNamePlateTextBytes(const std::vector<KvNameCard>& cards, const KvNamePlateSettings& settings);
