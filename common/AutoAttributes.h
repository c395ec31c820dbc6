#pragma once
// Attribute codes of placed symbols by name, keeping a symbol's attribute
// list in step with its library figure, and the values filled in
// automatically: the next PLC address, wire numbers (counted or from the
// grid reference), the I/O card address, device names counted up, the
// device name of the same row and soft-coil addresses from a table.

#include "common/MarkText.h"
#include "common/NumberingText.h"
#include "platform/core/MapStringToString.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CPageInfo;
class CSymbol;
struct ZbnHeaderED;

// The automatic attribute settings (sections AUTO_ADDRESS, AUTO_WIRENB,
// AUTO_DEVICE) and the I/O match switch. One program-wide copy that the
// settings module loads and saves; the count-ups rewrite the text parts.
struct AutoAttributeSettings {
    struct Address {
        BOOL countUp = FALSE;
        NumberingDefinition parts{L"X", L"000", L"", 0, 3, 0, L"", L"", 0, TRUE};
    } address;
    struct WireNumber {
        BOOL countUp = FALSE;
        CString head[3];             // R, S, T
        CString middle;
        CString tail[3];
        int headKind = 0;
        int middleKind = 0;
        int tailKind = 0;
        CString separator1;
        CString separator2;
        int lineFeedPos = 0;
        BOOL keepWidth = FALSE;
        int method = 1;              // 1 counting, 0 grid reference
        BOOL es = TRUE, eo = TRUE, en = TRUE, is = FALSE, id = FALSE;
        CString referenceForm = L"%03p%02r%02c";
    } wireNumber;
    BOOL deviceCountUp = FALSE;      // AUTO_DEVICE COUNTUP
    BOOL ioMatch = FALSE;            // menu toggle; off at start, not saved
};
AutoAttributeSettings& TheAutoAttributeSettings();

int HasKpOrKnAttribute(const CSymbol& symbol);
// 0 for the main codes *CS *CN *AS *BS *IS *ID *DN *DS, else 1.
int IsNotMainAttributeCode(const CString& code);
int IsLsAttributeCode(const CString& code);
// 1 when both codes have the same type and it is not the never-inherited one.
int HaveSameAttributeType(const CString& a, const CString& b);
int HasRcRaRbNaNbText(CObList* list);
// 1 when the library symbol's attribute codes are all comment codes. The
// symbol (library name, symbol number) is loaded into the cache on a miss;
// 0 when it cannot be had.
int IsCommentOnlySymbol(const CString& name, int kind);
// 1 when the library symbol is only the placed symbol's own attribute texts
// and none has a value; the cache is not loaded: 0 when it lacks the symbol.
int IsBlankAttributeSymbol(const CSymbol& symbol, const CString& name, int kind);
// The same tests of a figure at hand (a symbol drawn with its own figure).
int IsCommentOnlyFigure(CObList* figure);
int IsBlankAttributeFigure(const CSymbol& symbol, CObList* figure);
// The *JI, *JO, *JC values in list order, at most two; how many.
int CollectJiJoJcValues(const CSymbol& symbol, CString values[2]);
// Brings the symbol's attribute list in step with its figure.
void UpdateSymbolAttTexts(CObList* figure, CSymbol& symbol);
// Fills the automatic values of every symbol in the list.
void FillSymbolAutoAttributes(CObList* list, int pageNumber, const CPageInfo& page, BOOL skipEmpty);
// Sets *fw from the device-to-address table; the number of values set.
int FillFwFromCoilAddressMap(CObList* list, const ZbnHeaderED& header, const CPageInfo& page,
                             const CMapStringToString& addresses);
// The device name on the point's row (or column); empty when none.
CString GetDeviceNameAtRow(const std::vector<KvRowDevice>& references, const CPageInfo& page,
                           const CDoublePoint& point, BOOL takeLast);

// The same for the cross-reference entries of a page (device name, code,
// position, two jump texts), whatever their class.
template <class Ref>
int CopyJiJoJcValues(const CSymbol& symbol, Ref& entry)
{
    CString values[2];
    const int n = CollectJiJoJcValues(symbol, values);
    if (n > 0)
        entry.JumpText1 = values[0];
    if (n > 1)
        entry.JumpText2 = values[1];
    return n;
}

template <class Ref>
CString GetDeviceNameAtRowOf(const CObList& references, const CPageInfo& page, const CDoublePoint& point,
                             BOOL takeLast)
{
    std::vector<KvRowDevice> rows;
    for (POSITION pos = references.GetHeadPosition(); pos;) {
        if (const Ref* r = dynamic_cast<const Ref*>(references.GetNext(pos)))
            rows.push_back(KvRowDevice{r->Name, r->Code, r->Position});
    }
    return GetDeviceNameAtRow(rows, page, point, takeLast);
}
