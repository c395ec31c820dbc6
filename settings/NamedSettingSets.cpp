/*
 * Stores named sets of four kinds in profile files, where a NAME_LIST section numbers the names
 * and each set has a section of its own. A save enters the name in the list, clears the set's
 * section and fills it again; a load reads key by key, with a default for what is missing. Wire
 * number and numbering sets go through key tables that load and save share, while address and unit
 * sets list their keys in code. While a CNamedSetFileRewrite is active, saves of its kind go to
 * its temporary file, but loads still read the real one.
 */
#include "settings/NamedSettingSets.h"

#include "common/PathNames.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSetFileRewrite.h"
#include "settings/NumberingSet.h"
#include "settings/WireNoSet.h"

#include <cwchar>
#include <cwctype>
#include <map>
#include <type_traits>

namespace {

constexpr UINT IDS_OVERWRITE_SET = 25016;
constexpr UINT IDS_OVERWRITE_UNIT = 25000;
constexpr UINT IDS_BAD_SET_NAME = 25090;

// Saves of a kind that is being rewritten go to the rewrite's file.
std::map<NamedSetKind, CString>& RedirectedPaths()
{
    static std::map<NamedSetKind, CString> paths;
    return paths;
}

// The file that saves write to. Loads and the name lists call GetNamedSetFilePath instead, so they
// see the old content until a rewrite is committed.
CString ActivePath(NamedSetKind kind)
{
    const auto it = RedirectedPaths().find(kind);
    return it != RedirectedPaths().end() ? it->second : GetNamedSetFilePath(kind);
}

CString SectionOf(NamedSetKind kind, const wchar_t* name)
{
    // The kind's value is the index, so the patterns must stand in the order of the enumerators,
    // and a new kind needs its pattern here.
    static const wchar_t* const patterns[] = {L"WIRENOSET_%s", L"NUMBERINGSET_%s", L"ADRSET_%s", L"UNIT_%s"};
    CString section;
    section.Format(patterns[static_cast<int>(kind)], name);
    return section;
}

CString ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* path, DWORD capacity)
{
    // The capacity includes the terminating zero: 1024 leaves room for 1023 characters, and a
    // longer value is cut.
    std::wstring buffer(capacity, L'\0');
    const DWORD n = GetPrivateProfileString(section, key, L"", buffer.data(), capacity, path);
    return CString(buffer.substr(0, n).c_str());
}

int ReadInt(const wchar_t* section, const wchar_t* key, int defaultValue, const wchar_t* path)
{
    return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, path));
}

void WriteInt(const wchar_t* section, const wchar_t* key, int value, const wchar_t* path)
{
    CString text;
    text.Format(L"%d", value);
    WritePrivateProfileString(section, key, text, path);
}

void WriteText(const wchar_t* section, const wchar_t* key, const wchar_t* value, const wchar_t* path)
{
    // A null value would make the profile call delete the key, so it is written as empty text.
    WritePrivateProfileString(section, key, value != nullptr ? value : L"", path);
}

// The numbers start at 1 and must have no gaps, since the first missing or empty entry ends the
// list: NAME_1, NAME_2 and NAME_4 give two names.
std::vector<CString> ReadNameList(const wchar_t* path)
{
    std::vector<CString> names;
    for (int i = 1;; ++i) {
        CString key;
        key.Format(L"NAME_%d", i);
        CString name = ReadText(L"NAME_LIST", key, path, 1024);
        if (name.IsEmpty())
            break;
        names.push_back(name);
    }
    return names;
}

// Adds to the array without emptying it and returns how many names this call added. A missing file
// counts as an empty list.
int AppendNames(NamedSetKind kind, CStringArray& out)
{
    const CString path = GetNamedSetFilePath(kind);
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return 0;
    const std::vector<CString> names = ReadNameList(path);
    for (const CString& name : names)
        out.Add(name);
    return static_cast<int>(names.size());
}

