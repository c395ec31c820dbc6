/*
 * Gives a cell its starting text colour and manages the heap copy of its text.
 */
#include "uitools/Cell.h"

#include "platform/gdi/Gdi.h"

#include <cwchar>

CCell::CCell() : m_crText(GetSysColor(COLOR_WINDOWTEXT)) {}

CCell::~CCell() { delete[] m_pText; }

void CCell::SetText(const wchar_t* text)
{
    wchar_t* copy = nullptr;
    if (text != nullptr) {
        const size_t n = std::wcslen(text);
        copy = new wchar_t[n + 1];
        std::wmemcpy(copy, text, n + 1);
    }
    // Freed only after copying, so text may be the cell's own m_pText.
    delete[] m_pText;
    m_pText = copy;
}
