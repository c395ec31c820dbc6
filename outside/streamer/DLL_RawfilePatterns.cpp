// Pattern files ("#PTW", "#PEX") and templates (one-page drawings).
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/ByteFields.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "outside/streamer/ByteReader.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/EntityCoder.h"
#include "outside/streamer/OpenedDrawing.h"
#include "platform/core/files/File.h"

#include <cstring>
#include <cwctype>
#include <vector>

namespace {

constexpr WORD kPatternVersion = 1;
constexpr int kTagSize = 4;
// The file is the tag (bytes 0 to 3), the version (4 and 5), the head from 6, the entities from
// kPatternDataAt and one check byte at the end.
constexpr int kHeadAt = 6;

bool IsPatternTag(const BYTE* b)
{
    return std::memcmp(b, "#PTW", 4) == 0 || std::memcmp(b, "#PEX", 4) == 0;
}

// The extension after the last dot of the path's last part, upper case.
CString Extension(const wchar_t* path)
{
    CString p(path);
    const int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
    const int dot = p.ReverseFind(L'.');
    // Without a dot or a slash both are -1, which also counts as no extension. In "a.b\c" the dot
    // at 1 lies before the slash at 3, so a folder's dot is not taken for the file's.
    if (dot <= slash)
        return CString();
    CString ext = p.Mid(dot + 1);
    ext.MakeUpper();
    return ext;
}

}  // namespace

int CDLL_Rawfile::PatternWrite(const wchar_t* path, const BYTE* head632, const wchar_t* tag)
{
    ClearError();
    if (!path || !*path || !head632)
        return Fail(kErrArgument, L"no path or pattern head");
    BYTE t[kTagSize];
    // A null tag or one shorter than four characters becomes "#PTW"; characters past the fourth
    // are ignored.
    for (int i = 0; i < kTagSize; ++i)
        t[i] = static_cast<BYTE>(tag && std::wcslen(tag) >= 4 ? tag[i] : L"#PTW"[i]);
    if (!IsPatternTag(t))
        return Fail(kErrArgument, L"no pattern tag");
    CObList none;
    const CObList& list = m_pList ? *m_pList : none;
    // Checked before anything is laid out, so a refused list leaves the file at path as it was.
    if (!CEntityCoder::FitsDepth(list))
        return Fail(kErrConvert, L"symbols' own definitions nest deeper than a pattern can hold");
    std::vector<BYTE> bytes(kPatternDataAt, 0);
    std::memcpy(bytes.data(), t, kTagSize);
    WriteLe16(bytes.data() + 4, kPatternVersion);
    // The whole head goes in first and its first eight bytes are overwritten next; in the other
    // order the caller's bytes would replace the count.
    std::memcpy(bytes.data() + kHeadAt, head632, kPatternHeadSize);
    // Our eight bytes of the head: the entity count and four zeros.
    WriteLe32(bytes.data() + kHeadAt, static_cast<std::uint32_t>(list.GetCount()));
    WriteLe32(bytes.data() + kHeadAt + 4, 0);
    CByteWriter body;
    CEntityCoder::WriteEntities(body, list);
    bytes.insert(bytes.end(), body.Data().begin(), body.Data().end());
    // The sum is taken before the byte is appended and covers everything from the tag on;
    // PatternRead sums all bytes but the last to compare.
    bytes.push_back(ByteSum(bytes.data(), bytes.size()));

    switch (CDrawingFile::ReplaceWhole(path, bytes.data(), static_cast<int>(bytes.size()))) {
    case CDrawingFile::Replaced::Done: return 1;
    case CDrawingFile::Replaced::NotCreated: return Fail(kErrFile, L"the pattern file cannot be created");
    case CDrawingFile::Replaced::NotWritten: break;
    }
    return Fail(kErrFile, L"the pattern file cannot be written");
}

