/*
 * Replaces strings throughout the pages of an open drawing, following a list of pairs read from a
 * settings file. StringReplace loads the pairs into m_Pairs, then reads each page into a list of
 * entities, runs ReplaceInList on it and writes the page back only if something changed.
 * ReplaceInList picks out the texts of each kind of entity and hands them to ReplaceText. The
 * entities read from a page belong to StringReplace, which frees them before it goes on to the
 * next page.
 */
#include "outside/sheetkit/StringChange.h"

#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/SheetkitSupport.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "resources/ids/sheetkit.h"

#include <string>

namespace {

// A settings file's bytes as text, by its byte-order mark.
std::wstring DecodeSettings(const std::string& bytes)
{
    // The mark itself is cut off, or it would become part of the first line's old string.
    if (HasUtf16LeMark(bytes))
        return Utf16LeToWide(std::string_view(bytes).substr(2));
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        return Utf8ToWide(std::string_view(bytes).substr(3));
    return Cp932ToWide(bytes);
}

void FreeChangeList(CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    list.RemoveAll();
}

}  // namespace

bool CStringChange::ReadPairs(const wchar_t* path, std::vector<Pair>& pairs)
{
    pairs.clear();
    if (path == nullptr)
        return false;
    std::string bytes;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return false;
        const ULONGLONG length = file.GetLength();
        // The length is checked before the buffer is sized, so a wrong, huge file costs no memory.
        if (length > 16u * 1024u * 1024u)  // a settings file, not a drawing
            return false;
        bytes.resize(static_cast<size_t>(length));
        if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
            return false;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    const std::wstring text = DecodeSettings(bytes);
    for (const std::wstring& line : SplitTextLines(text)) {
        if (line.empty() || line[0] == L';')
            continue;
        // The first tab divides the line, so later tabs belong to the new string. Nothing after
        // the tab gives an empty new string, which deletes the old one.
        const size_t tab = line.find(L'\t');
        if (tab == std::wstring::npos || tab == 0)
            continue;
        pairs.emplace_back(CString(line.substr(0, tab).c_str()), CString(line.substr(tab + 1).c_str()));
    }
    return true;
}

// Each pair works on the result of the pairs before it: with A to B followed by B to C, a text "A"
// ends as "C". The order of lines in the settings file therefore matters.
bool CStringChange::ReplaceText(CString& text) const
{
    bool changed = false;
    for (const Pair& p : m_Pairs) {
        if (!p.first.IsEmpty() && text.Replace(p.first.GetString(), p.second.GetString()) > 0)
            changed = true;
    }
    return changed;
}

// Counts texts, not occurrences: a text in which three places were replaced adds 1.
int CStringChange::ReplaceInList(CObList& list) const
{
    int count = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(list.GetNext(pos));
        // The original-drawing copies are the baseline of the change list.
        if (e == nullptr || e->m_bOriginal)
            continue;
        switch (e->m_nType) {
        case ENTITY_TEXT:
            count += ReplaceText(static_cast<CText*>(e)->m_Text) ? 1 : 0;
            break;
        case ENTITY_CIRCUMSTR:
            count += ReplaceText(static_cast<CCircumStr*>(e)->m_Text) ? 1 : 0;
            break;
        case ENTITY_ARROW: {
            auto* arrow = static_cast<CArrow*>(e);
            // An arrow's text is changed only while its m_bComment flag is set.
            if (arrow->m_bComment)
                count += ReplaceText(arrow->m_Text.m_Text) ? 1 : 0;
            break;
        }
        case ENTITY_FLOW:
            count += ReplaceText(static_cast<CFlow*>(e)->m_Text.m_Text) ? 1 : 0;
            break;
        case ENTITY_SYMBOL: {
            auto* symbol = static_cast<CSymbol*>(e);
            int values = 0;
            for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
                // The cast passes over list members of other types.
                if (auto* att = dynamic_cast<CSymAttText*>(symbol->m_AttList.GetNext(a)))
                    values += ReplaceText(att->m_Value) ? 1 : 0;
            }
            // The packed copy of the values must say the same.
            if (values > 0 && symbol->m_nAttBufferLen > 0)
                symbol->AttTextPuttingTogether();
            count += values;
            break;
        }
        default:
            break;
        }
    }
    return count;
}

int CStringChange::StringReplace(CFile* file, const wchar_t* path, const wchar_t* programFolder, int pageCount,
                                 BYTE* changed, int oldFormat)
{
    (void)path;
    (void)oldFormat;
    // Reset before the first return, so a call that does nothing doesn't leave the previous call's
    // counts behind.
    m_nChangedTexts = 0;
    m_nChangedPages = 0;
    if (file == nullptr || changed == nullptr || pageCount < 1)
        return 0;
    CString settings = programFolder ? CString(programFolder) : CString();
    if (!settings.IsEmpty() && settings.Right(1) != L"\\" && settings.Right(1) != L"/")
        settings += L"\\";
    settings += kSettingsFile;
    // The pairs held before are replaced, even when the file can't be read. A readable file
    // without a usable pair gets the same warning as an unreadable one.
    if (!ReadPairs(settings, m_Pairs) || m_Pairs.empty()) {
        SheetkitWarn(IDS_SHEETKIT_NO_PAIRS, settings.GetString());
        return 0;
    }
    // Page numbers are passed on as short, which ends at 0x7FFF.
    for (int page = 1; page <= pageCount && page <= 0x7FFF; ++page) {
        // Outside the try block, so that the entities read so far can still be freed after an
        // exception.
        CObList list;
        try {
            CDLL_Rawfile raw(&list);
            ZbnHeaderED header{};
            UINT count = 0;
            CPageInfo info;
            // A page that cannot be read is passed over.
            if (!raw.IsPageExist(*file, static_cast<short>(page)) ||
                !raw.OpenedZbnDataRead(*file, &header, static_cast<short>(page), count, &info)) {
                // continue skips the call at the end of the loop, so the list is freed here.
                FreeChangeList(list);
                continue;
            }
            const int n = ReplaceInList(list);
            if (n > 0) {
                info.CurrentTimeSet();
                // The same object writes: a page that carries its format
                // takes it along.
                if (raw.OpenedZbnDataWrite(*file, &header, static_cast<short>(page), &info, 0)) {
                    // The page is marked and counted only once it has been written; changed is
                    // indexed by the page number, from 1.
                    changed[page] = 1;
                    m_nChangedTexts += n;
                    ++m_nChangedPages;
                } else {
                    SheetkitWarn(IDS_SHEETKIT_WRITE_FAILED, page);
                }
            }
        } catch (CException* e) {
            // A failure costs this page only; the loop goes on with the next.
            e->Delete();
            SheetkitWarn(IDS_SHEETKIT_WRITE_FAILED, page);
        }
        FreeChangeList(list);
    }
    if (m_nChangedPages > 0)
        AfxMessageBox(SheetkitFormat(IDS_SHEETKIT_CHANGED, m_nChangedTexts, m_nChangedPages), MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox(SheetkitText(IDS_SHEETKIT_NOTHING_FOUND), MB_OK | MB_ICONINFORMATION);
    return m_nChangedPages > 0 ? 1 : 0;
}
