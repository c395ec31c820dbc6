#pragma once
// COleDropTarget: a window that takes drops. Register binds it to a
// window; the toolkit's drag events reach the On... members with client
// coordinates, the key state (MK_...) and the data as a COleDataObject.

#include "platform/core/Point.h"
#include "platform/win/OleDataObject.h"

class CWnd;
class COleDataSource;

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // -1 lets OnDrop decide.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

private:
    CWnd* m_pWnd = nullptr;
    HWND m_hWnd = nullptr;
};

// Files from a file manager: a window that accepts them (DragAcceptFiles)
// gets WM_DROPFILES with a CF_HDROP block that its handler ends with
// DragFinish.
void DragAcceptFiles(HWND hWnd, BOOL fAccept);

// A user's drag onto a window, through the toolkit's drag events as a real
// drag delivers them: enter, one move, then the drop when the target took
// it. The data is the source's blocks (kept by the source), or a list of
// files as a file manager offers them. Answers the effect of the drop,
// DROPEFFECT_NONE when the target refused. For tests and the scripted user.
DROPEFFECT KvDragOnto(HWND hWnd, const COleDataSource& data, POINT client, DWORD keyState = MK_LBUTTON,
                      DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);
DROPEFFECT KvDragFilesOnto(HWND hWnd, const std::vector<CString>& paths, POINT client,
                           DWORD keyState = MK_LBUTTON, DROPEFFECT allowed = DROPEFFECT_COPY);
