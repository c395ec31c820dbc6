// Dialog templates come from the one resource-script reader; this turns its
// record into the template the dialogs are built from.
#include <QString>

#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/rc/RcScript.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinImpl.h"

namespace {

// Starts from a fresh template, so a reused one keeps no controls or values from before. Texts in
// the record are UTF-8 and become wide strings here.
void FromRecord(const kvrc::Dialog& d, CDialogTemplate& out)
{
    out = CDialogTemplate();
    out.m_id = d.id;
    out.m_x = d.x;
    out.m_y = d.y;
    out.m_cx = d.cx;
    out.m_cy = d.cy;
    // Without a style in the script, the default of CDialogTemplate stands.
    if (d.hasStyle)
        out.m_style = d.style;
    out.m_exStyle = d.exStyle;
    out.m_caption = CString(Utf8ToWide(d.caption));
    out.m_className = CString(Utf8ToWide(d.className));
    out.m_fontFace = CString(Utf8ToWide(d.fontFace));
    out.m_fontSize = static_cast<WORD>(d.fontSize);
    out.m_fontWeight = static_cast<WORD>(d.fontWeight);
    out.m_fontItalic = d.fontItalic ? TRUE : FALSE;
    for (const auto& c : d.controls) {
        KvDialogItem item;
        item.className = CString(Utf8ToWide(c.className));
        item.text = CString(Utf8ToWide(c.text));
        item.id = c.id;
        item.style = c.style;
        item.exStyle = c.exStyle;
        item.x = c.x;
        item.y = c.y;
        item.cx = c.cx;
        item.cy = c.cy;
        out.m_items.push_back(std::move(item));
    }
}

// The script's records; false with the parser's message when it is not one.
bool ParseScript(std::string_view script, kvrc::Script& parsed, std::wstring* error)
{
    kvrc::Error fault;
    if (kvrc::Parse(script, "", parsed, &fault))
        return true;
    if (error != nullptr)
        *error = Utf8ToWide(fault.Text());
    return false;
}

}  // namespace

// Finds a dialog by number; one that goes by a name is passed over even if its id field matches.
// On failure out is left as it was and error, if given, receives the reason.
bool CDialogTemplate::Parse(std::string_view script, UINT id, CDialogTemplate& out, std::wstring* error)
{
    kvrc::Script parsed;
    if (!ParseScript(script, parsed, error))
        return false;
    for (const auto& d : parsed.dialogs) {
        if (d.id == id && d.name.empty()) {
            FromRecord(d, out);
            return true;
        }
    }
    if (error != nullptr)
        *error = L"dialog " + std::to_wstring(id) + L" not found";
    return false;
}

// Gives the ids in script order, leaving out dialogs that go by a name.
std::vector<UINT> CDialogTemplate::ListIds(std::string_view script)
{
    kvrc::Script parsed;
    kvrc::Parse(script, "", parsed);
    std::vector<UINT> ids;
    for (const auto& d : parsed.dialogs)
        if (d.name.empty())
            ids.push_back(d.id);
    return ids;
}

bool CDialogTemplate::ParseAll(std::string_view script, std::vector<CDialogTemplate>& out, std::wstring* error)
{
    // Cleared before parsing, so a script that fails leaves an empty list and not the previous
    // one.
    out.clear();
    kvrc::Script parsed;
    if (!ParseScript(script, parsed, error))
        return false;
    for (const auto& d : parsed.dialogs) {
        if (!d.name.empty())
            continue;
        out.emplace_back();
        FromRecord(d, out.back());
    }
    return true;
}

// Looks the dialog up for the current resource language. The present contents are replaced only
// when a record was found.
BOOL CDialogTemplate::Load(UINT id, HINSTANCE module)
{
    kvrc::Dialog d;
    const LANGID language = KvResourceLanguage();
    if (!KvFindDialogResource(module, id, d, language))
        return FALSE;
    FromRecord(d, *this);
    return TRUE;
}

// Changes face and size only; weight and slant keep their values.
BOOL CDialogTemplate::SetFont(LPCTSTR face, WORD size)
{
    if (face == nullptr)
        return FALSE;
    m_fontFace = face;
    m_fontSize = size;
    m_style |= DS_SETFONT;
    return TRUE;
}

BOOL CDialogTemplate::GetFont(CString& face, WORD& size) const
{
    // Without a face the caller's variables stay untouched.
    if (m_fontFace.IsEmpty())
        return FALSE;
    face = m_fontFace;
    size = m_fontSize;
    return TRUE;
}

// Gives the pixel size that dialog units are scaled by: a quarter of the width is one horizontal
// unit, an eighth of the height one vertical unit.
CSize CDialogTemplate::GetBaseUnits() const
{
    kvwin::EnsureApp();
    // Measured on the font the dialog draws with (the installed face the
    // template's face maps to), the way the dialog manager measures: the
    // height is the cell height, the width the average of the Latin letters
    // rounded half up.
    HFONT handle = kvwin::TemplateFont(m_fontFace.IsEmpty() ? std::wstring(L"MS Shell Dlg") : m_fontFace.str(),
                                       m_fontSize, m_fontWeight, m_fontItalic != FALSE);
    LOGFONTW lf{};
    // Fixed units are used when the font cannot be had, so a layout is still possible.
    if (handle == nullptr || GetObject(handle, sizeof lf, &lf) != sizeof lf)
        return CSize(8, 16);
    const kvgdi::RealFont rf = kvgdi::Realize(lf);
    const int width = kvgdi::TextAdvances(rf, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), nullptr);
    // The string has 52 letters, so dividing by 26 gives twice the average, and adding 1 before
    // halving rounds it. A total of 364 gives 14, then 15 / 2 = 7.
    return CSize((width / 26 + 1) / 2, rf.ascent + rf.descent);
}

// Width and height are scaled on their own and added to the corner, so controls of equal size stay
// equal wherever they stand. With a base width of 7, x = 5 and cx = 50 give 9 and 88, so the right
// edge is 97; scaling the edge at 55 directly would give 96.
CRect CDialogTemplate::DialogUnitsToPixels(int x, int y, int cx, int cy) const
{
    const CSize base = GetBaseUnits();
    const int l = MulDiv(x, base.cx, 4), t = MulDiv(y, base.cy, 8);
    return CRect(l, t, l + MulDiv(cx, base.cx, 4), t + MulDiv(cy, base.cy, 8));
}
