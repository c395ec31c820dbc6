#pragma once
// CPDTextChange: changes the strings of picked texts, texts along an arc and
// leaders with text. A click on one takes it; a click on empty paper opens
// an area whose texts are all taken. The Alter Character String dialog walks
// them, or, with numbering on, the view renumbers them in one step.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"

// Texts, texts along an arc, leaders and balloons.
constexpr unsigned kTextChangeMask = 16777480u;

class CPDTextChange : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void SetCursor(CPoint* pos) override;
    int WantsSnap() override { return 0; }
    int GetSnapFilter() override { return 8; }

private:
    void ChangeTexts(CObList* list);
};
