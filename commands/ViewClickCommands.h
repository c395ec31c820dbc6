#pragma once
// The one-click view commands (point zoom, origin change) on their base
// CViewClickCommand: each click hands its point to the view in one message;
// Back and Cancel end the command.

#include "commands/PDFunc.h"

class CViewClickCommand : public CPDFunc {
public:
    void Start() override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 1; }
    int Cancel() override { return Back(); }
    int HasInput() override { return 1; }
    int GetInterruptType() override { return m_interruptType; }

protected:
    CViewClickCommand(int interruptType, UINT nameId, UINT stepId, UINT message)
        : m_interruptType(interruptType), m_nameId(nameId), m_stepId(stepId), m_message(message)
    {
    }
    // The message's second word beside the point.
    virtual LPARAM ClickFlags() const { return 0; }

private:
    int m_interruptType;
    UINT m_nameId;
    UINT m_stepId;
    UINT m_message;
};

// CPointZoom (interrupt type 3): zooms in about a clicked point, or out one
// step while SHIFT is held.
class CPointZoom : public CViewClickCommand {
public:
    CPointZoom();
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }

protected:
    // 1 zooms out.
    LPARAM ClickFlags() const override;
};

// CChangeOrigin (interrupt type 4): each click makes the snapped point the
// user origin of the view.
class CChangeOrigin : public CViewClickCommand {
public:
    CChangeOrigin();
    void SetCursor(CPoint* pos) override;
    // The click is snapped, but the view does not report how.
    int ShowsSnapMessage() override { return 0; }
};
