#pragma once
// The hatching commands (command type 7): a hatched area spanned as a box,
// clicked as a polygon, or found as the closed area around a click. The
// pattern, outline and background come from the hatching settings, held
// while the program runs.

#include "commands/CommandSteps.h"
#include "commands/PDFunc.h"
#include "tools/PDPointChain.h"

class CPaint;

struct KvHatchSettings {
    WORD pattern = 1;    // 0 paint, 1 to 6 the line patterns
    int outline = 1;     // draw the outline
    int background = 0;  // paint the background
};
// The program's settings; they start afresh with every start.
KvHatchSettings& TheHatchSettings();

// A new area with the settings' pattern, outline and background.
CPaint* NewHatchPaint();

class CPDHatchRect : public CPDFunc {
public:
    KV_COMMAND_STEPS_DECLARE
    void ShowInputBar() override;
    void ToggleInputMode() override {}
    void ApplyTypedInput() override;
    CString GetStatusText(CString& text, CDoublePoint* point) override;
};

class CPDHatchPolygon : public CPDPointChain {
public:
    KV_COMMAND_STEPS_DECLARE
};

class CPDHatchCloseArea : public CPDFunc {
public:
    void Start() override;
    UINT NameId() const override;
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;
    int Back() override { return 0; }
    int Cancel() override { return 0; }
    int WantsSnap() override { return 0; }
    CString GetStatusText(CString& text, CDoublePoint*) override
    {
        text.Empty();
        return text;
    }
};
