// The string a text shows, by the renderer's state: attribute texts of the
// symbol being drawn, format texts (title-block keywords), plain texts.

#include "render/TextResolution.h"

#include "render/PrintVariants.h"
#include "render/ContactComments.h"
#include "render/ContactCommentWrap.h"

#include "common/MarkText.h"
#include "common/MeasureEditing.h"
#include "common/NumberText.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/PcTable.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <cmath>

namespace {

// The PLC kind whose indexed field comments are laid out unbroken.
constexpr int kSteppedPlcKind = 24;

CTextResolveSource g_defaultTextSource;
CTextResolveSource* g_textSource = nullptr;

bool TextHasCode(const CStringEx& text, const wchar_t* code)
{
    return text.Find(code) >= 0;
}

} // namespace

CTextResolveSource& KvTextResolveSource()
{
    return g_textSource ? *g_textSource : g_defaultTextSource;
}

// Keeps the bare pointer and takes no ownership: the source must outlive its installation, or null
// must be installed before it goes.
void KvSetTextResolveSource(CTextResolveSource* source)
{
    g_textSource = source;
}

double KvCircumFirstAngle(int n, double step)
{
    const double pi = 3.14159265358979;
    if (n <= 1)
        return pi / 2;
    if (n == 2)
        return pi;
    // Cuts the half turn to whole steps and adds a quarter turn. For n = 3 the step is 120
    // degrees, 1.5 steps cut to 1, and the result is 120 + 90 = 210 degrees.
    if (n % 2 == 1)
        return static_cast<int>(pi / step) * step + pi / 2;
    // The shared truncated three-quarter turn: 4 characters start at 5 pi / 4.
    if (n % 4 != 0)
        return static_cast<int>(4.71238898 / step) * step;
    // For n = 4 the half step is pi / 4. The constant lies just below 3 pi / 2, so the quotient is
    // a little under 6 and cuts to 5. More digits in the constant could give 6 and turn the text
    // by half a step.
    return static_cast<int>(4.71238898 / (step / 2)) * step / 2;
}

// Seven lines with maxLines 5 and perColumn 2 give 2, 2, 1. The result holds at least one entry:
// no lines at all give a single column of 0.
std::vector<int> KvSplitTextColumns(int lines, int maxLines, int perColumn)
{
    std::vector<int> out;
    if (maxLines > 0 && maxLines < lines)
        lines = maxLines;
    if (perColumn <= 0) {
        out.push_back(lines);
        return out;
    }
    for (int left = lines; left > 0; left -= perColumn)
        out.push_back(left < perColumn ? left : perColumn);
    if (out.empty())
        out.push_back(0);
    return out;
}

void CEntityRenderer::StripLeadingMarker(CString& text)
{
    // In place: the see test runs it on a buffer it keeps between texts.
    if (!text.IsEmpty() && text[0] == 1)
        text.Delete(0, 1);
}

