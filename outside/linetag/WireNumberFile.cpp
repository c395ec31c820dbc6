// The wire list file: comma-separated, one line per wire end.
#include "outside/linetag/WireNumber.h"

#include "fileformats/kvfile/DrawingFile.h"
#include "platform/core/CodePage.h"

#include <string>

namespace {

// A field quoted when it holds a comma, a quote or a line break; quotes
// inside are doubled.
CString Field(const CString& text)
{
    if (text.FindOneOf(L",\"\r\n") < 0)
        return text;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
    // doubled too: a"b becomes "a""b".
    CString quoted = text;
    quoted.Replace(L"\"", L"\"\"");
    return L"\"" + quoted + L"\"";
}

void AddLine(std::wstring& out, const CString* fields, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i)
            out += L',';
        out += Field(fields[i]).GetString();
    }
    out += L"\r\n";
}

CString Number(int value)
{
    CString s;
    s.Format(L"%d", value);
    return s;
}

}  // namespace

int CWireNumber::WireNoWrite(const wchar_t* path, int singleDevice)
{
    if (!path || !*path || singleDevice < 0 || singleDevice > 2)
        return 0;
    std::wstring text;
    for (const auto& [wire, markers] : ListedWires(singleDevice)) {
        if (wire->m_Connects.IsEmpty()) {
            // The five fields not given stay empty, so the line keeps its seven columns: wire 12
            // with 0 markers gives 12,0 followed by five commas.
            const CString fields[7] = {wire->m_strWireNo, Number(markers)};
            AddLine(text, fields, 7);
            continue;
        }
        POSITION c = wire->m_Connects.GetHeadPosition();
        while (c) {
            const CWireConnect* end = wire->GetConnect(c);
            const CString fields[7] = {wire->m_strWireNo, Number(markers), end->m_strDevice, end->m_strCode,
                                       end->m_strTerminal, Number(end->m_nPage), Number(end->m_nLine)};
            AddLine(text, fields, 7);
        }
    }
    // Shift-JIS when every character has a code there, else UTF-16LE with
    // its byte-order mark.
    std::string bytes;
    if (Cp932CanEncode(text)) {
        bytes = WideToCp932(text);
    } else {
        const std::u16string units = WideToUtf16(text);
        bytes = "\xFF\xFE";
        // Low byte first, to match the mark: the unit 0x3042 goes out as 42 30.
        for (char16_t u : units) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    }
    const CString temp = CDrawingFile::TempPathBeside(path);
    CDrawingFile file;
    bool ok = file.Create(temp);
    // With no bytes the write is skipped, but the file is still flushed, closed and put in place.
    ok = ok && (bytes.empty() || file.WriteAt(0, bytes.data(), static_cast<int>(bytes.size())));
    ok = ok && file.Flush();
    // Close stands left of the && so that it runs even after a failed step, before the file is
    // renamed or removed.
    ok = file.Close() && ok;
    if (ok && CDrawingFile::ReplaceWith(temp, path))
        return 1;
    // Reached after a failed step as well as a failed replacement; in both cases the temporary
    // file is of no further use.
    CDrawingFile::Remove(temp);
    return 0;
}