// Steps 1 and 2 of every save: finds the set's place in the name list
// (asking before an overwrite) and writes its name there. FALSE: nothing
// written.
BOOL EnterName(NamedSetKind kind, const wchar_t* name, BOOL ask, const CString& path)
{
    if (!IsValidSetName(name)) {
        AfxMessageBox(IDS_BAD_SET_NAME, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const std::vector<CString> names = ReadNameList(path);
    // One past the end means a new entry; a match below moves the index to the existing one. With
    // "A" and "B" listed, "C" keeps index 2 and becomes NAME_3, while "b" gets index 1 and
    // rewrites NAME_2 in the new spelling.
    size_t index = names.size();
    for (size_t i = 0; i < names.size(); ++i) {
        // Sections ignore case, so "a" and "A" are one set: matching them
        // any other way would let one overwrite the other unasked.
        if (names[i].CompareNoCase(name) != 0)
            continue;
        if (ask) {
            CString question;
            question.Format(kind == NamedSetKind::Unit ? IDS_OVERWRITE_UNIT : IDS_OVERWRITE_SET, name);
            // Any answer but Yes leaves before the first write, so the old set stays whole.
            if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return FALSE;
        }
        index = i;
        break;
    }
    CString key;
    key.Format(L"NAME_%d", static_cast<int>(index) + 1);
    WritePrivateProfileString(L"NAME_LIST", key, name, path);
    return TRUE;
}

}  // namespace

CString GetIniString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, const wchar_t* iniPath)
{
    // Values of up to 511 characters fit; longer ones are cut.
    wchar_t buffer[512] = {};
    const DWORD n = GetPrivateProfileString(section, key, defaultValue != nullptr ? defaultValue : L"", buffer, 512,
                                            iniPath);
    return CString(std::wstring(buffer, n).c_str());
}

CString GetNamedSetFilePath(NamedSetKind kind)
{
    switch (kind) {
    case NamedSetKind::WireNumber:
        return GetWireNumberSetFilePath();
    case NamedSetKind::Numbering:
        return GetNumberingSetFilePath();
    case NamedSetKind::Address:
        return GetIoAddressSetFilePath();
    case NamedSetKind::Unit:
        // Unit leaves the switch for the return below it, which gives the function a result on
        // every path.
        break;
    }
    return GetIoUnitSetFilePath();
}

// A set name becomes part of a section header and a value in the name list, so it must survive
// both. Brackets would break the header, and profile reads strip outer blanks, so such a name
// would not read back the same. "A 1" passes; " A" and "A/1" do not.
BOOL IsValidSetName(const wchar_t* name)
{
    if (name == nullptr || *name == L'\0')
        return FALSE;
    const std::wstring text(name);
    // front and back need a non-empty text, which the check above ensures.
    if (std::iswspace(text.front()) || std::iswspace(text.back()))
        return FALSE;
    if (text.find(L"..") != std::wstring::npos)
        return FALSE;
    for (wchar_t ch : text)
        if (ch < 0x20 || ch == 0x7F || std::wcschr(L"[]=\\/:*?\"<>|", ch) != nullptr)
            return FALSE;
    return TRUE;
}

int GetWireNumberSetNames(CStringArray& names) { return AppendNames(NamedSetKind::WireNumber, names); }
int GetNumberingSetNames(CStringArray& names) { return AppendNames(NamedSetKind::Numbering, names); }
int GetAddressSetNames(CStringArray& names) { return AppendNames(NamedSetKind::Address, names); }
int GetUnitSetNames(CStringArray& names) { return AppendNames(NamedSetKind::Unit, names); }

