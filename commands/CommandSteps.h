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
