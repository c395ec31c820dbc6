/*
 * Fills a combo with font face names, keeps a CFontObj for each in m_mapFonts and draws a picture
 * beside the TrueType ones. Faces reach the map from the system enumeration or from the combo
 * registered as g_pFrameCombo; Initialize then lists the map in collating order. A copying combo
 * therefore gets faces only if the frame combo was registered and filled before it. While the
 * field is in use, the focus, close-up and kill-focus notices together undo typed text that names
 * no listed face.
 */
#include "controls/FontComboBox.h"

#include "controls/ControlServices.h"
#include "controls/ValueComboItems.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CFontComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CFontComboBox, CComboBox)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnSetFocusReflect)
ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillFocusReflect)
ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUpReflect)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, OnSelChangeReflect)
END_MESSAGE_MAP()

namespace {
CFontComboBox* g_pFrameCombo = nullptr;

int EnumFaceProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD fontType, LPARAM param)
{
    reinterpret_cast<CFontComboBox*>(param)->AddEnumeratedFont(*lf, fontType);
    return 1;
}
}  // namespace

void CFontComboBox::SetFrameFontCombo(CFontComboBox* pCombo) { g_pFrameCombo = pCombo; }
CFontComboBox* CFontComboBox::GetFrameFontCombo() { return g_pFrameCombo; }

CFontComboBox::CFontComboBox() { m_images.Create(kBitmap, 15, 1, RGB(255, 0, 255)); }

CFontComboBox::~CFontComboBox()
{
    // A destroyed combo must not stay registered, or the next Initialize(FALSE) of another combo
    // would read its freed map.
    if (g_pFrameCombo == this)
        g_pFrameCombo = nullptr;
    DeleteFonts();
}

void CFontComboBox::DeleteFonts()
{
    POSITION pos = m_mapFonts.GetStartPosition();
    while (pos != nullptr) {
        CString face;
        CFontObj* obj = nullptr;
        m_mapFonts.GetNextAssoc(pos, face, obj);
        delete obj;
    }
    // The map owns its CFontObj objects. Emptying it after the deletes lets OnDestroy and the
    // destructor both come here: the second call finds nothing to delete.
    m_mapFonts.RemoveAll();
}

void CFontComboBox::InitializeWithKeptFace(LPCTSTR section)
{
    {
        CWaitCursor wait;
        Initialize(FALSE);
    }
    // The first face is chosen beforehand because SelectString leaves the selection alone when no
    // item matches the kept face.
    SetCurSel(0);
    CWinApp* app = AfxGetApp();
    const CString face = app != nullptr ? app->GetProfileString(section, L"FONT", L"") : CString();
    if (!face.IsEmpty())
        SelectString(-1, face);
}

void CFontComboBox::Initialize(BOOL bEnumerate)
{
    kvcombo::ApplyItemFont(*this, m_font);
    if (bEnumerate) {
        EnumerateFonts();
    } else if (g_pFrameCombo != nullptr && g_pFrameCombo != this) {
        POSITION pos = g_pFrameCombo->m_mapFonts.GetStartPosition();
        while (pos != nullptr) {
            CString face;
            CFontObj* obj = nullptr;
            g_pFrameCombo->m_mapFonts.GetNextAssoc(pos, face, obj);
            // The values are copied into a new CFontObj, not the pointer, since each combo deletes
            // the objects of its own map.
            AddFont(face, obj->m_nCharSet, obj->m_dwFlags);
        }
    }
    // Each face goes before the first listed text that collates after it.
    // The texts are mirrored here: asking the list for each item on every
    // insertion made filling a combo quadratic in window messages.
    std::vector<CString> listed(static_cast<size_t>(std::max(GetCount(), 0)));
    for (size_t i = 0; i < listed.size(); ++i)
        GetLBText(static_cast<int>(i), listed[i]);
    POSITION pos = m_mapFonts.GetStartPosition();
    while (pos != nullptr) {
        CString face;
        CFontObj* obj = nullptr;
        m_mapFonts.GetNextAssoc(pos, face, obj);
        // With Arial and Courier listed, Batang passes Arial, stops at Courier and goes in at
        // index 1; a face that collates after both is appended.
        size_t at = 0;
        while (at < listed.size() && listed[at].Collate(face) <= 0)
            ++at;
        const int index = at < listed.size() ? InsertString(static_cast<int>(at), face) : AddString(face);
        if (index >= 0) {
            SetItemData(index, obj->m_nCharSet);
            // The mirror follows the index the list returned, not the one asked for, because a
            // sorted list places an added string itself.
            listed.insert(listed.begin() + static_cast<long>(std::min(static_cast<size_t>(index), listed.size())), face);
        }
    }
    SetItemHeight(-1, static_cast<UINT>(kvcombo::Scaled(14)));
}

