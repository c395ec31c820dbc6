/*
 * Turns a clip drawing into an ordinary one by walking the items stored behind its pages and
 * writing each to a symbol or format file. Convert takes the item readers, writer codes, new
 * header tag and file extensions from one table row, chosen by the header tag. The order matters:
 * all items are written first, then the header is rewritten, then the file is cut at the clip
 * area, and only then are page records, file name and ZMX result dealt with. Dialog, folders and
 * caches are reached through a replaceable host, so the walk itself knows no user interface beyond
 * its messages.
 */
#include "files/ClipFileConversion.h"

#include "common/AppShell.h"
#include "common/DrawingConvert.h"
#include "common/FileKind.h"
#include "common/SystemHelpers.h"
#include "document/DocumentCaches.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Time.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/Wnd.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <cstdint>
#include <cstring>

namespace {

// Serves whenever no other host is installed, so callers of ClipConversionHost get a usable object
// from the start.
CClipConversionHost g_defaultClipHost;
CClipConversionHost* g_clipHost = nullptr;

// What a clip tag decides.
struct ClipTagRule {
    const wchar_t* tag;
    // Set as m_nDrawingType before an item is read; writeCode is the matching value for writing.
    // They are separate because "#CLP" items are read with 6 and written with 5, while the other
    // rows use one value for both.
    int readCode;
    int writeCode;
    const wchar_t* newTag;
    bool firstFamily;  // the "#CLP" readers
    int extensions;    // 0 SMB/FMT, 1 the "#C70" rule, 2 STL/FTL
};

// One row is the whole decision for a family. A header tagged "#C70" is read and written with code
// 7, becomes "#V70", uses the later readers and picks its extensions by the source file's own
// extension. A clip tag written elsewhere needs a row here, or Convert gives up on the file.
constexpr ClipTagRule kClipTagRules[] = {
    {L"#CLP", 6, 5, L"#ZMN", true, 0},  {L"#C50", 3, 3, L"#V50", false, 0}, {L"#C70", 7, 7, L"#V70", false, 1},
    {L"#C71", 9, 9, L"#V71", false, 1}, {L"#CL2", 1, 1, L"#PDN", false, 2},
};

bool ClipSameTag(const char16_t* tag, const wchar_t* wanted)
{
    // Only the four tag characters count; whatever follows them in the header is not looked at.
    for (int i = 0; i < 4; ++i)
        if (tag[i] != static_cast<char16_t>(wanted[i]))
            return false;
    return true;
}

const ClipTagRule* FindClipTagRule(const ZbnHeaderED& header)
{
    for (const ClipTagRule& rule : kClipTagRules)
        if (ClipSameTag(header.tag, rule.tag))
            return &rule;
    // Convert takes null as "not a clip file" and leaves before anything is changed.
    return nullptr;
}

CString ClipExtensionOf(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A dot counts only behind the last separator. In C:\a.b\clip the dot is at 4 and the
    // separator at 6, so the result is empty and not "b\clip". With neither present both are -1,
    // which also gives an empty result.
    return dot > slash ? path.Mid(dot + 1) : CString();
}

CString ClipWithExtension(const CString& path, const wchar_t* extension)
{
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // Replaces an extension or adds a missing one: a.clp and a both become a.PDN. A dot in a
    // folder name is left alone.
    return (dot > slash ? path.Left(dot) : path) + L"." + extension;
}

CString ClipFileName(const CString& path)
{
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // Without a separator slash is -1, so Mid starts at 0 and returns the whole path.
    return path.Mid(slash + 1);
}

bool ClipPathExists(const CString& path)
{
    // True for a file as well as a folder, which is why the work folder test can use it too.
    return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

bool ClipFolderExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// "%s\n%s" with the name and the question; only Yes goes on.
bool ClipAskOverwrite(const CString& path)
{
    CString text;
    text.Format(L"%s\n%s", path.GetString(), FrameText(IDS_CLIP_FILE_EXISTS).GetString());
    // MB_DEFBUTTON2 puts the default on No, so a bare Enter does not overwrite.
    return AfxMessageBox(text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void ClipShowWithPath(UINT id, const CString& path)
{
    CString text;
    // The resource text is itself the format string, so it has to take exactly one string
    // argument.
    text.Format(FrameText(id).GetString(), path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// A stored name used as a file name: no separators, "..", control
// characters or characters a file name cannot hold. Such a name comes from
// the file, and must not lead a write out of the folder it is meant for.
bool IsPlainStoredName(const CString& name)
{
    if (name.IsEmpty() || name == L"." || name == L"..")
        return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        const wchar_t c = name[i];
        // The control character test comes first because wcschr also finds the terminating zero of
        // its list.
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c) != nullptr)
            return false;
    }
    return true;
}

// A stored name that keeps its folder must not climb out of it.
bool IsSafeStoredPath(const CString& name)
{
    if (name.IsEmpty())
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20)
            return false;
    CString rest = name;
    rest.Replace(L'/', L'\\');
    int start = 0;
    // Checks the name piece by piece. LIB\..\X gives "LIB" from 0 to 3, then ".." from 4 to 6, and
    // is refused. A piece such as "..A" passes, since only a whole piece of two dots is meant.
    while (start <= rest.GetLength()) {
        int end = rest.Find(L'\\', start);
        if (end < 0)
            end = rest.GetLength();
        if (rest.Mid(start, end - start) == L"..")
            return false;
        start = end + 1;
    }
    return true;
}

void DeleteClipEntities(CObList& list)
{
    // The list holds bare pointers, so emptying it alone would leak the entities.
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// A new work folder named from the time. A folder of that name is another
// conversion's (or left by one that ended early): it is not shared, and
// this conversion stops.
CString MakeClipWorkFolder(const CString& temp)
{
    const CString stamp = CTime::GetCurrentTime().Format(L"%Y.%m.%d_%H.%M.%S");
    CString folder;
    folder.Format(L"%s\\%s", temp.GetString(), stamp.GetString());
    // CreateDirectory makes only the last level, so a missing temporary folder ends here as well.
    // The stamp counts whole seconds; two conversions within one second therefore meet on the same
    // name.
    if (!ClipPathExists(folder) && ::CreateDirectory(folder, nullptr)) {
        if (::CreateDirectory(folder + L"\\Symbol", nullptr) && ::CreateDirectory(folder + L"\\Format", nullptr))
            return folder;
        // Without both subfolders the work folder is of no use; a half made one is removed before
        // the message.
        DeleteFolderTree(folder);
    }
    // Said, where the user would otherwise see nothing happen after OK.
    ClipShowWithPath(IDS_CLIP_NO_WORK_FOLDER, folder);
    return CString();
}

} // namespace

bool KvReadClipItemHead(CFile& file, long long at, std::int32_t& length, BYTE& kind)
{
    // An item begins with four bytes of length and one byte of kind. They are read as raw bytes,
    // so no structure padding comes into it.
    BYTE head[5] = {};
    if (file.Seek(at, CFile::begin) != static_cast<ULONGLONG>(at) || file.Read(head, 5) != 5)
        return false;
    std::memcpy(&length, head, 4);
    kind = head[4];
    return kind <= 3 && length > 0;
}

// ---- host ----

BOOL CClipConversionHost::RunConversionDialog(const CString&, BOOL, KvClipConversionChoice&)
{
    return FALSE;
}

CString CClipConversionHost::GetSymbolFolder()
{
    const CString folder = TheAppSettingValues().pathSymbol;
    return folder.IsEmpty() ? KvProgramFolderPath(L"Symbol") : folder;
}

CString CClipConversionHost::GetFormatFolder()
{
    const CString folder = TheAppSettingValues().pathFormat;
    return folder.IsEmpty() ? KvProgramFolderPath(L"Format") : folder;
}

CString CClipConversionHost::GetSymbolFilePath(const CString& name, const CString& extension)
{
    // The two branches treat a dot differently: D\A.1 has its extension replaced and becomes
    // D\A.SMB, while the bare name A.1 keeps it and becomes A.1.SMB in the symbol folder.
    if (name.FindOneOf(L"\\/") >= 0)
        return ClipWithExtension(name, extension);
    return GetSymbolFolder() + L"\\" + name + L"." + extension;
}

CString CClipConversionHost::GetFormatFilePath(const CString& name, const CString& extension)
{
    if (name.FindOneOf(L"\\/") >= 0)
        return ClipWithExtension(name, extension);
    return GetFormatFolder() + L"\\" + name + L"." + extension;
}

void CClipConversionHost::RemoveCachedSymbol(const CString& library, int number)
{
    DocumentCaches().RemoveCachedSymbol(library, number, FALSE);
}

void CClipConversionHost::RemoveCachedFormat(const CString&) {}

CString CClipConversionHost::GetTempFolder()
{
    return KvProgramFolderPath(L"Temp");
}

CClipConversionHost& ClipConversionHost()
{
    return g_clipHost != nullptr ? *g_clipHost : g_defaultClipHost;
}

void SetClipConversionHost(CClipConversionHost* host)
{
    // The pointer is kept, not owned: the host must outlive its use, and nullptr brings the
    // default back. Convert holds one host for its whole run.
    g_clipHost = host;
}

// ---- conversion ----

void CClipFileConversion::MakeClipAlias(CString& name, const CString& prefix, int& counter,
                                        std::map<CString, CString>& map)
{
    // The upper-cased key lets names that differ only in case share one alias. With prefix "S" and
    // counter 1, "Lib" becomes S1 and the counter 2; "LIB" is then S1 again, and "Other" becomes
    // S2.
    CString key = name;
    key.MakeUpper();
    auto found = map.find(key);
    if (found == map.end()) {
        CString alias;
        alias.Format(L"%s%d", prefix.GetString(), counter);
        ++counter;
        found = map.emplace(key, alias).first;
    }
    name = found->second;
}

BOOL CClipFileConversion::ConvertClipFile(CString& path, BOOL flag)
{
    KvClipConversionChoice choice;
    if (!ClipConversionHost().RunConversionDialog(path, flag, choice))
        return FALSE;
    return Convert(path, choice);
}

BOOL CClipFileConversion::Convert(CString& path, const KvClipConversionChoice& choice)
{
    // The caller's path is assigned only on the way to TRUE, so after a failure it still names the
    // source.
    CClipConversionHost& host = ClipConversionHost();
    const bool zmx = choice.choice == 2;
    const bool aliases = choice.choice == 1;

    CString workFolder;
    // Removes the work folder on every way out.
    struct WorkFolderGuard {
        // A reference, because the folder is named only later; while it is empty nothing is
        // deleted. The guard is declared ahead of the CFile and so is destroyed after it, when the
        // working file is no longer held.
        CString& folder;
        ~WorkFolderGuard()
        {
            if (!folder.IsEmpty())
                DeleteFolderTree(folder);
        }
    } guard{workFolder};

    if (zmx) {
        // A source already named ZMX is its own result, so there is no other file to ask about.
        if (ClipExtensionOf(path).CompareNoCase(L"ZMX") != 0) {
            const CString built = ClipWithExtension(path, L"ZMX");
            if (ClipPathExists(built) && !ClipAskOverwrite(built))
                return FALSE;
        }
        // Made only after the question, so that a No leaves no folder behind.
        workFolder = MakeClipWorkFolder(host.GetTempFolder());
        if (workFolder.IsEmpty())
            return FALSE;
    }

    const CString symbolFolder = host.GetSymbolFolder();
    // Both folder checks come before the drawing is opened, so a missing folder stops the
    // conversion with nothing changed.
    if (!ClipFolderExists(symbolFolder)) {
        ClipShowWithPath(IDS_CLIP_NO_SYMBOL_FOLDER, symbolFolder);
        return FALSE;
    }
    const CString formatFolder = host.GetFormatFolder();
    if (!ClipFolderExists(formatFolder)) {
        ClipShowWithPath(IDS_CLIP_NO_FORMAT_FOLDER, formatFolder);
        return FALSE;
    }

    const bool clpSource = ClipExtensionOf(path).CompareNoCase(L"CLP") == 0;
    const CString target = clpSource ? ClipWithExtension(path, L"PDN") : path;
    // An open target could not be replaced under its document. For a CLP source that is the PDN of
    // the same base name, otherwise the source itself.
    if (FindOpenDrawingDoc(target) != nullptr) {
        CString text;
        text.Format(L"%s\n%s", target.GetString(), FrameText(IDS_CLIP_TARGET_OPEN).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (clpSource && ClipPathExists(target) && !ClipAskOverwrite(target))
        return FALSE;

    // The ZMX result lies beside the source, but worked is about to point into the work folder.
    const CString remembered = path;
    CString worked = path;
    if (zmx) {
        // Choice 2 retags and cuts this copy, not the source. The other choices change the source
        // in place.
        worked = workFolder + L"\\" + ClipFileName(path);
        if (!::CopyFile(path, worked, FALSE))
            return FALSE;
    }

    CFile file;
    CFileException error;
    if (!file.Open(worked, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    // The reader is kept to the end: its m_ZbnHeader is what gets changed and written back once
    // the items are out.
    CObList none;
    CDLL_Rawfile headerReader(&none);
    if (!headerReader.ZumenHeaderRead(file))
        return FALSE;
    ZbnHeaderED header = headerReader.m_ZbnHeader;
    // Version code 1 goes on without the version check that the other codes must pass.
    const bool old = HeaderVersionCode(header) == 1;
    if (!old && !IsFileVersionSupported(header, TRUE))
        return FALSE;
    const ClipTagRule* rule = FindClipTagRule(header);
    // Both the start of the walk and the length the file is cut to. Zero means there are no stored
    // items, so there is nothing to convert.
    const std::int32_t clipArea = header.clipAreaOffset;
    if (clipArea <= 0 || rule == nullptr)
        return FALSE;

    CWaitCursor wait;
    // Matters only to rows with extensions 1: a PDW source gets STW and FTW files, another gets
    // SMW and FMW.
    const bool pdwUpper = ClipExtensionOf(worked) == L"PDW";
    const wchar_t* symbolExtension = rule->extensions == 2 ? L"STL"
                                     : rule->extensions == 1 ? (pdwUpper ? L"STW" : L"SMW")
                                                             : L"SMB";
    const wchar_t* formatExtension = rule->extensions == 2 ? L"FTL"
                                     : rule->extensions == 1 ? (pdwUpper ? L"FTW" : L"FMW")
                                                             : L"FMT";

    // Kept beyond the walk because the page records are renamed from them afterwards. Symbols and
    // formats have separate maps, so one name may stand in both with different aliases.
    std::map<CString, CString> symbolAliases, formatAliases;
    int symbolCounter = 1, formatCounter = 1;
    int notWritten = 0;
    const long long end = static_cast<long long>(file.GetLength());
    long long at = clipArea;
    // With the clip area at 1000, items of 300 and 200 bytes and a file of 1500, at runs 1000,
    // 1300, 1500 and ends exactly on end. An unreadable second head leaves it at 1300, and a
    // length that is too large carries it past 1500; both differ from end and count as a failure.
    while (at < end) {
        std::int32_t length = 0;
        BYTE kind = 0;
        if (!KvReadClipItemHead(file, at, length, kind))
            break;
        CObList list;
        CDLL_Rawfile raw(&list);
        CString name;
        UINT count = 0;
        // Kinds 1 and 3 are symbols. The head reader lets nothing above 3 through, so the other
        // branch gets 0 and 2, the formats.
        if (kind == 1 || kind == 3) {
            SymHeader info{};
            raw.m_nDrawingType = rule->readCode;
            const int read = rule->firstFamily ? raw.ClipSymbolReadV40(file, static_cast<long>(at), name, count, &info)
                                               : raw.ClipSymbolRead(file, static_cast<long>(at), name, count, &info);
            // Stays false for a failed read, a refused name and a failed write alike; each adds
            // one to notWritten and so keeps the clip area.
            bool written = false;
            // The alias replaces the name before the name is checked, so with choice 1 it is the
            // alias that must pass.
            if (read) {
                if (aliases)
                    MakeClipAlias(name, choice.symbolPrefix, symbolCounter, symbolAliases);
                CString output;
                if (zmx) {
                    if (IsPlainStoredName(name))
                        output.Format(L"%s\\Symbol\\%s.SMW", workFolder.GetString(), name.GetString());
                } else if (IsSafeStoredPath(name)) {
                    output = host.GetSymbolFilePath(name, symbolExtension);
                }
                if (!output.IsEmpty()) {
                    // The same object has just read the item with readCode; without this switch a
                    // "#CLP" symbol would be written with 6 instead of 5.
                    raw.m_nDrawingType = rule->writeCode;
                    SymbolHeader library{};
                    written = raw.SymDataWrite(output, &library, static_cast<short>(info.symbolNumber), count, nullptr,
                                               nullptr, &info, 0) != 0;
                    // The cache could still hold the symbol as it was before this write.
                    if (written)
                        host.RemoveCachedSymbol(output, info.symbolNumber);
                }
            }
            notWritten += written ? 0 : 1;
        } else {
            SymHeader info{};
            reference ref{};
            // The V40 format reader is not given the area, so for "#CLP" formats it is written as
            // constructed.
            CRefArea area;
            raw.m_nDrawingType = rule->readCode;
            const int read = rule->firstFamily
                                 ? raw.ClipFormatReadV40(file, static_cast<long>(at), name, count, &info, &ref)
                                 : raw.ClipFormatRead(file, static_cast<long>(at), name, count, &info, &ref, &area);
            bool written = false;
            if (read) {
                if (aliases)
                    MakeClipAlias(name, choice.formatPrefix, formatCounter, formatAliases);
                CString output;
                if (zmx) {
                    if (IsPlainStoredName(name))
                        output.Format(L"%s\\Format\\%s.FMW", workFolder.GetString(), name.GetString());
                } else if (IsSafeStoredPath(name)) {
                    output = host.GetFormatFilePath(name, formatExtension);
                }
                if (!output.IsEmpty()) {
                    // Here the write code is an argument, whereas SymDataWrite gets it through
                    // m_nDrawingType.
                    written = raw.FmtDataWrite(output, &info, &ref, &area, rule->writeCode) != 0;
                    if (written)
                        host.RemoveCachedFormat(output);
                }
            }
            notWritten += written ? 0 : 1;
        }
        DeleteClipEntities(list);
        // Steps by the stored length from the item's first byte. Where the readers left the file
        // position does not matter, as the next head is sought from the beginning.
        at += length;
    }
    // A walk that stopped before the end left records unread: they are in
    // the clip area still, which therefore stays.
    if (at != end)
        ++notWritten;
    // The clip area is cut only when everything in it reached its library:
    // cut with items left behind, those symbols and formats would be lost.
    if (notWritten > 0) {
        // The drawing has only been read so far. Library files already written remain, except with
        // choice 2, where they go with the work folder.
        file.Close();
        CString text;
        text.Format(FrameText(IDS_CLIP_ITEMS_NOT_WRITTEN).GetString(), notWritten);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    for (int i = 0; i < 4; ++i)
        headerReader.m_ZbnHeader.tag[i] = static_cast<char16_t>(rule->newTag[i]);
    headerReader.m_ZbnHeader.tag[4] = 0;
    // Zero also makes a second conversion of this file stop at the clip area test.
    headerReader.m_ZbnHeader.clipAreaOffset = 0;
    // The header is the ordinary drawing's now, not a clip reader's.
    headerReader.m_nDrawingType = 0;
    // Said, not returned quietly: the user would see a conversion that did
    // nothing.
    if (!headerReader.ZumenHeaderWrite(file, 0)) {
        file.Close();
        AfxMessageBox(IDS_CLIP_CONVERSION_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Cut only after the header no longer points at the items: had the header write failed, they
    // would still be in the file. In the example above 1500 bytes become 1000.
    file.SetLength(static_cast<ULONGLONG>(clipArea));

    if (aliases) {
        const int pages = headerReader.m_ZbnHeader.pageCount;
        for (int page = 1; page <= pages; ++page) {
            CPageInfo info;
            CDLL_Rawfile records;
            if (!records.GetPageInfo(file, static_cast<short>(page), info))
                continue;
            // The alias maps have upper-cased keys, so "Lib" must become "LIB" to find S1. A name
            // without an alias is written back in upper case.
            info.m_strSymbolLibrary.MakeUpper();
            info.m_strFormatName.MakeUpper();
            if (auto s = symbolAliases.find(info.m_strSymbolLibrary); s != symbolAliases.end())
                info.m_strSymbolLibrary = s->second;
            if (auto f = formatAliases.find(info.m_strFormatName); f != formatAliases.end())
                info.m_strFormatName = f->second;
            records.WritePageInfo(file, static_cast<short>(page), info);
        }
    }

    // Posted, not sent: the frame handles them when its message loop next runs, not in the middle
    // of this conversion.
    if (CWnd* main = FrameFileHost().GetMainWindow()) {
        main->PostMessage(WM_COMMAND, ID_FRAME_FORMAT_FOLDER_CHANGED, 0);
        main->PostMessage(WM_COMMAND, ID_FRAME_SYMBOL_BAR_RELOAD, 0);
    }
    file.Close();

    if (clpSource) {
        const CString renamed = ClipWithExtension(worked, L"PDN");
        // The old PDN (the user said Yes) is replaced in one step.
        if (!::MoveFileEx(worked, renamed, MOVEFILE_REPLACE_EXISTING)) {
            AfxMessageBox(IDS_CLIP_CONVERSION_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // The ZMX build below has to find the file under its new name. With choice 2 that name
        // lies in the work folder, so it is not passed to the caller.
        worked = renamed;
        if (!zmx)
            path = renamed;
    }

    if (zmx) {
        CFrameFileHost& frame = FrameFileHost();
        frame.BeginProgress(FrameText(IDS_CLIP_CONVERTING), headerReader.m_ZbnHeader.pageCount + 1);
        CDLL_Rawfile builder;
        // Takes the libraries from the two subfolders the walk has just filled. The drawing built
        // is worked itself, which is then copied beside the source.
        const BOOL built = builder.DrawingToZmx(worked, workFolder + L"\\Symbol", workFolder + L"\\Format");
        BOOL placed = FALSE;
        CString result = ClipWithExtension(remembered, L"ZMX");
        if (built)
            placed = ::CopyFile(worked, result, FALSE);
        // Reached after a failed build too, so the progress display does not stay up.
        frame.EndProgress();
        if (!placed) {
            AfxMessageBox(IDS_CLIP_CONVERSION_FAILED, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        path = result;
    }
    return TRUE;
}
