#pragma once
// The program's answers that formats/ gives: the view's title-keyword source
// (what a view paints) and the document's keyword service (what a page of a
// document prints), both through KvExpandTitleKeyword; a format embedded in
// a page of an expanded drawing.

#include "view/ViewServiceMessages.h"

class CFormatsViewServiceHost : public CViewServiceHost {
public:
    BOOL ExpandTitleKeyword(CLentraxDoc& doc, int page, const CString& keyword, CString& out) override;
    // The named format (through the program's format path) replaces the
    // page's own, for drawings that carry their formats; nothing otherwise.
    void EmbedFormatInPage(CLentraxDoc& doc, int page, const CString& format) override;
};

void KvInstallFormatsHooks();
void KvRemoveFormatsHooks();
// The service host installed by KvInstallFormatsHooks (null before).
CViewServiceHost* KvFormatsViewServiceHost();