namespace {

// Writes a set's section anew under its name (asked for, or confirmed, when
// ask); write(section, path) fills it.
template <class Write>
BOOL WriteSetSection(NamedSetKind kind, const wchar_t* name, BOOL ask, Write write)
{
    // Declared before the first write, so that the name, the clearing and the keys belong to one
    // batch.
    CDeferredWrites batch;
    // Looked up once, so the name and the section go to the same file.
    const CString path = ActivePath(kind);
    if (!EnterName(kind, name, ask, path))
        return FALSE;
    const CString s = SectionOf(kind, name);
    // A null key deletes the whole section. Without this, keys of an earlier save would remain,
    // such as TEMPLATE_5 of a unit set that now has three templates.
    WritePrivateProfileString(s, nullptr, nullptr, path);
    write(s, path);
    // TRUE means the name was accepted and the writes were issued; their results are not looked
    // at.
    return TRUE;
}

// One key of a named set's section: a text member, or a number member with
// the value a missing key reads as.
template <class Set>
struct SetKey {
    // Just one of text and number is set, and load and save test text to tell which. missing has a
    // use only for numbers.
    const wchar_t* key;
    CString Set::*text;
    int Set::*number;
    int missing;
};

template <class Set>
constexpr SetKey<Set> TextKey(const wchar_t* key, CString Set::*text)
{
    return {key, text, nullptr, 0};
}

template <class Set>
constexpr SetKey<Set> NumberKey(const wchar_t* key, int Set::*number, int missing)
{
    return {key, nullptr, number, missing};
}

// The keys in the order they are written.
const SetKey<CWireNoSet::Values> kWireNumberKeys[] = {
    NumberKey(L"WIRENO_METHOD", &CWireNoSet::m_nMethod, 0),
    TextKey(L"REF_FORMAT", &CWireNoSet::m_strRefFormat),
    TextKey(L"HEAD_STR_1", &CWireNoSet::m_strHead1),
    TextKey(L"HEAD_STR_2", &CWireNoSet::m_strHead2),
    TextKey(L"HEAD_STR_3", &CWireNoSet::m_strHead3),
    NumberKey(L"HEAD_METHOD", &CWireNoSet::m_nHeadMethod, 0),
    TextKey(L"MID_STR", &CWireNoSet::m_strMid),
    NumberKey(L"MID_METHOD", &CWireNoSet::m_nMidMethod, 0),
    TextKey(L"TAIL_STR_1", &CWireNoSet::m_strTail1),
    TextKey(L"TAIL_STR_2", &CWireNoSet::m_strTail2),
    TextKey(L"TAIL_STR_3", &CWireNoSet::m_strTail3),
    NumberKey(L"TAIL_METHOD", &CWireNoSet::m_nTailMethod, 0),
    TextKey(L"SKIP_ALPHABET", &CWireNoSet::m_strSkipAlphabet),
    NumberKey(L"TURN", &CWireNoSet::m_nTurn, 0),
    TextKey(L"SEP1", &CWireNoSet::m_strSep1),
    TextKey(L"SEP2", &CWireNoSet::m_strSep2),
    NumberKey(L"KETA_AWASE", &CWireNoSet::m_nKetaAwase, 1),
    NumberKey(L"ES", &CWireNoSet::m_nES, 1),
    NumberKey(L"EO", &CWireNoSet::m_nEO, 1),
    NumberKey(L"EN", &CWireNoSet::m_nEN, 1),
    NumberKey(L"IS", &CWireNoSet::m_nIS, 1),
    NumberKey(L"ID", &CWireNoSet::m_nID, 1),
};

// Load and save both walk this table, so a new member needs one row here and nothing more. A
// missing KETA_AWASE reads as 0 here, but as 1 in wire number and address sets.
const SetKey<CNumberingSet::Values> kNumberingKeys[] = {
    TextKey(L"HEAD", &CNumberingSet::m_strHead),
    TextKey(L"MID", &CNumberingSet::m_strMid),
    TextKey(L"TAIL", &CNumberingSet::m_strTail),
    NumberKey(L"HEAD_METHOD", &CNumberingSet::m_nHeadMethod, 0),
    NumberKey(L"MID_METHOD", &CNumberingSet::m_nMidMethod, 0),
    NumberKey(L"TAIL_METHOD", &CNumberingSet::m_nTailMethod, 0),
    NumberKey(L"LINEFEED", &CNumberingSet::m_nLineFeed, 0),
    TextKey(L"SEP1", &CNumberingSet::m_strSep1),
    TextKey(L"SEP2", &CNumberingSet::m_strSep2),
    TextKey(L"ALFANOTUSE", &CNumberingSet::m_strAlfaNotUse),
    TextKey(L"PREVIEW", &CNumberingSet::m_strPreview),
    NumberKey(L"TEXTSORTDIR", &CNumberingSet::m_nTextSortDir, 0),
    NumberKey(L"COUNTDOWN", &CNumberingSet::m_nCountDown, 0),
    NumberKey(L"KETA_AWASE", &CNumberingSet::m_nKetaAwase, 0),
};

// type_identity_t keeps the set out of template deduction: Set comes from the key table alone, and
// a CWireNoSet is then passed as the Values type its table is made for.
template <class Set, std::size_t N>
BOOL LoadSet(NamedSetKind kind, const wchar_t* name, std::type_identity_t<Set>& set, const SetKey<Set> (&keys)[N])
{
    const CString path = GetNamedSetFilePath(kind);
    const CString s = SectionOf(kind, name);
    for (const SetKey<Set>& k : keys) {
        if (k.text != nullptr)
            set.*k.text = GetIniString(s, k.key, L"", path);
        else
            set.*k.number = ReadInt(s, k.key, k.missing, path);
    }
    // An unknown name is no failure: the set then holds empty texts and the table's missing
    // values.
    return TRUE;
}

template <class Set, std::size_t N>
BOOL SaveSet(NamedSetKind kind, const wchar_t* name, const std::type_identity_t<Set>& set, BOOL ask,
             const SetKey<Set> (&keys)[N])
{
    // The lambda may capture by reference because WriteSetSection runs it before returning.
    return WriteSetSection(kind, name, ask, [&](const CString& s, const CString& path) {
        for (const SetKey<Set>& k : keys) {
            if (k.text != nullptr)
                WriteText(s, k.key, set.*k.text, path);
            else
                WriteInt(s, k.key, set.*k.number, path);
        }
    });
}

}  // namespace