// Returns 0 when the text is to be hidden and 1 when out.text is to be shown. The string starts as
// the text's own, so a path that resolves nothing shows it unchanged. A current symbol takes
// precedence over the format state. Fields of out are set where something is found but not all are
// cleared first, so pass a fresh one.
int CEntityRenderer::ResolveText(CText* text, KvTextResolution& out, CDC* dc)
{
    CTextResolveSource& src = KvTextResolveSource();
    const CProgramSettings& s = TheProgramSettings();
    const CStringEx& own = text->m_Text;
    out.text = own;

    if (m_pSymbol) {
        if (m_pPrintVariants && KvCoilCommentHidden(m_pPrintVariants->coilCommentMode, CString(own)))
            return 0;
        CString value;
        int number = -1;
        wchar_t substitute[10] = {};
        CSymAttText* rec = m_pSymbol->GetAttText(own, value, &number, substitute);
        out.attributeNumber = number;
        if (rec && substitute[0])
            rec->m_Code = own;
        if (rec) {
            if (text->m_nAreaKind == 1) {
                CStringEx v(value);
                v.RemoveLfCode();
                value = v;
            }
            // Font slots of comment attributes.
            struct Slot {
                const wchar_t* code;
                int slot;
            };
            static const Slot kSlots[] = {{L"*GC", 2}, {L"*GS", 3}, {L"*GE", 4}, {L"*MC", 5}, {L"*IC", 2}};
            for (const Slot& sl : kSlots) {
                if (own != sl.code)
                    continue;
                // The second test leaves out *IC, which gets no font slot in an older drawing,
                // while *GC gets 2. In a current drawing with the comment font on, both get 2 as
                // second slot.
                if (src.IsOldVersion() && sl.code[1] != L'I')
                    out.fontSlot = sl.slot;
                else if (!src.IsOldVersion() && src.IsCommentFontOn())
                    out.secondFontSlot = sl.slot;
            }
            // The mark is stored before the visibility test, so the caller receives it even when
            // the attribute is hidden.
            if (rec->m_bEdit) {
                out.editMark = rec->m_nHighlight;
                if (!rec->m_bVisible)
                    return 0;
            }
            rec->m_FontName = text->m_FontName;
            rec->m_nCharSet = text->m_nCharSet;
            // Runs before the device-name prefix is added, so beforePrefix holds the adjusted
            // value. With value X1 and prefix A-, beforePrefix is X1 and the text shown is A-X1.
            src.AdjustAttributeValue(*this, *m_pSymbol, CString(own), value);
            if (s.disp.addDebnamePrint && !value.IsEmpty() &&
                (own == L"*AP" || own == L"*AS" || own == L"*BP" || own == L"*BS" || own == L"*CN" ||
                 own == L"*CS" || own == L"*DN" || own == L"*DS" || own == L"*DT" || own == L"*LS")) {
                // A page printed for a view (the batch printer's) has no
                // view of its own here, yet shows the prefix as the view does.
                const CString prefix = m_pView || m_bPrinting ? src.GetDeviceNamePrefix(*this) : CString();
                if (!prefix.IsEmpty()) {
                    out.bDeviceNamePrefix = 1;
                    out.beforePrefix = value;
                    value = prefix + value;
                }
            }
            if (own == L"*ds" || own == L"*es") {
                const int comma = value.Find(L',');
                // Removes the first comma and no other: 1,2,3 becomes 12,3.
                if (comma >= 0)
                    value.Delete(comma, 1);
            }
            out.text = value;
            out.bExpanded = 1;
            return 1;
        }
        return ResolveCodeText(text, out);
    }

    if (m_bFormat) {
        CString value;
        // The sign code is asked first, and a hit there skips the keyword lookup. The dc is passed
        // on because a sign may be drawn during this call.
        if (src.ExpandSignCode(*this, dc, *text, value) || src.ExpandKeyword(CString(own), value)) {
            CStringEx v(value);
            v.ConvertLfCode(1);
            out.text = v;
            out.fontSlot = 1;
            out.bExpanded = 1;
            return 1;
        }
        // Keywords marked as not printed stay hidden when unknown.
        const CString raw(own);
        if (raw.Left(1) == L"!" || raw.Left(2) == L"*=")
            return 0;
    }
    return 1;
}

