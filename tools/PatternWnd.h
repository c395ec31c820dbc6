#pragma once
// CPatternWnd: the preview of the pattern dialogs. Reads a pattern file into
// its own entity list and draws it fitted to the window.

#include "common/PatternHead.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/WofP.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/win/Wnd.h"

class CDataContainer;
class CLentraxDoc;

class CPatternWnd : public CWnd {
    DECLARE_DYNAMIC(CPatternWnd)
public:
    CPatternWnd();
    ~CPatternWnd() override;
    CPatternWnd(const CPatternWnd&) = delete;
    CPatternWnd& operator=(const CPatternWnd&) = delete;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Empties the list and reads the file; FALSE (the list left empty) when
    // the file cannot be read. The document builds the connection points of
    // the pattern's symbols against the page's symbol library; the page and
    // the document are kept for drawing symbols.
    BOOL LoadPattern(const CString& path, CDataContainer* page, CLentraxDoc* doc);
    CLentraxDoc* GetDocument() const { return m_pDocument; }
    BOOL HasSymbols() const { return m_bSymbols; }

    const PatternHead& Head() const { return m_head; }
    const WofP& Transform() const { return m_wofp; }
    CObList& Entities() { return m_list; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void Empty();

    PatternHead m_head;
    CEntityList m_list{10};
    BOOL m_bSymbols = FALSE;
    WofP m_wofp;
    CDataContainer* m_pPage = nullptr;
    CLentraxDoc* m_pDocument = nullptr;
};