BOOL LoadWireNumberSet(const wchar_t* name, CWireNoSet& set)
{
    return LoadSet(NamedSetKind::WireNumber, name, set, kWireNumberKeys);
}

BOOL SaveWireNumberSet(const wchar_t* name, const CWireNoSet& set, BOOL ask)
{
    return SaveSet(NamedSetKind::WireNumber, name, set, ask, kWireNumberKeys);
}

BOOL LoadNumberingSet(const wchar_t* name, CNumberingSet& set)
{
    return LoadSet(NamedSetKind::Numbering, name, set, kNumberingKeys);
}

BOOL SaveNumberingSet(const wchar_t* name, const CNumberingSet& set, BOOL ask)
{
    return SaveSet(NamedSetKind::Numbering, name, set, ask, kNumberingKeys);
}

// Each text buffer must have room for 256 characters, the size passed to every read. For an
// unknown name the texts come back empty and the numbers 0, except ketaAwase, which is 1.
BOOL LoadAddressSet(const wchar_t* name, wchar_t* head, int& headMethod, wchar_t* mid, int& midMethod, wchar_t* tail,
                    int& tailMethod, wchar_t* sep1, wchar_t* sep2, int& turn, int& ketaAwase)
{
    const CString path = GetNamedSetFilePath(NamedSetKind::Address);
    const CString s = SectionOf(NamedSetKind::Address, name);
    GetPrivateProfileString(s, L"HEAD_STR", L"", head, 256, path);
    headMethod = ReadInt(s, L"HEAD_METHOD", 0, path);
    GetPrivateProfileString(s, L"MID_STR", L"", mid, 256, path);
    midMethod = ReadInt(s, L"MID_METHOD", 0, path);
    GetPrivateProfileString(s, L"TAIL_STR", L"", tail, 256, path);
    tailMethod = ReadInt(s, L"TAIL_METHOD", 0, path);
    turn = ReadInt(s, L"TURN", 0, path);
    GetPrivateProfileString(s, L"SEP1", L"", sep1, 256, path);
    GetPrivateProfileString(s, L"SEP2", L"", sep2, 256, path);
    ketaAwase = ReadInt(s, L"KETA_AWASE", 1, path);
    return TRUE;
}

// The key names must match those in LoadAddressSet, as no table ties the two together.
BOOL SaveAddressSet(const wchar_t* name, const wchar_t* head, int headMethod, const wchar_t* mid, int midMethod,
                    const wchar_t* tail, int tailMethod, const wchar_t* sep1, const wchar_t* sep2, int turn,
                    int ketaAwase, BOOL ask)
{
    return WriteSetSection(NamedSetKind::Address, name, ask, [&](const CString& s, const CString& path) {
        WriteText(s, L"HEAD_STR", head, path);
        WriteInt(s, L"HEAD_METHOD", headMethod, path);
        WriteText(s, L"MID_STR", mid, path);
        WriteInt(s, L"MID_METHOD", midMethod, path);
        WriteText(s, L"TAIL_STR", tail, path);
        WriteInt(s, L"TAIL_METHOD", tailMethod, path);
        WriteInt(s, L"TURN", turn, path);
        WriteText(s, L"SEP1", sep1, path);
        WriteText(s, L"SEP2", sep2, path);
        WriteInt(s, L"KETA_AWASE", ketaAwase, path);
    });
}

