#pragma once
// CCustomEdit: an edit that can show another face name and character set
// while keeping the rest of its dialog font.

#include "platform/gdi/Font.h"
#include "platform/win/Edit.h"

class CCustomEdit : public CEdit {
public:
    CCustomEdit() = default;
    ~CCustomEdit() override = default;

    // Nothing when the control has no font of its own (the system font).
    void SetEditFont(const wchar_t* face, BYTE charset);

protected:
    void PreSubclassWindow() override { CEdit::PreSubclassWindow(); }

private:
    CFont m_Font;
};
