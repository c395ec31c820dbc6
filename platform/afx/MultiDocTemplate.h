#pragma once
// CMultiDocTemplate: any number of documents, each in its own child frames.

#include "platform/afx/DocTemplate.h"
#include "platform/core/PtrList.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    // A null path makes a new, untitled document.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    CPtrList m_docList;
    UINT m_nUntitledCount = 0;
    // The MENU of the template's number: the main frame's menu bar while one
    // of its child frames is active. The template destroys it.
    HMENU m_hMenuShared = nullptr;
    // The ACCELERATORS of the template's number: the shortcut keys while one
    // of its child frames is active. The template destroys it.
    HACCEL m_hAccelTable = nullptr;
};
