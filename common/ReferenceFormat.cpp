/*
 * Builds display texts for references and project pages and maps page and paper kinds to
 * resources. Both reference functions feed one expander that scans the format from directive to
 * directive; they differ in whether names may replace numbers and when a column counts. The page
 * item text combines a page's own strings with a CPU mark chosen by PLC class, and reads which
 * strings to show from settings shared by the whole program.
 */
#include "common/ReferenceFormat.h"

#include "outside/flatten/PageInfo.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/ZbnHeaderED.h"

namespace {

// One expander for both forms; names and the column switch are optional.
CString ExpandReference(const CString& format, int page, int row, const CString* pageName, const CString* rowName,
                        int column, bool columnIsDirective)
{
    CString out;
    int expanded = 0;
    const int length = format.GetLength();
    int at = 0;
    while (at < length) {
        const int percent = format.Find(L'%', at);
        if (percent < 0) {
            out += format.Mid(at);
            break;
        }
        // Literal text up to the percent sign is kept even if the directive after it turns out to
        // be unusable.
        out += format.Mid(at, percent - at);
        int i = percent + 1;
        bool zeroPad = false;
        int width = 0;
        bool sawDigit = false;
        // Leading zeros set the padding and are not part of the width: "%03p" with page 7 gives
        // "007", "%3p" gives two blanks and a 7.
        while (i < length && format[i] == L'0' && !sawDigit) {
            zeroPad = true;
            ++i;
        }
        while (i < length && format[i] >= L'0' && format[i] <= L'9') {
            // Growth stops once the width reaches 100, so a long run of digits cannot overflow it;
            // the digits are still consumed.
            if (width < 100)
                width = width * 10 + (format[i] - L'0');
            sawDigit = true;
            ++i;
        }
        if (i >= length)
            break;
        const wchar_t letter = format[i];
        int value = 0;
        const CString* name = nullptr;
        if (letter == L'P' || letter == L'p') {
            value = page;
            name = pageName;
        } else if (letter == L'R' || letter == L'r') {
            value = row;
            name = rowName;
        } else if ((letter == L'C' || letter == L'c') && columnIsDirective) {
            value = column;
        } else {
            // Leaves the outer loop, not just this directive. "%%" ends here too, as does %c when
            // the column is switched off.
            break;
        }
        // A name goes in as it is, without width or padding; an empty one falls back to the
        // number.
        if (name && !name->IsEmpty()) {
            out += *name;
        } else {
            if (width > 9)
                width = 9;
            CString text;
            if (width == 0)
                text.Format(L"%d", value);
            else if (zeroPad)
                text.Format(L"%0*d", width, value);
            else
                text.Format(L"%*d", width, value);
            out += text;
        }
        ++expanded;
        at = i + 1;
    }
    // A format of plain text alone gives an empty result, not that text.
    return expanded ? out : CString();
}

}  // namespace

CString FormatReferenceNumbers(const CString& format, int page, int row, int column)
{
    return ExpandReference(format, page, row, nullptr, nullptr, column, true);
}

CString FormatReferenceText(const CString& format, int page, int row, const CString& pageName,
                            const CString& rowName, int column)
{
    return ExpandReference(format, page, row, &pageName, &rowName, column, column >= 0);
}

ProjectBarSettings& TheProjectBarSettings()
{
    // Created on the first call and shared from then on; whoever changes it through the reference
    // changes the page texts built later.
    static ProjectBarSettings settings;
    return settings;
}

CString GetPageInfoText(const CPageInfo& page, int number)
{
    if (number == 1)
        return page.m_strPageName;
    // Numbers 2 to 6 map to array elements 0 to 4.
    if (number >= 2 && number <= 6)
        return page.m_strComment[number - 2];
    if (number == 7)
        return page.m_strSheetName;
    return CString();
}

CString MakeProjectPageItemText(int pageNumber, const CPageInfo& page, const ZbnHeaderED* header)
{
    CString prefix;
    if (!page.m_strDeviceCode.IsEmpty())
        prefix.Format(L"[%s] ", static_cast<const wchar_t*>(page.m_strDeviceCode));
    const CString first = GetPageInfoText(page, TheProjectBarSettings().pageString1);
    CString second;
    // Without a header the class is 0, which leads to the last branch and the second configured
    // text.
    const int plcClass = header ? CPcTable::GetType(header->plcType) : 0;
    const bool ladder = page.pageKind == 1;
    // For these classes the second setting is ignored, and a page of another kind gets nothing in
    // its place. The CPU index counts from 0, so index 0 shows ".P1".
    if (header && (plcClass == 3 || plcClass == 38)) {
        if (ladder)
            second.Format(L".P%d", page.m_nCpuIndex + 1);
    } else if (header && plcClass == 4) {
        // Unlike the branch above, an index outside 0 to 2 shows no CPU.
        if (ladder && page.m_nCpuIndex >= 0 && page.m_nCpuIndex <= 2)
            second.Format(L".P%d", page.m_nCpuIndex + 1);
    } else {
        second = GetPageInfoText(page, TheProjectBarSettings().pageString2);
    }
    CString text;
    // The blank before the second text is always written, so an empty second text leaves a
    // trailing blank.
    text.Format(L"%d%s%s%s %s", pageNumber, L".", static_cast<const wchar_t*>(prefix),
                static_cast<const wchar_t*>(first), static_cast<const wchar_t*>(second));
    return text;
}

int CoilRefKindToCode(int pageKind)
{
    static const int kIcons[] = {4, 7, 18, 5, 6, 19, 8, 9, 10, 11};
    // The table is indexed by page kind, so its order matters: kind 2 gives 18, and any kind
    // outside 0 to 9 gives 3.
    return pageKind >= 0 && pageKind <= 9 ? kIcons[pageKind] : 3;
}

CString GetPaperSizeName(int paperKind)
{
    CString name;
    // The names must keep consecutive string numbers, 24511 for kind 0 up to 24517 for kind 6.
    if (paperKind >= 0 && paperKind <= 6)
        name.LoadString(24511 + paperKind);
    return name;
}
