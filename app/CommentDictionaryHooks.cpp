#include "app/CommentDictionaryHooks.h"

#include "app/AppFrameLink.h"
#include "app/CustomStatusBar.h"
#include "app/FrameTimerHousekeeping.h"
#include "app/ProjectEntryRefresh.h"
#include "circuit/CommentDictionary.h"
#include "circuit/EditDictionaryDlg.h"
#include "controls/GridCtrl.h"
#include "symbols/SymAttEditDialog.h"
#include "platform/afx/WinApp.h"

#include <typeinfo>
#include <vector>

namespace {

// The default link's answers, with the dictionary's load and save, the
// frame timer's tidying and the project entries of rewritten drawings.
class CCommentDictionaryFrameLink : public CAppFrameLink {
public:
    void LoadCommentDictionary() override { ::LoadCommentDictionary(AfxGetMainWnd()); }
    void SaveCommentDictionary() override { ::SaveCommentDictionary(); }
    // The editor works on the program's list; it has no parent window.
    INT_PTR EditCommentDictionary(CWnd*) override
    {
        CEditDictionary dialog(g_LangDicList);
        return dialog.DoModal();
    }
    void TimerHousekeeping(CWnd* frame) override { KvFrameTimerHousekeeping(frame); }
    BOOL RefreshProjectEntry(const CString& path, BOOL rereadPages) override
    {
        return KvRefreshProjectEntry(path, rereadPages);
    }
};

CCommentDictionaryFrameLink& TheLink()
{
    static CCommentDictionaryFrameLink link;
    return link;
}

BOOL ReadDictionaryTexts(std::vector<KvDictionaryText>& texts)
{
    if (!g_LangDicLoaded)
        return FALSE;
    // The frame asks on command 33120, after every load: the main-text index
    // follows the list here.
    RebuildCommentMainIndex();
    for (POSITION pos = g_LangDicList.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CLangDic*>(g_LangDicList.GetNext(pos));
        texts.push_back({entry->m_strMain, entry->m_strSub, entry});
    }
    return TRUE;
}

// Combo items may still carry an entry of a list that was reloaded since.
BOOL ReadEntrySubText(DWORD_PTR itemData, CString& subText)
{
    const auto* entry = reinterpret_cast<const CLangDic*>(itemData);
    if (!IsCommentDictionaryEntry(entry))
        return FALSE;
    subText = entry->m_strSub;
    return TRUE;
}

}  // namespace

void KvInstallCommentDictionaryHooks()
{
    // A link installed before the program started (tests record with one)
    // stays in force.
    const CAppFrameLink& current = KvAppFrameLink();
    if (typeid(current) == typeid(CAppFrameLink))
        KvSetAppFrameLink(&TheLink());
    CCustomStatusBar::SetDictionarySource(ReadDictionaryTexts);
    CGridCtrl::SetSubTextReader(ReadEntrySubText);
    CSymAttEditDialog::SetSubCommentLookup(LookupSubComment);
}

void KvRemoveCommentDictionaryHooks()
{
    if (&KvAppFrameLink() == &TheLink())
        KvSetAppFrameLink(nullptr);
    CCustomStatusBar::SetDictionarySource({});
    CGridCtrl::SetSubTextReader({});
    CSymAttEditDialog::SetSubCommentLookup(nullptr);
}
