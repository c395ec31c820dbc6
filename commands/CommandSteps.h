#pragma once
// The steps a point-taking command answers itself: the prompt of the
// current step (Start), the string id of its name, each point given, and
// one step back or out of the command. Declared among a command's public
// members.
#define KV_COMMAND_STEPS_DECLARE                                         \
    void Start() override;                                               \
    UINT NameId() const override;                                        \
    void OnPoint(CDoublePoint* point, CDC* dc, int decide) override;     \
    int Back() override;                                                 \
    int Cancel() override;

// The numeric input bar of a command that takes typed values: the bar laid
// out for the current step, its input mode toggled, and the typed values
// applied. Declared among a command's public members.
#define KV_COMMAND_INPUT_BAR_DECLARE                                     \
    void ShowInputBar() override;                                        \
    void ToggleInputMode() override;                                     \
    void ApplyTypedInput() override;
