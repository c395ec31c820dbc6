#pragma once
// Texts that are more than labels: attribute codes, marks that start with
// "%%" or "##", the cam-switch chart mark, design-change numbers, and the
// per-prefix count-up of device names.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CObList;
class CPageInfo;
class CSymbol;
class CText;
class CSymDispAreaManager;

// 1 for texts that are marks or codes rather than plain labels.
int IsSpecialMarkText(const CString& text);
// 0 for the codes whose values the numbering step leaves alone.
int IsSteppedAttributeCode(const CString& code);

// The parameters of a cam-switch chart mark ("%%x1p2h3m4f...").
struct CamSwitchMark {
    WORD axis = 0;          // 0 x, 1 y
    WORD axisNumber = 0;
    WORD p = 0;
    WORD h = 0;
    WORD m = 0;
    int f = 0;
    int member = 0;         // copied from the text entity by the finder
};
// 1 and the record for a cam-switch mark, else 0; the record is cleared first.
int ParseCamSwitchMark(const CString& text, CamSwitchMark* mark);
// The first text of the list that is a cam-switch mark, with its record.
CText* FindMarkedTextEntity(CObList* list, CamSwitchMark& mark);
// Raises maximum to every design-change number of the list's texts.
void MaxDesignChangeNumberInTexts(CObList* list, int& maximum);
// 1 when the list holds something other than connection points and the
// symbol's own attribute texts.
int HasForeignEntitiesForSymbol(CObList* list, const CSymbol& symbol);

// An attribute text with where it stands.
struct KvRowDevice {
    CString text;
    CString code;
    CDoublePoint point;
};
// The device text on the point's row (not on exchanged-axis pages); the
// first one, or with takeLast the last one.
CString FindDeviceTextOnRow(const std::vector<KvRowDevice>& records, const CPageInfo& page,
                            const CDoublePoint& point, BOOL takeLast);
// What a row device found on a page shows: a device name follows the page's
// device code; empty when none was found.
CString RowDeviceText(const KvRowDevice* found, const CPageInfo& page);

// Counts the number after the first '-' of the name up per prefix.
void CountUpDeviceName(CString& name);
// Adds the range "a-b" (or "a") to the list; range is cut at its '-'.
int AddSymbolAreaRange(CSymDispAreaManager& areas, CString& range);
// The index of the first element equal to value, -1 when none.
int FindShortInArray(const short* array, int count, short value);
