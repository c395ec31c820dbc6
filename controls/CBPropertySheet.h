#pragma once
// CCBPropertySheet: the base of the program's property sheets. With the
// Japanese interface the sheet frame and every page are shown in one
// interface font, whatever font their templates name; with the English
// interface the templates keep their own fonts. The decision is made again
// each time a sheet is shown.

#include "platform/win/PropertySheet.h"

class CCBPropertySheet : public CPropertySheet {
    DECLARE_DYNAMIC(CCBPropertySheet)
public:
    // The main frame answers this nonzero when the Japanese resources are loaded.
    static constexpr UINT kQueryJapaneseFont = 0x8408;

    CCBPropertySheet();
    explicit CCBPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CCBPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CCBPropertySheet() override;

    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    INT_PTR DoModal() override;
    void BuildPropPageArray() override;

    void SetPageFont(LPCTSTR lpszFace, WORD wSize);
    static int PropSheetProc(HWND hWnd, UINT message, LPARAM lParam);

private:
    void ChooseFont();
};