// maker must have room for 1024 characters, and the templates are added to what the array already
// holds. type, tensuu and maker are set even when the result is FALSE.
BOOL LoadUnitSet(const wchar_t* name, int& type, wchar_t* maker, int& tensuu, CStringArray& templates)
{
    const CString path = GetNamedSetFilePath(NamedSetKind::Unit);
    const CString s = SectionOf(NamedSetKind::Unit, name);
    type = ReadInt(s, L"TYPE", 0, path);
    tensuu = ReadInt(s, L"TENSUU", 0, path);
    GetPrivateProfileString(s, L"MAKER", L"", maker, 1024, path);
    const int count = ReadInt(s, L"TEMPLATE_NUM", 0, path);
    // A set without templates and an unknown name both end here.
    if (count == 0)
        return FALSE;
    for (int i = 1; i <= count; ++i) {
        CString key;
        key.Format(L"TEMPLATE_%d", i);
        const CString entry = ReadText(s, key, path, 1024);
        // An empty entry ends the list early: with TEMPLATE_NUM 5 and TEMPLATE_3 empty, two
        // templates are added and the result is still TRUE.
        if (entry.IsEmpty())
            break;
        templates.Add(entry);
    }
    return TRUE;
}

BOOL SaveUnitSet(const wchar_t* name, int type, const wchar_t* maker, int tensuu, const CStringArray& templates,
                 BOOL ask)
{
    return WriteSetSection(NamedSetKind::Unit, name, ask, [&](const CString& s, const CString& path) {
        WriteInt(s, L"TYPE", type, path);
        WriteInt(s, L"TENSUU", tensuu, path);
        WriteText(s, L"MAKER", maker, path);
        const int count = static_cast<int>(templates.GetSize());
        // The load reads no further than this count. Saving no templates writes 0, which
        // LoadUnitSet answers with FALSE.
        WriteInt(s, L"TEMPLATE_NUM", count, path);
        for (int i = 0; i < count; ++i) {
            CString key;
            key.Format(L"TEMPLATE_%d", i + 1);
            WriteText(s, key, templates[i], path);
        }
    });
}

// ---- CNamedSetFileRewrite ----

CNamedSetFileRewrite::CNamedSetFileRewrite(NamedSetKind kind)
    : m_kind(kind), m_target(GetNamedSetFilePath(kind)), m_temp(m_target + L".new")
{
    // A file left from an earlier rewrite must go first, because saves add to the names they find
    // and its old sets would end up in the new file.
    DeleteFile(m_temp);
    // The redirection is held per kind, so only one rewrite of a kind may live at a time: a second
    // would take over the entry and the file.
    RedirectedPaths()[kind] = m_temp;
}

CNamedSetFileRewrite::~CNamedSetFileRewrite()
{
    if (!m_done) {
        // The member m_batch is destroyed only after this body. Its pending writes are therefore
        // carried out first, while the file they create can still be deleted below.
        m_batch.Commit();
        RedirectedPaths().erase(m_kind);
        DeleteFile(m_temp);
    }
}

BOOL CNamedSetFileRewrite::Commit()
{
    // A rewrite can be committed once; a further call changes nothing and returns FALSE.
    if (m_done)
        return FALSE;
    // Set before the steps that can fail, so the destructor does nothing after any Commit. From
    // the next line on, saves go to the real file again.
    m_done = true;
    RedirectedPaths().erase(m_kind);
    // The held writes must reach the disk before the check below, which takes a missing new file
    // to mean that no set was saved.
    if (!m_batch.Commit())
        return FALSE;
    if (GetFileAttributes(m_temp) == INVALID_FILE_ATTRIBUTES) {
        // Nothing was saved: the list is empty, and so is the file.
        if (GetFileAttributes(m_target) != INVALID_FILE_ATTRIBUTES)
            return DeleteFile(m_target);
        return TRUE;
    }
    // The old file stays until this step. Without the replace flag the move would fail whenever
    // the target exists.
    return MoveFileEx(m_temp, m_target, MOVEFILE_REPLACE_EXISTING);
}
