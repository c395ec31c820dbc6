#pragma once
// CNameFilterInput: the name-filter field of the symbol bar. Enter applies
// the filter; the text is selected whenever the field is entered, so the
// next typing replaces it.

#include "platform/win/Edit.h"

class CNameFilterInput : public CEdit {
public:
    static constexpr UINT kApplyCommand = 33399;
    static constexpr UINT kSelectAllCommand = 1632;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
