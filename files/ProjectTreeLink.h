#pragma once
// The document core's project-tree calls (CDocumentFrameLink) answered by
// the project bar. The program installs the link at start-up; the frame
// names its bar when it creates it. Without a bar the calls answer
// "nothing there", as the core's default does.

#include "document/DocumentFrameLink.h"

class CProjectBar;

class CProjectTreeFrameLink : public CDocumentFrameLink {
public:
    void SetBar(CProjectBar* bar) { m_pBar = bar; }
    CProjectBar* GetBar() const { return m_pBar; }

    void SetProjectTreeImage(const CString& path, int image) override;
    void UpdateProjectPageItem(const CString& path, int page, const CPageInfo& info) override;
    BOOL HasProjectEntry(const CString& path) override;
    void SetProjectEntryTime(const CString& path, const CTime& modified) override;

private:
    CProjectBar* m_pBar = nullptr;
};

// The program's link, installed as the document core's frame link.
CProjectTreeFrameLink& ProjectTreeFrameLink();
void InstallProjectTreeLink();
void RemoveProjectTreeLink();
// The frame's bar (null when it goes).
void SetProjectTreeLinkBar(CProjectBar* bar);
