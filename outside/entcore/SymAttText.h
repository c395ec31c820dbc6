#pragma once
// One attribute text of a placed symbol: an attribute code ("*" and two
// letters or digits, case-sensitive) and the value typed for the placement,
// with the flags of the drawing and editing passes. The program creates it
// with new; the symbol's list owns it once appended.

#include "outside/entcore/FaceName.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "uitools/StringEx.h"

class CSymAttText : public CObject {
    DECLARE_DYNCREATE(CSymAttText)
public:
    // A page read makes two or more for each symbol (BlockPool.h).
    static void* operator new(std::size_t size) { return KvBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { KvBlockPool::Give(block, size); }

    CSymAttText();
    CSymAttText(const wchar_t* code, const wchar_t* value);
    CSymAttText(const CSymAttText& src);
    CSymAttText& operator=(const CSymAttText& src);

    bool operator==(const CSymAttText& other) const;
    bool operator!=(const CSymAttText& other) const { return !(*this == other); }

    CStringEx m_Code;
    CStringEx m_Value;
    int m_bUsed = 0;         // taken by a definition text in this pass
    int m_bSeeChecked = 0;   // taken by the visibility test in this pass
    int m_bEdit = 0;         // being edited
    int m_nHighlight = 0;    // edit mark: 0 none, 1 shown, 2 erased
    CFaceName m_FontName;
    BYTE m_nCharSet = 0;
    int m_bVisible = 1;
};
