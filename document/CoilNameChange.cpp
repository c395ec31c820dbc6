// The coil rename of one symbol, as the batch change of coil names
// (exchange/BatchCoilNames) runs it over the pages, with its log line; and
// the drawing file reopened for writing and back.

#include "common/AttributeCodes.h"
#include "common/PageGrid.h"
#include "document/BatchPageHost.h"
#include "document/ChangeName.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"
#include "uitools/StringEx.h"

namespace {

CString CoilText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The cell of the page the point lies in, as the log shows it.
CString CoilPlaceText(const CPageInfo& info, const CDoublePoint& point)
{
    double x = point.x;
    double y = point.y;
    WORD row = 0;
    WORD column = 0;
    CString text;
    // A result of 1 means the text is ready to use and a negative one gives the asterisks; any
    // other result falls back on the row and column numbers.
    const int found = MakePointReferenceText(info, x, y, row, column, text, FALSE, FALSE);
    if (found == 1)
        return text;
    if (found < 0)
        return L"****";
    // Row and column are counted from 0 and shown from 1, so row 0, column 4 is logged as 01-05.
    text.Format(L"%02d-%02d", row + 1, column + 1);
    return text;
}

}  // namespace

// Walks the symbol's attributes and stops at the first coil or contact text that matches a row of
// names, so one call changes at most one attribute. On FALSE neither the symbol nor the log has
// been touched.
BOOL CLentraxDoc::ChangeSymbolCoilName(CSymbol* symbol, const CPageInfo& info, CObList* names, CString& log)
{
    if (symbol == nullptr || names == nullptr)
        return FALSE;
    CBatchPageHost& host = BatchPageHost();
    for (POSITION pos = symbol->m_AttList.GetHeadPosition(); pos;) {
        auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(pos));
        const CString code = att->m_Code;
        const bool coil = host.IsCoilCode(code) != FALSE;
        const bool contact = !coil && host.IsContactCode(code) != FALSE;
        if (!coil && !contact)
            continue;
        // The comparison works on a copy, because the prefix and the cuts below must not reach the
        // stored value unless a row matches.
        CString plain = att->m_Value;
        bool prefixed = false;
        if (coil)
            prefixed = AddTimerCounterPrefix(symbol, plain, CString()) != FALSE;
        CStringEx t(plain);
        t.RemoveLfCode();
        // Both values must be set: a separator of 0 would hand CutOff an empty string.
        if (m_ZbnHeader.hidePunctuation != 0 && m_ZbnHeader.deviceSeparator != 0) {
            const wchar_t separator[2] = {static_cast<wchar_t>(m_ZbnHeader.deviceSeparator), 0};
            t.CutOff(separator);
        }
        const bool deviceName = IsDeviceNameAttribute(code) != 0;
        CString compared = t;
        // A device name attribute holds its name without the page's device code, while the rows
        // are compared with their prefix. With page code P1 the text K5 becomes P1K5 and matches a
        // row with prefix P1 and coil K5.
        if (deviceName)
            compared = info.m_strDeviceCode + compared;

        for (POSITION at = names->GetHeadPosition(); at;) {
            const auto* row = static_cast<CChangeName*>(names->GetNext(at));
            if (row->m_pCoil == nullptr || compared != row->m_strDevicePrefix + row->m_pCoil->m_strName)
                continue;
            CString name = row->m_strNewName;
            // The prefix was added for the comparison and is not part of the stored text, so it is
            // taken off the new name too: T12 is stored as 12.
            if (prefixed && (name.Left(1) == L"C" || name.Left(1) == L"T"))
                name = name.Mid(1);
            CStringEx after(deviceName ? name : row->m_strDevicePrefix + name);
            if (contact)
                after.RemoveLfMark();
            // The old text has to be taken before m_Value is overwritten, or the log line would
            // show the new name twice.
            CStringEx before(att->m_Value);
            before.ConvertLfCode(0);
            CStringEx stored(after);
            stored.ConvertLfCode(1);
            att->m_Value = stored;
            CString line;
            // The resource string must take its arguments in this order: place, symbol number,
            // attribute code, old text, new text.
            line.Format(CoilText(IDS_COIL_LOG_LINE), CoilPlaceText(info, symbol->m_ptOrigin).GetString(),
                        static_cast<int>(symbol->m_nSymNo), code.GetString(), CString(before).GetString(),
                        CString(after).GetString());
            log += line;
            return TRUE;
        }
    }
    return FALSE;
}

// The result tells whether the requested mode was obtained. After a failed request for writing it
// is FALSE even when the file is open again for reading.
BOOL CLentraxDoc::ReopenDrawingFile(BOOL forWriting)
{
    const CString path = GetPathName();
    // m_File holds one handle, so the current one is closed before Open replaces it.
    if (m_File.m_hFile != CFile::hFileNull)
        m_File.Close();
    const UINT mode = forWriting ? CFile::modeReadWrite | CFile::shareDenyWrite : CFile::modeRead | CFile::shareDenyNone;
    if (m_File.Open(path, mode))
        return TRUE;
    // Shared reading again when the drawing cannot be held for writing.
    if (forWriting)
        m_File.Open(path, CFile::modeRead | CFile::shareDenyNone);
    return FALSE;
}
