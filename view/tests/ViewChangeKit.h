#pragma once
// The drawing view with a record of the private messages and commands it
// receives, in documents of its own template beside the view harness; the
// answers of the messages other parts of the view give (symbol attribute
// dialog, circuit snapping) are the test's to choose.

#include "view/tests/ViewTestKit.h"

#include "view/ViewChangeMessages.h"

#include <string>
#include <vector>

class CRecordingView : public CLentraxView {
    DECLARE_DYNCREATE(CRecordingView)
public:
    struct Seen {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Seen> seen;
    std::vector<UINT> commands;
    // The texts of prompts given as text (32903 with lParam nonzero).
    std::vector<std::wstring> promptTexts;
    // The same for the second prompt line (32906).
    std::vector<std::wstring> infoTexts;
    // Answers of the symbol attribute dialog (32997), one per call; 1 when
    // they run out.
    std::vector<LRESULT> attributeAnswers;
    std::vector<LPARAM> attributeFlags;
    LRESULT circuitSnapAnswer = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0x8000 && message < 0xC000)
            seen.push_back({message, wParam, lParam});
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        if (message == 32903 && lParam != 0 && wParam != 0)
            promptTexts.emplace_back(reinterpret_cast<const wchar_t*>(wParam));
        if (message == 32906 && lParam != 0 && wParam != 0)
            infoTexts.emplace_back(reinterpret_cast<const wchar_t*>(wParam));
        if (message == VM_EDIT_SYMBOL_ATTRIBUTES) {
            attributeFlags.push_back(lParam);
            if (attributeAnswers.empty())
                return 1;
            const LRESULT answer = attributeAnswers.front();
            attributeAnswers.erase(attributeAnswers.begin());
            return answer;
        }
        if (message == VM_CIRCUIT_SNAP_ALLOWED)
            return circuitSnapAnswer;
        return CLentraxView::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.message == message ? 1 : 0;
        return n;
    }
    const Seen* Last(UINT message) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }
    bool GotCommand(UINT id) const
    {
        for (UINT c : commands)
            if (c == id)
                return true;
        return false;
    }
    // The string ids of the locked-data prompts (32903 with a string id).
    std::vector<UINT> PromptIds() const
    {
        std::vector<UINT> ids;
        for (const Seen& s : seen)
            if (s.message == 32903 && s.lParam == 0)
                ids.push_back(static_cast<UINT>(s.wParam));
        return ids;
    }
    void Forget()
    {
        seen.clear();
        commands.clear();
        promptTexts.clear();
    }
};

class ViewChangeHarness {
public:
    ViewChangeHarness()
    {
        m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CQuietChildFrame),
                                           RUNTIME_CLASS(CRecordingView));
        h.app.AddDocTemplate(m_template);
    }
    ~ViewChangeHarness()
    {
        CPDFuncManager::CreateDrawTool(0, 0);
        for (POSITION pos = m_template->GetFirstDocPosition(); pos != nullptr;) {
            auto* doc = static_cast<CLentraxDoc*>(m_template->GetNextDoc(pos));
            doc->SetModifiedFlag(FALSE);
            for (POSITION p = doc->m_LoadedPages.GetHeadPosition(); p != nullptr;)
                static_cast<CDataContainer*>(doc->m_LoadedPages.GetNext(p))->SetModified(FALSE);
        }
    }
    ViewChangeHarness(const ViewChangeHarness&) = delete;
    ViewChangeHarness& operator=(const ViewChangeHarness&) = delete;

    CLentraxDoc* NewDocument(int kind, std::vector<CDataContainer*> pages, int shown = 1)
    {
        auto* doc = static_cast<CLentraxDoc*>(m_template->CreateNewDocument());
        doc->m_nDocKind = kind;
        doc->SetTitle(L"Changes");
        for (CDataContainer* p : pages)
            doc->AddLoadedPage(p);
        doc->m_nFirstPage = shown;
        return doc;
    }
    CRecordingView* OpenView(CLentraxDoc* doc, int page = 0)
    {
        if (page != 0)
            doc->m_nFirstPage = page;
        CFrameWnd* child = m_template->CreateNewFrame(doc, nullptr);
        if (child == nullptr)
            return nullptr;
        m_template->InitialUpdateFrame(child, doc, TRUE);
        KvPumpPendingMessages();
        return dynamic_cast<CRecordingView*>(child->GetActiveView());
    }

    ViewHarness h;

private:
    CMultiDocTemplate* m_template = nullptr;
};

// An empty drawing page (no entities) with its layer sets saved.
inline CDataContainer* MakeEmptyPage(int number)
{
    auto* page = new CDataContainer;
    page->m_nPageNo = number;
    page->m_PageInfo.m_strScale = L"1/1";
    page->m_pList = new CEntityList(10);
    page->SaveLayerSets();
    return page;
}

inline void LockLayer(CDataContainer* page, int layer)
{
    page->m_PageInfo.m_dwLayerLock[layer / 32] |= 1u << (layer % 32);
}

inline int UndoCount(const CDataContainer* page)
{
    return static_cast<int>(page->m_UndoList.GetCount());
}
