/*
 * Converts, stamps, checks and writes whole drawing files through CDLL_Rawfile. A reader and a
 * writer are built on one shared entity list: a page is read into it, adjusted and written out
 * before the list is emptied for the next. Page number 0 stands for the header read, and the pages
 * themselves count from 1. The functions that write files report failures to the user themselves
 * and clean up what they had begun, so callers need only look at the result. The remaining
 * functions choose versions, images, fonts and extensions from header fields, entity types or file
 * names.
 */
#include "common/DrawingConvert.h"
#include "common/PageTableLimit.h"

#include "common/AppShell.h"
#include "common/DrawingFileSettings.h"
#include "common/FileKind.h"
#include "common/PathNames.h"
#include "common/ProgressSink.h"
#include "common/TaskbarOffsets.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/WinApi.h"

#include <cstring>

// One instance for the whole program, built at the first call; callers get a reference, so a
// change made through it is seen by all later users.
DrawingFileSettings& TheDrawingFileSettings()
{
    static DrawingFileSettings settings;
    return settings;
}

namespace {

// The list holds plain pointers and does not free them, so each entity is deleted as it is taken
// out.
void DeleteEntities(CObList& entities)
{
    while (!entities.IsEmpty())
        delete static_cast<CEntity*>(entities.RemoveHead());
}

void ShowString(UINT id)
{
    CString text;
    text.LoadString(id);
    AfxMessageBox(text, MB_OK);
}

// The end of the text is compared too: a four-character tag matches only when the fifth unit of
// the header tag is zero.
bool SameTag(const char16_t* tag, const wchar_t* text)
{
    for (int i = 0; i < 5; ++i) {
        if (tag[i] != static_cast<char16_t>(text[i]))
            return false;
        if (text[i] == 0)
            return true;
    }
    return true;
}

void SetTag(ZbnHeaderED& header, const wchar_t* tag)
{
    ZbnSetText(header.tag, tag);
}

}  // namespace

