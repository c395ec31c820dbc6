#pragma once
// CLayerNameEdit: the in-place editor of a layer's name in the layer list;
// losing the focus hands the name to the list (command 32936).

#include "platform/win/Edit.h"

class CLayerNameEdit : public CEdit {
public:
    static constexpr UINT kClosedCommand = 32936;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
