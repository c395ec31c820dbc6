/*
 * Keeps the program-wide list of main/sub comment pairs: reads it from disk, answers lookups in
 * both directions and writes it back in the form the file already has. A load turns bytes into
 * lines, lines into fields and fields into heap entries owned by g_LangDicList; a save builds one
 * file image from that list. g_LangDicMainIndex only borrows pointers from the list, so freeing
 * the list clears it, and a change to the list shows in it only after RebuildCommentMainIndex. A
 * flag left by the last load decides whether a save may replace an existing file.
 */
#include "circuit/CommentDictionary.h"

#include "circuit/CircuitStrings.h"
#include "resources/ids/comments.h"
#include "common/DelimitedText.h"
#include "common/SystemHelpers.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/StringList.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"
#include "settings/ProgramSettings.h"

#include <cwchar>

CObList g_LangDicList;
bool g_LangDicLoaded = false;
std::map<std::wstring, CLangDic*> g_LangDicMainIndex;

namespace {

// Set when the last load met a file it could not read: saving over it would
// lose what it holds.
bool g_readFailed = false;

bool FileExists(const CString& path)
{
    return !path.IsEmpty() && _waccess(path, 0) == 0;
}

// Each end is tested by itself, the second time on the already shortened text, so a field holding
// a single quote becomes empty instead of being indexed past its end.
CString Unquoted(const CString& field)
{
    CString text = field;
    if (!text.IsEmpty() && text[0] == L'"')
        text = text.Mid(1);
    if (!text.IsEmpty() && text[text.GetLength() - 1] == L'"')
        text = text.Left(text.GetLength() - 1);
    return text;
}

// A TAB inside a text would make a third field, and the pair would be
// skipped on the next load: it is written as a blank.
CString TabSafe(const CString& text)
{
    CString out = text;
    out.Replace(L'\t', L' ');
    return out;
}

// Inner quotes are doubled before the outer pair is added, so the outer pair stays single: a"b
// becomes "a""b".
CString Quoted(const CString& text)
{
    CString out = text;
    out.Replace(L"\"", L"\"\"");
    return L"\"" + out + L"\"";
}

// Lines keep a NUL read inside them.
void AddTextLines(const std::wstring& text, CStringArray& lines)
{
    for (const std::wstring& line : SplitTextLines(text))
        lines.Add(CString(line.c_str(), static_cast<int>(line.size())));
}

void ReportFileError(UINT id, const CString& path)
{
    CString text;
    AfxFormatString1(text, id, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// The setting itself, so the dictionary editor's switch is what the
// program saves.
CString& g_LangDicPath = TheProgramSettings().path.langdic;

namespace {

// Empty until the settings are read: the program folder's file.
const CString& LangDicPathInUse()
{
    if (g_LangDicPath.IsEmpty())
        g_LangDicPath = KvProgramFolderPath(L"unicode_dic.txt");
    return g_LangDicPath;
}

}  // namespace

CString OldCommentDictionaryPath()
{
    return KvProgramFolderPath(L"dic.txt");
}

bool DecodeCommentTextLines(std::string_view bytes, CStringArray& lines)
{
    std::wstring text;
    if (HasUtf16LeMark(bytes)) {
        const std::string_view body = bytes.substr(2);
        // After the mark each UTF-16 unit takes two bytes. A file of 7 bytes leaves 5, so its last
        // unit is cut and the whole file is refused before lines is touched.
        if (body.size() % 2 != 0)
            return false;
        text = Utf16LeToWide(body);
    } else {
        text = Cp932ToWide(bytes);
    }
    AddTextLines(text, lines);
    return true;
}

// One line that splits is enough. No lines, or none that splits, means comma form, so an existing
// empty file is saved in comma form.
bool IsTabFormLines(const CStringArray& lines)
{
    for (INT_PTR i = 0; i < lines.GetSize() && i < 10; ++i) {
        CStringList fields;
        if (SplitTabString(lines[i], fields) > 1)
            return true;
    }
    return false;
}

void ParseCommentDictionaryLines(const CStringArray& lines, bool tabForm, CObList& list)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        CStringList fields;
        const int count = tabForm ? SplitTabString(lines[i], fields) : SplitCsvLine(lines[i], fields);
        // One field is a main text with an empty sub text. Three or more cannot be told apart as a
        // pair, so the line is dropped.
        if (count < 1 || count > 2)
            continue;
        CString main = fields.GetHead();
        CString sub = count == 2 ? fields.GetTail() : CString();
        if (tabForm) {
            main = Unquoted(main);
            sub = Unquoted(sub);
        }
        list.AddTail(new CLangDic(main, sub));
    }
}

void ParseOldDictionaryLines(const CStringArray& lines, CObList& list)
{
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        // Only the first TAB separates; later ones stay in the sub text unless they trail. A, TAB,
        // B, TAB, C gives main "A" and sub "B", TAB, "C".
        const int tab = line.Find(L'\t');
        if (tab < 0)
            continue;
        CString sub = line.Mid(tab + 1);
        sub.TrimRight();
        list.AddTail(new CLangDic(line.Left(tab), sub));
    }
}

std::string FormatCommentDictionary(const CObList& list, bool tabForm)
{
    std::wstring text;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(list.GetNext(pos));
        CString line;
        if (tabForm)
            line = TabSafe(entry->m_strMain) + L"\t" + TabSafe(entry->m_strSub) + L"\r\n";
        else
            line = Quoted(entry->m_strMain) + L"," + Quoted(entry->m_strSub) + L"\n";
        // Appended by length, so a NUL inside a text does not cut the line short.
        text.append(line.GetString(), static_cast<size_t>(line.GetLength()));
    }
    return Utf16FileImage(text);
}