// The target header is settled completely before the file is created from it, and only then are
// pages copied one at a time. Unreadable pages do not make the conversion fail; it still answers 1
// after naming them.
int ConvertDrawingFile(const CString& source, const CString& target, int kind)
{
    CFile in;
    CFileException error;
    if (!in.Open(source, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return -1;
    }
    CObList entities;
    CPageInfo info;
    CDLL_Rawfile reader(&entities);
    ZbnHeaderED sourceHeader{};
    UINT count = 0;
    if (!reader.OpenedZbnDataRead(in, &sourceHeader, 0, count, &info, 0)) {
        in.Close();
        ShowString(24371);
        return -1;
    }

    // Starting from the source header carries over the page count and every setting that is not
    // replaced below.
    ZbnHeaderED targetHeader = sourceHeader;
    struct Layout {
        const wchar_t* tag;
        int pageTable;
        int fatCount;
        int cluster;
    };
    // These values hold for every kind other than 1, 3 and 7.
    Layout layout{L"#ZMN", 1792, 10000, 2048};
    if (kind == 7)
        layout = {L"#V70", 16384, 65533, 8192};
    else if (kind == 3)
        layout = {L"#V50", 8192, 65533, 2048};
    else if (kind == 1)
        layout = {L"#PDN", 8192, 65533, 2048};
    SetTag(targetHeader, layout.tag);
    targetHeader.majorVersion = 0;
    targetHeader.minorVersion = 0;
    targetHeader.pageTableOffset = layout.pageTable;
    targetHeader.fatCount = layout.fatCount;
    targetHeader.clusterSize = static_cast<WORD>(layout.cluster);
    if (kind != 1 && kind != 3 && kind != 7) {
        targetHeader.pageCapacity = 3000;
        for (int f = 0; f < 4; ++f) {
            ZbnSetText(targetHeader.fontName[f], L"ＭＳ 明朝");
            targetHeader.fontCharSet[f] = 128;
        }
    }
    // The tables follow one another: 3 bytes for each of pageCapacity + 1 page entries, then 2
    // bytes for each FAT entry. For "#ZMN" that is 3001 * 3 + 1792 = 10795, and the data starts at
    // 10795 + 20000 = 30795. The capacity must therefore be final before this point.
    targetHeader.fatOffset = (targetHeader.pageCapacity + 1) * 3 + targetHeader.pageTableOffset;
    targetHeader.dataOffset = targetHeader.fatOffset + targetHeader.fatCount * 2;

    CDLL_Rawfile writer(&entities);
    writer.m_nDrawingType = kind == 1 || kind == 3 || kind == 7 ? kind : kDrawingTypeZMN;
    // The reader's type is looked at only after its header read above has succeeded.
    const bool fromV70 = reader.m_nDrawingType == kDrawingTypeV70;
    if (fromV70) {
        // For a V70 source these four fields come from the shared settings and replace the ones
        // copied from its header.
        const DrawingFileSettings& s = TheDrawingFileSettings();
        targetHeader.dateForm = s.dateForm;
        targetHeader.zeroSuppressTP = s.zeroSuppressTP;
        targetHeader.zeroSuppressZP = s.zeroSuppressZP;
        targetHeader.zeroSuppressOther = s.zeroSuppressOther;
    }
    if (!writer.ZbnDataCreate(target, &targetHeader)) {
        in.Close();
        ShowString(24452);
        return -1;
    }
    CFile out;
    if (!out.Open(target, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        in.Close();
        DeleteFile(target);
        return -1;
    }

    std::unique_ptr<IProgressSink> progress = KvAppShell().CreateProgress();
    progress->SetRange(0, sourceHeader.pageCount);
    progress->SetStep(1);
    int result = 1;
    CString skipped;
    for (int page = 1; page <= sourceHeader.pageCount; ++page) {
        progress->StepIt();
        if (progress->CheckCancelButton()) {
            result = 0;
            break;
        }
        // Every page starts from an empty list, so a failed read never hands
        // its leftovers to the next page.
        DeleteEntities(entities);
        CPageInfo pageInfo;
        UINT records = 0;
        if (!reader.OpenedZbnDataRead(in, &sourceHeader, static_cast<short>(page), records, &pageInfo, 0)) {
            // A slot that holds no page is no loss; a page that cannot be read is.
            if (reader.GetLastErrorCode() != CDLL_Rawfile::kErrNoPage) {
                CString number;
                // The numbers gather into one text such as "3, 7", which goes into the message
                // after the loop.
                number.Format(skipped.IsEmpty() ? L"%d" : L", %d", page);
                skipped += number;
            }
            continue;
        }
        if (fromV70) {
            pageInfo.m_nV70Carry = 0;
            // With keep FALSE, even texts that have their own font get the standard face.
            SetTextFontOfEntities(entities, TheDrawingFileSettings().ver40Standard,
                                  TheDrawingFileSettings().ver40StandardCharSet, FALSE);
        }
        if (!writer.OpenedZbnDataWrite(out, &targetHeader, static_cast<short>(page), &pageInfo, 0)) {
            result = -1;
            ShowString(24452);
            break;
        }
    }
    // Frees the entities of the last page, also when the loop was left by a cancel or a write
    // error.
    DeleteEntities(entities);
    in.Close();
    // The target must be closed before DeleteFile below, as Windows does not delete a file held
    // open without delete sharing.
    out.Close();
    if (result != 1) {
        // Neither a cancelled nor a failed conversion leaves a partial drawing.
        DeleteFile(target);
    } else if (!skipped.IsEmpty()) {
        CString pattern;
        pattern.LoadString(24007);
        CString text;
        text.Format(pattern, static_cast<const wchar_t*>(skipped));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return result;
}

int CopyDrawingFileWithTag(const CString& source, const CString& target, BOOL flag)
{
    // FALSE lets the copy replace an existing target, so a later failure removes a file whose
    // former content is already gone.
    if (!CopyFile(source, target, FALSE)) {
        ShowLastErrorMessage();
        return 0;
    }
    CFile file;
    CFileException error;
    if (!file.Open(target, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        DeleteFile(target);
        return 0;
    }
    try {
        // The file has just been opened, so this overwrites its first four bytes and leaves the
        // rest as copied.
        file.Write(flag ? "#PDX" : "#VX0", 4);
        // Closing inside the try block lets an error that only shows at closing be reported like a
        // failed write.
        file.Close();
    } catch (CFileException* e) {
        ReportFileError(*e);
        e->Delete();
        // Abort closes the file without throwing, which frees it for the deletion that follows.
        file.Abort();
        DeleteFile(target);
        return 0;
    }
    return 1;
}

// "#V71" and "#C71" files are accepted up to version 3.0, all others up to 1.2. So 1.3 is refused
// for "#V70" but accepted for "#V71", and an older major version passes with any minor one.
int IsFileVersionSupported(const ZbnHeaderED& header, BOOL showMessage)
{
    const bool v71 = SameTag(header.tag, L"#V71") || SameTag(header.tag, L"#C71");
    const int newestMajor = v71 ? 3 : 1;
    const int newestMinor = v71 ? 0 : 2;
    if (header.majorVersion < newestMajor ||
        (header.majorVersion == newestMajor && header.minorVersion <= newestMinor))
        return 1;
    if (showMessage) {
        CString pattern;
        pattern.LoadString(24548);
        CString text;
        text.Format(pattern, header.majorVersion, header.minorVersion);
        AfxMessageBox(text, MB_OK);
    }
    return 0;
}

int GetDrawingTreeImage(const ZbnHeaderED& header)
{
    const bool sealed = header.authenticated != 0;
    if (SameTag(header.tag, L"#ZMN"))
        return sealed ? 23 : 22;
    if (SameTag(header.tag, L"#V50") || SameTag(header.tag, L"#V70"))
        return sealed ? 21 : 2;
    if (SameTag(header.tag, L"#V71"))
        return sealed ? 52 : 51;
    // Any other tag gets the plain image, even when the header is marked as authenticated.
    return 2;
}

// The caller's header is left alone: the page count of 1 is set in a copy. The format may be null,
// and then the writer gets no format data.
int WriteTemplateDrawingFile(const CString& path, CObList& entities, CPageInfo& page, const ZbnHeaderED& header,
                             const KvCachedFormat* format)
{
    ZbnHeaderED copy = header;
    copy.pageCount = 1;
    CDLL_Rawfile writer(&entities);
    writer.m_nDrawingType = kDrawingTypeVX0;
    auto createFailed = [&path] {
        CString failed;
        failed.LoadString(24284);
        CString text;
        text.Format(L"%s %s", static_cast<const wchar_t*>(path), static_cast<const wchar_t*>(failed));
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return 0;
    };
    // Made whole beside the target and put in its place last: a failed
    // write never leaves a half template, nor costs the one there was.
    const CString work = KvTempPathBeside(path);
    if (!writer.ZbnDataCreate(work, &copy))
        return createFailed();
    CFile file;
    CFileException error;
    if (!file.Open(work, CFile::modeReadWrite | CFile::shareDenyNone, &error)) {
        ::DeleteFile(work);
        ReportFileError(error);
        return 0;
    }
    if (format)
        writer.SetWriterFormatData(format->entities, format->layout232, format->reference136, format->area);
    const int written = writer.OpenedZbnDataWrite(file, &copy, 1, &page, 0) ? 1 : 0;
    // The work file has to be closed before it can be moved over the target.
    file.Close();
    if (!written || !MoveFileEx(work, path, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFile(work);
        return createFailed();
    }
    return 1;
}

int GetFileMaxPageCount(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return -1;
    }
    CDLL_Rawfile reader;
    ZbnHeaderED header{};
    UINT count = 0;
    CPageInfo info;
    const int ok = reader.OpenedZbnDataRead(file, &header, 0, count, &info, 0);
    file.Close();
    return ok ? HeaderMaxPageCount(header) : -1;
}

// A format missing from the cache is loaded and then looked up again, because only the lookup
// fills the entry. When either step fails the writer is not touched and the result is 0.
int SetWriterFormatData(CDLL_Rawfile& writer, const CString& formatPath)
{
    KvCachedFormat entry;
    if (!KvAppShell().FindCachedFormat(formatPath, entry)) {
        if (!KvAppShell().LoadFormat(formatPath) || !KvAppShell().FindCachedFormat(formatPath, entry))
            return 0;
    }
    writer.SetWriterFormatData(entry.entities, entry.layout232, entry.reference136, entry.area);
    return 1;
}

namespace {
void SetTextFont(CText& text, const CString& face, BYTE charSet, BOOL keep)
{
    if (keep && text.m_bOwnFont)
        return;
    text.m_FontName = face;
    text.m_nCharSet = charSet;
}
}  // namespace

// The type field decides the cast, so it must agree with the real class of each entity. Types
// without a case are passed over.
void SetTextFontOfEntities(CObList& entities, const CString& face, BYTE charSet, BOOL keep)
{
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
        switch (entity->m_nType) {
        case ENTITY_TEXT: SetTextFont(*static_cast<CText*>(entity), face, charSet, keep); break;
        case ENTITY_MEASUREMENT: SetTextFont(static_cast<CMeasurement*>(entity)->m_Text, face, charSet, keep); break;
        case ENTITY_ARROW: SetTextFont(static_cast<CArrow*>(entity)->m_Text, face, charSet, keep); break;
        case ENTITY_FLOW: SetTextFont(static_cast<CFlow*>(entity)->m_Text, face, charSet, keep); break;
        case ENTITY_CIRCUMSTR: {
            // This entity holds face and character set itself instead of a CText, so keep has no
            // effect on it.
            auto* circle = static_cast<CCircumStr*>(entity);
            circle->m_FontName = face;
            circle->m_nCharSet = charSet;
            break;
        }
        default: break;
        }
    }
}

// The comparison ignores case, so "zmx" and "ZMX" both give "SMW". An unknown or absent extension
// gives "SMB".
CString SymbolExtForDrawingExt(const CString& path)
{
    const CString ext = GetFileExtOfPath(path);
    if (ext.CompareNoCase(L"ZMW") == 0 || ext.CompareNoCase(L"ZMX") == 0)
        return L"SMW";
    if (ext.CompareNoCase(L"PDW") == 0 || ext.CompareNoCase(L"PDG") == 0)
        return L"STW";
    if (ext.CompareNoCase(L"PDN") == 0)
        return L"STL";
    return L"SMB";
}