void CFontComboBox::InitializeAndSelect(LPCTSTR face)
{
    Initialize(FALSE);
    SelectString(-1, face);
}

BOOL CFontComboBox::EnumerateFonts()
{
    HDC dc = ::GetDC(nullptr);
    LOGFONT lf{};
    // With this character set and no face name, a face is reported once for each character set it
    // supports, so AddFont sees the same name repeatedly.
    lf.lfCharSet = DEFAULT_CHARSET;
    const int result = EnumFontFamiliesEx(dc, &lf, EnumFaceProc, reinterpret_cast<LPARAM>(this), 0);
    ::ReleaseDC(nullptr, dc);
    return result != 0 ? TRUE : FALSE;
}

void CFontComboBox::AddEnumeratedFont(const LOGFONT& lf, DWORD fontType)
{
    if ((fontType & RASTER_FONTTYPE) != 0)
        return;
    const DWORD flags = (fontType & TRUETYPE_FONTTYPE) != 0 ? static_cast<DWORD>(CFontObj::kTrueType) : 0;
    const CString face(Utf16ToWide(std::u16string_view(lf.lfFaceName)).c_str());
    AddFont(face, lf.lfCharSet, flags);
}

void CFontComboBox::AddFont(LPCTSTR face, BYTE charSet, DWORD flags)
{
    CFontObj* existing = nullptr;
    // The first character set seen for a face stays.
    if (m_mapFonts.Lookup(face, existing))
        return;
    m_mapFonts.SetAt(face, new CFontObj(flags, charSet));
}

BYTE CFontComboBox::GetCharSet(LPCTSTR face) const
{
    CFontObj* obj = nullptr;
    return m_mapFonts.Lookup(face, obj) ? obj->m_nCharSet : 255;
}

void CFontComboBox::RestoreValidText()
{
    CString text;
    GetWindowText(text);
    const int sel = GetCurSel();
    CString selected;
    if (sel >= 0)
        GetLBText(sel, selected);
    // A selection counts only while the field still shows it.
    if (sel >= 0 && selected == text)
        return;
    // Text equal to a whole item apart from case stays as typed: with Arial listed, "arial" is
    // kept, while "Ari" gives way to m_strSaved, the text the field held when it gained the focus.
    if (FindStringExact(-1, text) >= 0)
        return;
    SetWindowText(m_strSaved);
}

void CFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(kvcombo::Scaled(14) * 1.2);
}

void CFontComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* pDC = kvcombo::ItemDevice(*dis);
    if (pDC == nullptr)
        return;
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    UINT style = ILD_TRANSPARENT;
    if (!kvcombo::FillPictureItem(pDC, *dis) && (dis->itemState & ODS_DISABLED) != 0) {
        pDC->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
        style |= ILD_MASK;
    }
    CString face;
    GetLBText(static_cast<int>(dis->itemID), face);
    CFontObj* obj = nullptr;
    if (m_mapFonts.Lookup(face, obj) && (obj->m_dwFlags & CFontObj::kTrueType) != 0)
        m_images.Draw(pDC, 1, CPoint(dis->rcItem.left, dis->rcItem.top), style);
    const KvComboTextPlace place = KvComboTextPlaceOf(*this);
    const bool raised = place.windows == KvWindowsClass::VistaOr7 && place.uiFont && place.onStyleBar;
    // The text starts 17 pixels in whether or not a picture was drawn, which clears the 15-pixel
    // picture and keeps the names aligned.
    pDC->TextOut(dis->rcItem.left + 17, dis->rcItem.top - (raised ? 2 : 0), face);
    pDC->RestoreDC(saved);
}

int CFontComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    // WM_CREATE reaches a combo created in code. One subclassed from a dialog is past that
    // message, so it takes its faces from an explicit Initialize call instead.
    Initialize(TRUE);
    return 0;
}

void CFontComboBox::OnDestroy()
{
    DeleteFonts();
    CComboBox::OnDestroy();
}

BOOL CFontComboBox::OnSetFocusReflect()
{
    GetWindowText(m_strSaved);
    // FALSE lets the parent receive the reflected notice as well.
    return FALSE;
}

BOOL CFontComboBox::OnKillFocusReflect()
{
    RestoreValidText();
    return FALSE;
}

BOOL CFontComboBox::OnCloseUpReflect()
{
    RestoreValidText();
    return FALSE;
}

BOOL CFontComboBox::OnSelChangeReflect()
{
    // Posted, not sent, so the command is handled after the combo has finished with the notice and
    // its field shows the new choice.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, kCommand, 0);
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, kCommand, 0);
    return FALSE;
}
