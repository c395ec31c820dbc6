#pragma once
// CReplaceDialog ("Replace", template 224): the window of the drawing's
// String replacement command (33010). It has no members and exchanges no
// data; its buttons and options act on nothing, so the frame keeps the
// command disabled.

#include "platform/win/Dialog.h"

#define IDD_REPLACE 224

class CReplaceDialog : public CDialog {
public:
    static constexpr int IDC_SEARCH = 1028;
    static constexpr int IDC_REPLACEMENT = 1029;
    static constexpr int IDC_SELECTED = 1030;
    static constexpr int IDC_PAGE = 1031;
    static constexpr int IDC_ALL_PAGES = 1032;
    static constexpr int IDC_CASE = 1033;
    static constexpr int IDC_FIND_NEXT = 1034;
    static constexpr int IDC_REPLACE = 1035;
    static constexpr int IDC_REPLACE_ALL = 1036;

    explicit CReplaceDialog(CWnd* parent = nullptr) : CDialog(IDD_REPLACE, parent) {}
};

// Command 33010: shows the dialog modally; nothing changes.
void KvOnStringReplacement();
