#pragma once
// The view of a drawing's window until the drawing view exists: it shows
// the drawing background and nothing of the page's entities.

#include "platform/afx/View.h"

class CPlainPageView : public CView {
    DECLARE_DYNCREATE(CPlainPageView)
public:
    void OnDraw(CDC* pDC) override;
};
