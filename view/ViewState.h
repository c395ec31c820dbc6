#pragma once
// The values the active drawing view makes program-wide: code that draws or
// converts outside a paint, and the commands, read them. One thread only
// (the user interface), so nothing is locked.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CLentraxView;
class CWnd;

struct KvViewState {
    // The view that activated last; cleared when it goes.
    CLentraxView* activeView = nullptr;
    // The page announced by the last activation (path compared without case).
    CString lastActivatedPath;
    int lastActivatedPage = 0;
    // The active drawing page's scale times 10 (1.0 before any page), and
    // its scale text as the page record holds it.
    double currentScale10 = 1.0;
    CString currentScaleText;
    // The scale of the page a copy or paste took its entities from.
    double sourceScale = 1.0;
    // The frame's active view as recorded by the last activation.
    CWnd* recordedActiveView = nullptr;
    // A click right after an activation is the activation's own.
    BOOL clickGuardArmed = FALSE;
    DWORD clickGuardTick = 0;
    // Connection crossings: both follow whether the active page is a
    // circuit page of kind 1.
    BOOL crossPointSwitch[2] = {FALSE, FALSE};
    // The window of the page shown before a page change, for KEEP_ZOOM_AREA.
    CDoubleRect keptZoomArea;
    // Snap switches of the frame's detection buttons (centre points,
    // division points) and the circuit-grid division (1 to 4), all read by
    // the view's snap and circuit keys; not saved.
    BOOL snapCentre = FALSE;
    BOOL snapDivision = FALSE;
    int circuitGridDivision = 1;
    // The centre and division detections locked on (a second click on the
    // frame's button); unlocked they serve one point input only.
    BOOL snapCentreLocked = FALSE;
    BOOL snapDivisionLocked = FALSE;
    // Edit > Create Table and the paste of its table run.
    BOOL createTableRunning = FALSE;
    // The page the last page change went to.
    int lastPage = 0;
};

KvViewState& TheViewState();
