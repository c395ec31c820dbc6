#pragma once
// The program's answers that formats/ gives: the view's title-keyword source
// (what a view paints) and the document's keyword service (what a page of a
// document prints), both through KvExpandTitleKeyword.

#include "view/ViewServiceMessages.h"

class CFormatsViewServiceHost : public CViewServiceHost {
public:
    BOOL ExpandTitleKeyword(CLentraxDoc& doc, int page, const CString& keyword, CString& out) override;
};

void KvInstallFormatsHooks();
void KvRemoveFormatsHooks();
// The service host installed by KvInstallFormatsHooks (null before).
CViewServiceHost* KvFormatsViewServiceHost();
