/*
 * Reads the short codes carried in drawing texts and works on the entity lists, row records and
 * number settings around them. The list walkers pick out text entities by cast and type, then hand
 * their strings to a parser or to the symbol. Numbers are read with wcstol, so reading stops at
 * the first character that is no digit, and text without digits counts as 0. CountUpDeviceName
 * differs from the rest in keeping state: it remembers the last number of each prefix in the
 * settings from TheCountupDevices, so its result depends on earlier calls.
 */
#include "common/MarkText.h"

#include "common/AttributeCodes.h"
#include "common/CountupDevice.h"
#include "common/NumberingText.h"
#include "common/SymDispLayout.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "uitools/StringEx.h"

#include <cmath>
#include <cwchar>
#include <cstdlib>

namespace {
int ToInt(const wchar_t* s)
{
    return static_cast<int>(std::wcstol(s, nullptr, 10));
}

// The number after the first occurrence of letter; 0 when absent.
WORD NumberAfter(const CString& text, wchar_t letter)
{
    const int at = text.Find(letter);
    // The cast keeps the low 16 bits, so a number above 65535 wraps.
    return at < 0 ? 0 : static_cast<WORD>(ToInt(static_cast<const wchar_t*>(text) + at + 1));
}
}

int IsSpecialMarkText(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    // A leading '*' decides at once, so the code search further down serves texts with a code
    // inside them: "A*HC" gives 1, while a text that starts with "*NT" gives 0.
    if (text[0] == L'*')
        return text.Left(3) == L"*NT" ? 0 : 1;
    if (text.GetLength() >= 2 && (text.Left(2) == L"%%" || text.Left(2) == L"##"))
        return 1;
    for (const wchar_t* code : {L"*HC", L"*PA", L"*PB", L"*OA", L"*OB"})
        if (text.Find(code) >= 0)
            return 1;
    return 0;
}

int IsSteppedAttributeCode(const CString& code)
{
    for (const wchar_t* fixed : {L"*JC", L"*SP", L"*SN", L"*JI", L"*JO"})
        if (code == fixed)
            return 0;
    return 1;
}

int ParseCamSwitchMark(const CString& text, CamSwitchMark* mark)
{
    if (mark)
        *mark = CamSwitchMark();
    // "%%x1p2h3m4f00" has just the 13 characters needed and gives axis 0, axisNumber 1, p 2, h 3,
    // m 4 and f 1. An x wins over a y when both occur; m and f may be missing and then stay 0.
    if (text.GetLength() < 13 || text.Left(2) != L"%%")
        return 0;
    const bool x = text.Find(L'x') >= 0;
    const bool y = text.Find(L'y') >= 0;
    if ((!x && !y) || text.Find(L'p') < 0 || text.Find(L'h') < 0)
        return 0;
    if (mark) {
        mark->axis = x ? 0 : 1;
        mark->axisNumber = NumberAfter(text, x ? L'x' : L'y');
        mark->p = NumberAfter(text, L'p');
        mark->h = NumberAfter(text, L'h');
        mark->m = NumberAfter(text, L'm');
        mark->f = text.Find(L'f') >= 0 ? 1 : 0;
    }
    return 1;
}

CText* FindMarkedTextEntity(CObList* list, CamSwitchMark& mark)
{
    if (!list)
        return nullptr;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* text = dynamic_cast<CText*>(list->GetNext(pos));
        // Every parse clears mark, so member can be set only after a match. A search that tried a
        // text and failed leaves the record cleared, while a null list leaves it as it came.
        if (text && text->m_nType == ENTITY_TEXT && ParseCamSwitchMark(text->m_Text, &mark)) {
            mark.member = text->m_nTagValue;
            return text;
        }
    }
    return nullptr;
}

void MaxDesignChangeNumberInTexts(CObList* list, int& maximum)
{
    if (!list)
        return;
    static const wchar_t* const kCodes[] = {L"*CS", L"*CN", L"*CD", L"*CR", L"*CC", L"*NA", L"*NB", L"*NC",
                                            L"*ND", L"*NE", L"*DA", L"*DB", L"*DC", L"*DD", L"*DE"};
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* text = dynamic_cast<CText*>(list->GetNext(pos));
        if (!text || text->m_nType != ENTITY_TEXT)
            continue;
        const CString s = text->m_Text;
        // "*DCC" must be dropped here, since its first three characters would match "*DC" below.
        // "*CS12" raises a maximum of 9 to 12.
        if (s.GetLength() <= 3 || s.Left(4) == L"*DCC")
            continue;
        const CString head = s.Left(3);
        for (const wchar_t* code : kCodes) {
            if (head == code) {
                const int n = ToInt(static_cast<const wchar_t*>(s) + 3);
                if (n > maximum)
                    maximum = n;
                break;
            }
        }
    }
}

