#pragma once
// CEnterSelectEdit: what the symbol bar's name filter and number box share:
// Enter sends the field's command to its parent, and the text is selected
// whenever the field is entered (or Enter was pressed), so the next typing
// replaces it.

#include "platform/win/Edit.h"

class CEnterSelectEdit : public CEdit {
public:
    CEnterSelectEdit(UINT enterCommand, UINT selectAllCommand)
        : m_nEnterCommand(enterCommand), m_nSelectAllCommand(selectAllCommand)
    {
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Whether a typed character goes into the field (Enter never does).
    virtual bool AcceptsChar(WPARAM) const { return true; }

private:
    UINT m_nEnterCommand;
    UINT m_nSelectAllCommand;
};
