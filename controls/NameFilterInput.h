#pragma once
// CNameFilterInput: the name-filter field of the symbol bar. Enter applies
// the filter; the text is selected whenever the field is entered, so the
// next typing replaces it.

#include "controls/EnterSelectEdit.h"

class CNameFilterInput : public CEnterSelectEdit {
public:
    static constexpr UINT kApplyCommand = 33399;
    static constexpr UINT kSelectAllCommand = 1632;

    CNameFilterInput() : CEnterSelectEdit(kApplyCommand, kSelectAllCommand) {}
};
