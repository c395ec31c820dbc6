#pragma once
// KVPTR's window for the view tests: an MDI frame with the drawing
// document template and the program's drawing commands bound, in the
// interface language asked for, torn down with every page left unmodified.

#include "batchprint/BatchDrawingCommands.h"
#include "commands/PDFuncManager.h"
#include "document/LentraxDoc.h"
#include "platform/afx/MDIChildWnd.h"
#include "platform/afx/MDIFrameWnd.h"
#include "platform/afx/MultiDocTemplate.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/WinApi.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <string>

class KvptrFrameFixture {
protected:
    KvScratchFolder folder;
    CWinApp app;
    CMDIFrameWnd* frame = nullptr;
    CMultiDocTemplate* docs = nullptr;

    explicit KvptrFrameFixture(const wchar_t* appName) : app(appName) {}

    // Template 0 gives the drawing's window no menu of its own; language 0
    // keeps the one the run has.
    void StartFrame(UINT templateId, LANGID language, bool show)
    {
        languageBefore = KvResourceLanguage();
        KvSetApplicationModule(L"KVPTR");
        if (language != 0)
            KvSetResourceLanguage(language);
        AfxSetResourceHandle(AfxGetInstanceHandle());
        docs = new CMultiDocTemplate(templateId, RUNTIME_CLASS(CLentraxDoc), RUNTIME_CLASS(CMDIChildWnd),
                                     RUNTIME_CLASS(CLentraxView));
        app.AddDocTemplate(docs);
        frame = new CMDIFrameWnd;
        frame->Create(nullptr, L"KVPTR");
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 1000, 800);
        if (show)
            frame->ShowWindow(SW_SHOW);
        KvPumpPendingMessages();
        KvInstallBatchDrawingCommands();
    }
    void StopFrame()
    {
        CPDFuncManager::Reset();
        CPDFuncManager::SetCommandSelection(FALSE);
        for (POSITION pos = docs->GetFirstDocPosition(); pos != nullptr;)
            docs->GetNextDoc(pos)->SetModifiedFlag(FALSE);
        app.CloseAllDocuments(TRUE);
        if (::IsWindow(frame->GetSafeHwnd()))
            frame->DestroyWindow();
        app.m_pMainWnd = nullptr;
        KvPumpPendingMessages();
        KvSetResourceLanguage(languageBefore);
        KvSetApplicationModule(nullptr);
    }
    // The view of the drawing opened in the frame, or null.
    CLentraxView* Open(const CString& path)
    {
        CDocument* doc = docs->OpenDocumentFile(path);
        KvPumpPendingMessages();
        if (doc == nullptr)
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<CLentraxView*>(doc->GetNextView(pos)) : nullptr;
    }

private:
    LANGID languageBefore = 0;
};

// The language of a run as its test name shows it.
inline std::string KvptrLanguageName(const ::testing::TestParamInfo<LANGID>& info)
{
    return info.param == 1033 ? "English" : "Japanese";
}
