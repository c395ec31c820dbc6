#pragma once
// One line of a page list file: a drawing and the page numbers chosen in it.

#include "platform/core/Array.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class DrawingPageSelection : public CObject {
public:
    DrawingPageSelection() = default;
    ~DrawingPageSelection() override = default;

    CString m_strDrawing;
    CArray<int, int> m_pages;
};