std::string Utf16FileImage(std::wstring_view text)
{
    std::string bytes = "\xFF\xFE";
    // Units go out low byte first, as the mark announces: U+3042 is written as 42 30.
    for (char16_t unit : WideToUtf16(text)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The index goes first because its values point at the entries deleted next. Pointers to entries
// kept elsewhere are stale after this and must pass IsCommentDictionaryEntry before use.
void FreeCommentDictionary()
{
    g_LangDicMainIndex.clear();
    while (!g_LangDicList.IsEmpty())
        delete g_LangDicList.RemoveHead();
}

int LoadCommentDictionary(CWnd* notify)
{
    FreeCommentDictionary();
    g_readFailed = false;
    int result = 0;
    const CString path = LangDicPathInUse();
    // Only a missing file falls back to the old dictionary. One that exists but cannot be read is
    // reported instead, so old pairs never stand in for its contents.
    if (FileExists(path)) {
        std::string bytes;
        CStringArray lines;
        if (KvReadWholeFile(KvNativePath(path), bytes) && DecodeCommentTextLines(bytes, lines)) {
            ParseCommentDictionaryLines(lines, IsTabFormLines(lines), g_LangDicList);
        } else {
            g_readFailed = true;
            result = -1;
            ReportFileError(IDS_COMMENT_DICTIONARY_UNREADABLE, path);
        }
    } else {
        std::string bytes;
        CStringArray lines;
        const CString old = OldCommentDictionaryPath();
        // dic.txt is 8-bit text only.
        if (FileExists(old) && KvReadWholeFile(KvNativePath(old), bytes)) {
            AddTextLines(Cp932ToWide(bytes), lines);
            ParseOldDictionaryLines(lines, g_LangDicList);
        }
    }
    // Set after a failed read too: lookups then simply search an empty list.
    g_LangDicLoaded = true;
    // Sent last, when the list is complete, because the handler runs before SendMessage returns
    // and may read the list at once.
    if (notify != nullptr && ::IsWindow(notify->GetSafeHwnd()))
        notify->SendMessage(WM_COMMAND, kCmdRefreshDictionaryLists, 0);
    return result;
}

int SaveCommentDictionary()
{
    const CString path = LangDicPathInUse();
    const bool exists = FileExists(path);
    if (!exists && g_LangDicList.IsEmpty())
        return 1;
    // The flag alone does not block the save: if the unreadable file has gone since the load,
    // there is nothing left to lose and the list is written.
    if (g_readFailed && exists) {
        // Nothing new to keep: the file stays without a second message.
        if (g_LangDicList.IsEmpty())
            return 1;
        ReportFileError(IDS_COMMENT_DICTIONARY_NOT_WRITTEN, path);
        return 0;
    }
    // The load does not remember the form, so it is worked out again from the file on disk. Pairs
    // that came from the old dictionary go to a new file and take the tab form.
    bool tabForm = true;
    if (exists) {
        std::string bytes;
        CStringArray lines;
        if (KvReadWholeFile(KvNativePath(path), bytes) && DecodeCommentTextLines(bytes, lines))
            tabForm = IsTabFormLines(lines);
    }
    const std::string image = FormatCommentDictionary(g_LangDicList, tabForm);
    if (!KvWriteFileAtomic(KvNativePath(path), image.data(), image.size())) {
        ReportFileError(IDS_COMMENT_DICTIONARY_NOT_WRITTEN, path);
        return 0;
    }
    return 1;
}

// Walks the list and not the index, so pairs inserted since the last rebuild are found as well.
CString LookupSubComment(const CString& mainText)
{
    if (!g_LangDicLoaded)
        return CString();
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        if (entry->m_strMain == mainText)
            return entry->m_strSub;
    }
    return CString();
}

CString LookupMainComment(const CString& subText)
{
    if (!g_LangDicLoaded)
        return CString();
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        if (entry->m_strSub == subText)
            return entry->m_strMain;
    }
    return CString();
}

CLangDic* InsertCommentSorted(const CString& mainText, const CString& subText)
{
    auto* entry = new CLangDic(mainText, subText);
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, and InsertBefore needs the place of the entry just compared.
        const POSITION at = pos;
        const auto* other = static_cast<const CLangDic*>(g_LangDicList.GetNext(pos));
        // Strictly greater puts a new pair behind those with the same main text: in A, C, C a B
        // goes before the first C and another C after the last. The list is not sorted here, so
        // the result is in order only if the list already was: in C, A a new B lands before C.
        if (std::wcscmp(other->m_strMain.GetString(), mainText.GetString()) > 0) {
            g_LangDicList.InsertBefore(at, entry);
            return entry;
        }
    }
    g_LangDicList.AddTail(entry);
    return entry;
}

void RebuildCommentMainIndex()
{
    g_LangDicMainIndex.clear();
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CLangDic*>(g_LangDicList.GetNext(pos));
        // emplace leaves an existing key alone, so the first of several equal main texts stays,
        // matching LookupSubComment.
        g_LangDicMainIndex.emplace(entry->m_strMain.GetString(), entry);
    }
}

// Compares addresses only and never reads through the argument, so a pointer to a deleted entry
// may be passed.
bool IsCommentDictionaryEntry(const void* entry)
{
    if (entry == nullptr)
        return false;
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;)
        if (g_LangDicList.GetNext(pos) == entry)
            return true;
    return false;
}
