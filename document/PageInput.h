#pragma once
// CPageInput: the page-number box of the page bar. Enter asks the main
// window to show the typed page (FM_SHOWPAGE); the whole text is selected
// again afterwards and whenever the box gets the focus.

#include "platform/win/Edit.h"

class CPageInput : public CEdit {
public:
    static constexpr UINT kSelectAllCommand = 33108;
    static constexpr UINT kRequestPageCommand = 33109;

    CPageInput();
    ~CPageInput() override;

    // "n" for 1 <= n <= 9999, else an empty box.
    void SetPage(int page);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RequestPage();
};