// Code rules for a symbol text without an attribute record; m_pSymbol must be set. The first
// matching rule wins, so the order of the tests counts. It returns 1 in every case: a code with
// nothing to show yields an empty string instead of hiding the text, and bExpanded stays unset.
int CEntityRenderer::ResolveCodeText(CText* text, KvTextResolution& out)
{
    CTextResolveSource& src = KvTextResolveSource();
    const CProgramSettings& s = TheProgramSettings();
    const CStringEx& own = text->m_Text;
    CString front, back;

    if (own.ContainCutFrontBack(L"*TA", front, back) || own.ContainCutFrontBack(L"*TB", front, back)) {
        const bool isA = TextHasCode(own, L"*TA");
        int& counter = isA ? m_nTextWork1 : m_nTextWork2;
        // Each code has its own counter in the renderer, so successive *TA texts ask for
        // successive terminals without disturbing *TB. An empty answer leaves the counter where it
        // is, and the next text asks for the same one again.
        const CString terminal = src.GetTerminalText(*this, *m_pSymbol, isA ? L"*TA" : L"*TB", counter);
        if (!terminal.IsEmpty())
            ++counter;
        out.text = front + terminal + back;
        return 1;
    }
    if (own == L"*PG") {
        out.text = m_bPattern ? CString() : FormatZeroPadded(m_nPageNumber, src.GetPageNumberWidth());
        return 1;
    }
    if (own == L"*DE") {
        out.text = src.GetDeviceReference(*m_pSymbol, m_bPattern ? 1 : m_nPageNumber);
        return 1;
    }
    if (own == L"*IE") {
        CString code, key, value;
        // Cleared first because out.text still holds the raw code, which would otherwise show when
        // the symbol has no key.
        out.text = CString();
        if (src.GetIoReferenceKey(*m_pSymbol, code, key, value) && !key.IsEmpty()) {
            out.bReference = 1;
            const int half = GetPageHalfOfPoint(m_pPageInfo, m_pSymbol->GetFirstPoint().x);
            const int page = m_bPattern ? 1 : m_nPageNumber;
            int method = src.GetReferenceMethod();
            // A method byte of no known value means the paired texts.
            if (method < 0 || method > 3)
                method = 2;
            if (code == L"*ID" || code == L"*IS")
                out.text = src.GetReferenceTextAt(method, code == L"*ID", key, value, half, page,
                                                  m_pSymbol->m_ptOrigin);
        }
        return 1;
    }
    const bool contact = own == L"*IC" && s.concom.disp;
    const bool coil = s.concom.coilbanti && (TextHasCode(own, L"*HC") || TextHasCode(own, L"*PA") ||
                                             TextHasCode(own, L"*PB") || TextHasCode(own, L"*OA") ||
                                             TextHasCode(own, L"*OB"));
    const bool plc = s.concom.plcaddress && TextHasCode(own, L"*gw");
    // A contact text must be exactly *IC, while coil and PLC codes may have other text round them.
    // If both of those match, the coil number is shown.
    if (contact || coil || plc) {
        CString comment, coilNumber, address;
        if (CContactTextSource* contacts = KvContactSourceFor(m_pDocument))
            comment = CContactComments::ExpandAddressText(*this, *contacts, *m_pSymbol, &coilNumber, &address);
        else
            src.GetContactComment(*m_pSymbol, comment, coilNumber, address);
        if (contact) {
            if (!comment.IsEmpty()) {
                if (src.IsCommentFontOn())
                    out.secondFontSlot = s.concom.subcomment ? 3 : 2;
                out.bContactComment = 1;
                out.emptyLineFactor = CStringEx(comment).ExistZenkaku() ? 1.0 : 0.6;
                out.lineFactor = 1;
                if (text->m_nAreaKind != 1)
                    comment = WrapContactComment(comment, FALSE);
            }
            out.text = comment;
            return 1;
        }
        static const wchar_t* const kCoilCodes[] = {L"*HC", L"*PA", L"*PB", L"*OA", L"*OB"};
        const wchar_t* code = L"*gw";
        // Takes the first listed code the text contains, so with both *HC and *PA the text is cut
        // at *HC and the *PA stays in front or back.
        if (coil)
            for (const wchar_t* c : kCoilCodes)
                if (TextHasCode(own, c)) {
                    code = c;
                    break;
                }
        own.ContainCutFrontBack(code, front, back);
        out.text = front + (coil ? coilNumber : address) + back;
        return 1;
    }
    if (own.GetLength() == 3 && own[0] == L'*' && own[1] == L'I' && own[2] >= L'1' && own[2] <= L'8') {
        if (!s.concom.disp) {
            out.text = CString();
            return 1;
        }
        CContactTextSource* contacts = KvContactSourceFor(m_pDocument);
        // The digit counts from 1 and the field index from 0: *I1 asks for field 0, *I8 for field
        // 7.
        const CString field = contacts ? CContactComments::LookupFsAttributeComment(*contacts, *m_pSymbol, own[2] - L'1')
                                       : src.GetFieldComment(*m_pSymbol, own[2] - L'1');
        // The stepped PLC kind keeps its field comments unbroken and at the
        // top row.
        ContactCommentLayout layout = CurrentContactCommentLayout();
        const BOOL stepped =
            m_pDocument != nullptr && CPcTable::GetType(m_pDocument->m_ZbnHeader.plcType) == kSteppedPlcKind;
        // Changes the local copy of the layout, so other texts keep the current setting.
        if (stepped)
            layout.stepLowered = 0;
        out.text = WrapContactComment(field, stepped, layout);
        if (src.IsCommentFontOn())
            out.secondFontSlot = s.concom.subcomment ? 3 : 2;
        out.lineFactor = 1;
        return 1;
    }
    // *IC gets this far when the contact comment display is off, and shows as empty, not as its
    // raw code.
    if (IsSpecialMarkText(CString(own)) || own == L"*IC") {
        out.text = CString();
        return 1;
    }
    // Works on a copy, since the entity must keep its codes. The loop repeats until CutOff finds
    // no further *NT, so several in one text all go.
    CStringEx cut(own);
    while (cut.CutOff(L"*NT")) {
    }
    out.text = cut;
    return 1;
}
