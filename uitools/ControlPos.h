#pragma once
// CControlPos: moves and stretches registered controls of a dialog when its
// client area changes size, so that controls glued to the right or bottom
// edge follow it. Call SetParent once the dialog exists (its size then is
// the initial layout) and MoveControls on every size change.

#include "platform/core/ObArray.h"
#include "platform/core/Types.h"

class CWnd;

class CControlPos {
public:
    enum : DWORD {
        CP_MOVE_HORIZONTAL = 1,
        CP_MOVE_VERTICAL = 2,
        CP_RESIZE_HORIZONTAL = 4,
        CP_RESIZE_VERTICAL = 8,
    };

    explicit CControlPos(CWnd* parent = nullptr);
    virtual ~CControlPos();
    CControlPos(const CControlPos&) = delete;
    CControlPos& operator=(const CControlPos&) = delete;

    void SetParent(CWnd* parent);
    BOOL AddControl(const UINT& id, const DWORD& flags);
    BOOL AddControl(CWnd* control, const DWORD& flags);
    BOOL RemoveControl(const UINT& id);
    BOOL RemoveControl(CWnd* control);
    void ResetControls();
    void SetNegativeMoves(const BOOL& negative) { m_bNegativeMoves = negative; }
    BOOL GetNegativeMoves() const { return m_bNegativeMoves; }

    virtual void MoveControls();
    virtual void UpdateParentSize();

private:
    BOOL Remove(HWND hwnd);

    CWnd* m_pParent = nullptr;
    int m_nOldParentWidth = 0;
    int m_nOldParentHeight = 0;
    int m_nOriginalParentWidth = 0;
    int m_nOriginalParentHeight = 0;
    BOOL m_bNegativeMoves = FALSE;
    CObArray m_awndControls;
};
