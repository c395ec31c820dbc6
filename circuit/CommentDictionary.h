#pragma once
// The comment dictionary: the program-wide list of main/sub comment pairs,
// its file (tab or comma form; UTF-16 with its mark, or 8-bit CP932) and the
// lookups the comment editor, the status bar and the grids make in it.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"

#include <map>
#include <string>
#include <string_view>

class CWnd;

class CLangDic : public CObject {
public:
    CLangDic() = default;
    CLangDic(const CString& main, const CString& sub) : m_strMain(main), m_strSub(sub) {}
    ~CLangDic() override = default;

    CString m_strMain;
    CString m_strSub;
};

// The entries in file order (owned); duplicates stand as read.
extern CObList g_LangDicList;
// False until the first load; lookups answer nothing while it is false.
extern bool g_LangDicLoaded;
// Main text to its first entry; rebuilt with the frame's lists (33120).
extern std::map<std::wstring, CLangDic*> g_LangDicMainIndex;

// The dictionary file: the PATH/LANGDIC setting (the load and the save
// make it "unicode_dic.txt" in the program folder when it is empty).
extern CString& g_LangDicPath;
// The old dictionary read when the file above does not exist.
CString OldCommentDictionaryPath();

enum : UINT { kCmdRefreshDictionaryLists = 33120 };

// Replaces the list with the file's pairs (dic.txt when the file does not
// exist), sets g_LangDicLoaded and sends `notify` command 33120. 0; -1 when
// the file exists but cannot be read: the list stays empty, the user is
// told (naming the file) and the next save leaves the file alone.
int LoadCommentDictionary(CWnd* notify);
// Writes the list to the dictionary file, beside and renamed over, in the
// form of the file there (tab form for a new file), always UTF-16. 1 when
// the file holds the list or nothing was to be written (no file and an
// empty list, or a file the last load could not read and no pair to
// keep); 0 when it could not be written (the user is told and the old file
// stays).
int SaveCommentDictionary();
// Deletes every entry; the loaded flag is left as it is.
void FreeCommentDictionary();

// First-match lookups; empty when none or while nothing is loaded.
CString LookupSubComment(const CString& mainText);
CString LookupMainComment(const CString& subText);
// Inserts a pair before the first entry whose main text compares greater
// (ordinal), else at the end; the list owns the entry returned.
CLangDic* InsertCommentSorted(const CString& mainText, const CString& subText);
// Rebuilds g_LangDicMainIndex (first entry of each main text).
void RebuildCommentMainIndex();
// True when the pointer is an entry of the list (item data of combo boxes
// may outlive a reload).
bool IsCommentDictionaryEntry(const void* entry);

// ---- the file, for the loader, the tests and the fuzz target ----
// The lines of a text file's bytes: UTF-16LE after an FF FE mark (files of
// more than one byte), else CP932; LF or CR LF ends. False for a UTF-16 file
// cut inside a character.
bool DecodeCommentTextLines(std::string_view bytes, CStringArray& lines);
// FF FE, then the text in UTF-16LE: the image of a Unicode text file.
std::string Utf16FileImage(std::wstring_view text);
// True when one of the first ten lines has more than one TAB field.
bool IsTabFormLines(const CStringArray& lines);
// Appends the entries of the lines (1- or 2-field lines only).
void ParseCommentDictionaryLines(const CStringArray& lines, bool tabForm, CObList& list);
// Appends the pairs of dic.txt lines (main before the first TAB, the rest
// with trailing white space removed; lines without TAB skipped).
void ParseOldDictionaryLines(const CStringArray& lines, CObList& list);
// The file image of the list: FF FE, then one line per entry.
std::string FormatCommentDictionary(const CObList& list, bool tabForm);