int HasForeignEntitiesForSymbol(CObList* list, const CSymbol& symbol)
{
    if (!list)
        return 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(list->GetNext(pos));
        if (!e)
            continue;
        if (e->m_nType == ENTITY_CONTPOINT)
            continue;
        if (e->m_nType != ENTITY_TEXT)
            return 1;
        auto* text = dynamic_cast<CText*>(e);
        if (!text || !symbol.HaveAttribute(text->m_Text))
            return 1;
    }
    return 0;
}

CString FindDeviceTextOnRow(const std::vector<KvRowDevice>& records, const CPageInfo& page,
                            const CDoublePoint& point, BOOL takeLast)
{
    if (page.gridLayout == 1)
        return CString();
    const KvRowDevice* found = nullptr;
    for (const KvRowDevice& r : records) {
        // Rows match within 0.1 in y and x is not compared, so first and last mean the order of
        // the records.
        if (std::fabs(r.point.y - point.y) > 0.1)
            continue;
        if (!IsDeviceAttributeCode(r.code) || r.code == L"*ds" || r.code == L"*es")
            continue;
        found = &r;
        if (!takeLast)
            break;
    }
    return RowDeviceText(found, page);
}

CString RowDeviceText(const KvRowDevice* found, const CPageInfo& page)
{
    if (!found)
        return CString();
    if (IsDeviceNameAttribute(found->code))
        return page.m_strDeviceCode + found->text;
    return found->text;
}

// The first name with a given prefix gets the start number and a new record; later ones get the
// record's number counted up. The number already in the name is dropped: with start number "1" and
// no record for "MC", "MC-7" becomes "MC-1". The work is done between the two ConvertLfCode calls,
// where a '^' after the dash is put back directly behind it. A name without '-' stays as it is.
void CountUpDeviceName(CString& name)
{
    if (name.Find(L'-') < 0)
        return;
    CStringEx work(name);
    work.ConvertLfCode(0);
    const CString marked = work;
    const int dash = marked.Find(L'-');
    const CString prefix = marked.Left(dash);
    const bool breakAfterDash = marked.Find(L'^', dash + 1) > dash;

    CountupDeviceSettings& settings = TheCountupDevices();
    CCountupDevice* record = nullptr;
    for (POSITION pos = settings.devices.GetHeadPosition(); pos;) {
        auto* d = dynamic_cast<CCountupDevice*>(settings.devices.GetNext(pos));
        if (d && d->m_strPrefix == prefix) {
            record = d;
            break;
        }
    }
    CString number = settings.startNumber;
    if (record) {
        number = record->m_strNumber;
        CountUpTextPart(number, settings.numberKind, FALSE);
    }
    CString out;
    out.Format(breakAfterDash ? L"%s-^%s" : L"%s-%s", static_cast<const wchar_t*>(prefix),
               static_cast<const wchar_t*>(number));
    CStringEx back(out);
    back.ConvertLfCode(1);
    name = back;
    if (record)
        record->m_strNumber = number;
    else
        settings.devices.AddTail(new CCountupDevice(prefix, number));
}

int AddSymbolAreaRange(CSymDispAreaManager& areas, CString& range)
{
    const int dash = range.Find(L'-');
    if (dash >= 0) {
        // The end must be read before range is cut. "3-7" adds 3 to 7 and leaves "3" in range; "5"
        // adds 5 to 5.
        const int end = ToInt(static_cast<const wchar_t*>(range) + dash + 1);
        range = range.Left(dash);
        areas.AddRange(ToInt(range), end);
    } else {
        const int start = ToInt(range);
        areas.AddRange(start, start);
    }
    return 1;
}

int FindShortInArray(const short* array, int count, short value)
{
    if (!array)
        return -1;
    for (int i = 0; i < count; ++i)
        if (array[i] == value)
            return i;
    return -1;
}
