/*
 * Makes a row of picture check boxes with separators and keeps them in step with the buttons held
 * by CSnapModes. Create must succeed first; until then Refresh, MoveTo, PlaceFromRight and
 * RelayEvent leave the windows alone. Refresh compares against the picture and tip last shown, so
 * unchanged ones are not set again. MoveTo changes the parent, while PlaceFromRight sets the
 * positions. Loaded bitmaps stay in a map until the object is destroyed.
 */
#include "batchprint/BatchSnapControls.h"

#include "controls/SnapBar.h"
#include "platform/gdi/Bitmap.h"
#include "platform/win/WinApi.h"

int CBatchSnapControls::s_nSnapBarShown = 1;

CBatchSnapControls::CBatchSnapControls() = default;

CBatchSnapControls::~CBatchSnapControls()
{
    for (auto& [id, picture] : m_pictures)
        delete picture;
}

// Modes take the indexes 0 to kSnapModeCount - 1 and the decide button the one after; Create,
// Refresh and the arrays rely on this same order.
int CBatchSnapControls::IndexOf(UINT id) const
{
    if (id == kDecideButton)
        return kSnapModeCount;
    for (int mode = 0; mode < kSnapModeCount; ++mode)
        if (CSnapModes::kSpecs[mode].button == id)
            return mode;
    return -1;
}

CButton* CBatchSnapControls::Button(UINT id)
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &m_buttons[i];
}

HBITMAP CBatchSnapControls::Picture(UINT id)
{
    auto found = m_pictures.find(id);
    if (found == m_pictures.end()) {
        auto* picture = new CBitmap;
        if (!picture->LoadBitmap(id)) {
            delete picture;
            return nullptr;
        }
        found = m_pictures.emplace(id, picture).first;
    }
    // The handle still belongs to the CBitmap in the map, so callers must not delete it.
    return static_cast<HBITMAP>(found->second->GetSafeHandle());
}

int CBatchSnapControls::Create(CWnd* frame, BOOL large)
{
    if (m_bCreated)
        return 1;
    CSnapModes& modes = CSnapModes::Get();
    modes.m_bLargePictures = large;
    modes.InitButtons();
    m_nSize = large ? 22 : 16;
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP;
    for (int i = 0; i < kButtonCount; ++i) {
        const UINT id = i < kSnapModeCount ? CSnapModes::kSpecs[i].button : kDecideButton;
        // Parked far from the corner until PlaceFromRight moves them.
        if (!m_buttons[i].Create(L"", style, CRect(3000, 3000, 3000 + m_nSize, 3000 + m_nSize), frame, id))
            return -1;
    }
    for (int k = 0; k < kSeparatorCount; ++k) {
        if (!m_separators[k].CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE,
                                      CRect(3000, 3000, 3002, 3000 + m_nSize), frame,
                                      CButtonsBar::IDC_SNAP_SEPARATOR1 + k))
            return -1;
    }
    if (!m_tips.Create(frame))
        return -1;
    for (int i = 0; i < kButtonCount; ++i)
        m_tips.AddTool(&m_buttons[i], L"");
    m_tips.Activate(TRUE);
    // Set before Refresh, which would otherwise return at once and leave the buttons without
    // pictures and tips.
    m_bCreated = TRUE;
    Refresh();
    return 1;
}

void CBatchSnapControls::Refresh()
{
    if (!m_bCreated)
        return;
    const CSnapModes& modes = CSnapModes::Get();
    for (int i = 0; i < kButtonCount; ++i) {
        const BOOL decide = i == kSnapModeCount;
        const UINT picture = decide ? kDecidePicture : modes.Button(i).picture;
        CString tip;
        if (decide)
            tip.LoadString(kDecideTip);
        else
            tip = modes.Button(i).tip;
        if (picture != m_shownPicture[i]) {
            m_shownPicture[i] = picture;
            m_buttons[i].SetBitmap(Picture(picture));
        }
        if (tip != m_shownTip[i]) {
            m_shownTip[i] = tip;
            m_tips.UpdateTipText(tip, &m_buttons[i]);
        }
        // The box toggles itself on a click, so the button is asked for its real check instead of
        // a stored one. The decide button is put back to unchecked.
        const int check = decide ? 0 : modes.Button(i).state;
        if (m_buttons[i].GetCheck() != check)
            m_buttons[i].SetCheck(check);
    }
}

void CBatchSnapControls::MoveTo(CWnd* parent)
{
    if (!m_bCreated || parent == nullptr || parent->GetSafeHwnd() == nullptr)
        return;
    // A tip belongs to its button under its parent: it moves with it.
    for (int i = 0; i < kButtonCount; ++i) {
        m_tips.DelTool(&m_buttons[i]);
        m_buttons[i].SetParent(parent);
        m_tips.AddTool(&m_buttons[i], m_shownTip[i]);
    }
    for (CWnd& separator : m_separators)
        separator.SetParent(parent);
}

int CBatchSnapControls::PlaceFromRight(int right, int barHeight)
{
    if (!m_bCreated)
        return right;
    const int y = (barHeight - m_nSize) / 2;
    const auto place = [y](CWnd& c, int x) {
        c.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The snap bar's row, from its right end: each separator has two pixels
    // before it and two after.
    int x = right;
    int separator = kSeparatorCount - 1;
    // Walks the row order backwards; an id of 0 stands for a separator. With right 500 and
    // 16-pixel buttons, the last button stands at 484, a separator before it at 480, and the next
    // button at 462.
    for (int i = CButtonsBar::kRowCount - 1; i >= 0; --i) {
        const UINT id = CButtonsBar::kRowOrder[i];
        if (id == 0) {
            x -= 4;
            place(m_separators[separator--], x);
            x -= 2;
        } else if (CButton* button = Button(id)) {
            x -= m_nSize;
            place(*button, x);
        }
    }
    return x;
}

void CBatchSnapControls::RelayEvent(MSG* msg)
{
    if (m_bCreated && m_tips.GetSafeHwnd() != nullptr)
        m_tips.RelayEvent(msg);
}

CString CBatchSnapControls::TipOf(UINT id) const
{
    const int i = IndexOf(id);
    if (i < 0 || !m_bCreated)
        return CString();
    CString text;
    // Reads the text from the tip control itself, not from m_shownTip.
    m_tips.GetText(text, const_cast<CButton*>(&m_buttons[i]));
    return text;
}
