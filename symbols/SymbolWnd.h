#pragma once
// CSymbolWnd: a square window that draws one symbol of a library scaled to
// fit. Made in preview mode it only draws (the file-open dialog's symbol
// picture); the symbol bar's cells are the same class without it.

#include "platform/core/String.h"
#include "platform/win/Wnd.h"
#include "uitools/DoubleRect.h"

struct KvCachedSymbol;

class CSymbolWnd : public CWnd {
    DECLARE_DYNAMIC(CSymbolWnd)
public:
    explicit CSymbolWnd(BOOL preview);
    ~CSymbolWnd() override;
    CSymbolWnd(const CSymbolWnd&) = delete;
    CSymbolWnd& operator=(const CSymbolWnd&) = delete;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The symbol of (library, number) from the program's symbol cache,
    // loaded on a miss; FALSE when the library is unnamed, the number 0 or
    // the library has no such symbol.
    BOOL GetSymbol(KvCachedSymbol& entry) const;
    // "%d:%s" (number, name), "%d" for a number the library lacks,
    // "Unregistered" for none; empty in preview mode.
    CString GetTipText() const;
    void Repaint();

    // The world square the symbol is fitted into: its display range
    // mirrored on a 4200-unit sheet and squared about its centre, or the
    // default 5940 square when the symbol keeps no range (x1 = -1).
    static CDoubleRect FitSquare(double x1, double y1, double x2, double y2);

    BOOL m_bPreview;
    int m_nSymbolNo = 0;
    const CString* m_pLibraryName = nullptr;  // the owner's string
    int m_bSignSymbol = 0;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
