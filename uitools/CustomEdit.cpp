#include "uitools/CustomEdit.h"

#include "uitools/FaceName.h"

void CCustomEdit::SetEditFont(const wchar_t* face, BYTE charset)
{
    if (m_hWnd == nullptr)
        return;
    auto current = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (current == nullptr)
        return;
    CFont* font = CFont::FromHandle(current);
    LOGFONTW lf{};
    if (font == nullptr || font->GetLogFont(&lf) == 0)
        return;
    SetLogFontFace(lf, face);
    lf.lfCharSet = charset;
    // The font being replaced may be our own; it goes only after the new one is set.
    CFont made;
    if (!made.CreateFontIndirect(&lf))
        return;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(made)), TRUE);
    m_Font.DeleteObject();
    m_Font.Attach(made.Detach());
}
