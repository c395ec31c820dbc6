#pragma once
// CPDTextSizeChange: a picked text or text along an arc changes its size with
// the input bar's arrows (whole sizes) and keeps it on a click or the typed
// value; the page gets the changed copy in place of the text as one undo
// step. Back puts the starting size back.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

class CPDTextSizeChange : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    void ShowInputBar() override;
    void ApplyTypedInput() override;
    int WantsSnap() override { return 0; }
    void OnInputBarValue(int value) override;
    int GetSnapFilter() override { return 8; }

    // The size of a text (its height) or a text along an arc (its character size).
    static double TextSizeOf(const CEntity* e);
    static void SetTextSizeOf(CEntity* e, double size);

    // The picked text (the page's) and its size when picked.
    CEntity* m_pPicked = nullptr;
    double m_startSize = 0.0;

private:
    void Pick();
    void Decide(double size);
};
