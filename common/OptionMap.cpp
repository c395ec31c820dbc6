/*
 * Keeps option records in a map by name and works out whether an option is on. For a condition,
 * EvaluateOptionCondition splits off the names, looks up their states, puts these into the text as
 * digits and evaluates the result. Splitting and substituting share IsSeparator, so both see the
 * same names. The map owns its records: SetOptionMapEntry hands them over and FreeOptionMap
 * deletes them.
 */
#include "common/OptionMap.h"

#include "common/FlatCondition.h"
#include "common/OptionData.h"
#include "common/OptionValue.h"
#include "outside/entcore/Option.h"

#include <memory>
#include <new>
#include <string>

namespace {

bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'!' || c == L'&' || c == L'(' || c == L')' || c == L'|';
}

const COptionData* FindRecord(const CMapStringToOb* map, const wchar_t* name)
{
    CObject* object = nullptr;
    if (!map || !name || !map->Lookup(name, object))
        return nullptr;
    return dynamic_cast<const COptionData*>(object);
}

// Folds success and value into one result: -1 stands for a text that could not be evaluated.
int FlatValue(const std::wstring& text)
{
    int value = 0;
    return EvaluateFlatCondition(text.c_str(), value) ? value : -1;
}

} // namespace

void FreeOptionMap(CMapStringToOb* map)
{
    if (!map || map->IsEmpty())
        return;
    CString key;
    CObject* record = nullptr;
    for (POSITION pos = map->GetStartPosition(); pos;) {
        map->GetNextAssoc(pos, key, record);
        delete record;
    }
    // Until this call the map still holds pointers to the deleted records, so nothing may look
    // them up in between.
    map->RemoveAll();
}

int SetOptionMapEntry(CMapStringToOb* map, const wchar_t* name, const wchar_t* text2, const wchar_t* text3,
                      int value)
{
    if (!map || !name)
        return 0;
    const CString t2(text2 ? text2 : L"");
    const CString t3(text3 ? text3 : L"");
    CObject* object = nullptr;
    if (map->Lookup(name, object)) {
        COptionData* record = dynamic_cast<COptionData*>(object);
        // An object of another class under this name is left in place.
        if (!record)
            return 0;
        if (record->m_bEnable == value && record->m_strMainComment == t2 && record->m_strSubComment == t3)
            return 0;
        record->m_strMainComment = t2;
        record->m_strSubComment = t3;
        record->m_bEnable = value;
        return 1;
    }
    try {
        auto record = std::make_unique<COptionData>();
        record->m_strOptionNo = name;
        record->m_strMainComment = t2;
        record->m_strSubComment = t3;
        record->m_bEnable = value;
        map->SetAt(name, record.get());
        // The smart pointer lets go only after the map has taken the record; if SetAt throws, the
        // record is still deleted.
        record.release();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

int GetOptionMapEntry(const CMapStringToOb* map, const wchar_t* name, CString& text2, CString& text3, int* value)
{
    const COptionData* record = FindRecord(map, name);
    if (!record)
        return 0;
    text2 = record->m_strMainComment;
    text3 = record->m_strSubComment;
    if (value)
        *value = record->m_bEnable;
    return 1;
}

int SplitOptionExpression(const wchar_t* expression, CStringList& list)
{
    CString name;
    for (const wchar_t* p = expression ? expression : L""; *p; ++p) {
        if (IsSeparator(*p)) {
            // Neighbouring separators give no empty names: A&(B|!C) yields A, B and C. A name that
            // occurs twice is listed twice.
            if (!name.IsEmpty())
                list.AddTail(name);
            name.Empty();
        } else {
            name += *p;
        }
    }
    if (!name.IsEmpty())
        list.AddTail(name);
    // Entries that were in the list before the call are counted too.
    return static_cast<int>(list.GetCount());
}

CString SubstituteOptionValues(const wchar_t* expression, const CObList* values)
{
    CString out;
    CString name;
    auto flush = [&]() {
        if (!name.IsEmpty())
            out += GetOptionValueText(name, values);
        name.Empty();
    };
    for (const wchar_t* p = expression ? expression : L""; *p; ++p) {
        if (IsSeparator(*p)) {
            flush();
            // Separators are copied unchanged, so with A on and B off, A&!(B) becomes 1&!(0).
            out += *p;
        } else {
            name += *p;
        }
    }
    flush();
    return out;
}

int EvaluateOptionExpression(const wchar_t* expression)
{
    std::wstring text(expression ? expression : L"");
    for (wchar_t c : text)
        if (c != L'0' && c != L'1' && c != L'&' && c != L'|' && c != L'!' && c != L'(' && c != L')' && c != L' ')
            return -1;
    // Innermost parentheses first: each pair is replaced by its value.
    for (;;) {
        const size_t close = text.find(L')');
        if (close == std::wstring::npos)
            break;
        // The last '(' before the first ')' encloses no other parentheses, so the text between
        // them is flat. 1&(0|(1&1)) shrinks to 1&(0|1), then to 1&1.
        const size_t open = text.rfind(L'(', close);
        // A ')' without a partner and an empty pair are both malformed.
        if (open == std::wstring::npos || open + 1 == close)
            return -1;
        const int value = FlatValue(text.substr(open + 1, close - open - 1));
        if (value < 0)
            return -1;
        text = text.substr(0, open) + (value ? L"1" : L"0") + text.substr(close + 1);
    }
    // An opening parenthesis still left here was never closed.
    if (text.find(L'(') != std::wstring::npos)
        return -1;
    return FlatValue(text);
}

int EvaluateOptionCondition(const CMapStringToOb* map, const COption* option)
{
    if (!option)
        return 0;
    int result = 0;
    if (option->m_bByCondition) {
        CStringList names;
        SplitOptionExpression(option->m_strCondition, names);
        CObList values;
        try {
            for (POSITION pos = names.GetHeadPosition(); pos;) {
                const CString& name = names.GetNext(pos);
                COptionValue* v = new COptionValue;
                // The list takes the value at once, so that the loop at the end frees it even when
                // a later allocation throws.
                values.AddTail(v);
                v->m_strName = name;
                const COptionData* record = FindRecord(map, name);
                // A name the map does not hold counts as off.
                v->m_nValue = record ? record->m_bEnable : 0;
            }
            const int value = EvaluateOptionExpression(SubstituteOptionValues(option->m_strCondition, &values));
            if (value != -1)
                result = value;
        } catch (const std::bad_alloc&) {
        }
        while (!values.IsEmpty())
            delete values.RemoveHead();
    } else if (const COptionData* record = FindRecord(map, option->m_strName)) {
        // Without a condition the stored state is returned as it is, not reduced to 0 or 1.
        result = record->m_bEnable;
    }
    return result;
}