int CDLL_Rawfile::PatternRead(const wchar_t* path, BYTE* head632, UINT& count)
{
    count = 0;
    ClearError();
    CDrawingFile file;
    if (!path || !file.OpenRead(path))
        return Fail(kErrFile, L"the pattern file cannot be opened");
    const long long length = file.Length();
    // The shortest length accepted is the fixed part plus the check byte. The upper bound keeps
    // the casts to int below from overflowing.
    if (length < kPatternDataAt + 1 || length > 0x7FFFFFFF)
        return Fail(kErrDamaged, L"the pattern file is cut short");
    std::vector<BYTE> bytes(static_cast<std::size_t>(length));
    if (file.ReadAt(0, bytes.data(), static_cast<int>(length)) != static_cast<int>(length))
        return Fail(kErrFile, L"the pattern file cannot be read");
    // Tag and version are tested before the sum, so a foreign file is reported as unsupported
    // rather than damaged.
    if (!IsPatternTag(bytes.data()))
        return Fail(kErrUnsupported, L"the file is no pattern file");
    if (ReadLeU16(bytes.data() + 4) != kPatternVersion)
        return Fail(kErrUnsupported, L"the pattern file is of an unknown version");
    if (ByteSum(bytes.data(), bytes.size() - 1) != bytes.back())
        return Fail(kErrDamaged, L"the pattern file's check byte does not match its bytes");
    // The reader's range leaves out the check byte, so bytes left over after the last entity mean
    // damage.
    CByteReader in(bytes.data() + kPatternDataAt, bytes.size() - kPatternDataAt - 1);
    CObList read;
    CString error;
    if (!CEntityCoder::ReadEntities(in, read, error) || in.Remaining() != 0) {
        DeleteEntities(read);
        return Fail(kErrDamaged, error.IsEmpty() ? L"the pattern's entities cannot be read" : error.GetString());
    }
    // Copied after the checks have passed, so a failed read leaves the caller's buffer alone. Its
    // first four bytes then hold the entity count, not what the writer's caller had there.
    if (head632)
        std::memcpy(head632, bytes.data() + kHeadAt, kPatternHeadSize);
    count = HandOverEntities(read, m_pList);
    return 1;
}

int CDLL_Rawfile::WriteTemplate(const wchar_t* path, CPageInfo& info)
{
    ClearError();
    if (!path || !*path)
        return Fail(kErrArgument, L"no path");
    // A TPX template is an expanded drawing: its page carries its format.
    const bool expanded = Extension(path) == L"TPX";
    ZbnHeaderED header{};
    if (expanded)
        ZbnHeaderInitVX(&header);
    else
        ZbnHeaderInitV70(&header);
    // The member is switched to the template's format while the page is written and put back
    // afterwards, whether the write returned success or not.
    const int savedType = m_nDrawingType;
    m_nDrawingType = expanded ? kDrawingTypeVX0 : kDrawingTypeV70;
    // The template is made whole beside the target and put in place last.
    const CString temp = CDrawingFile::TempPathBeside(path) + L".tpl";
    int ok = ZbnDataCreate(temp, &header);
    if (ok) {
        CFile file;
        if (!file.Open(temp, CFile::modeReadWrite | CFile::shareExclusive)) {
            ok = Fail(kErrFile, L"the template cannot be opened");
        } else {
            ok = OpenedZbnDataWrite(file, &header, 1, &info, 0);
            file.Close();
        }
    }
    m_nDrawingType = savedType;
    if (ok && !CDrawingFile::ReplaceWith(temp, path))
        ok = Fail(kErrFile, L"the template cannot be put in place");
    // A failed create, write or replace ends here: the temporary file goes and the target was not
    // replaced.
    if (!ok)
        CDrawingFile::Remove(temp);
    return ok;
}

int CDLL_Rawfile::ReadTemplate(const wchar_t* path, CPageInfo& info, UINT& count)
{
    count = 0;
    ClearError();
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return Fail(kErrFile, L"the template cannot be opened");
    ZbnHeaderED header{};
    return OpenedZbnDataRead(file, &header, 1, count, &info, 0);
}
