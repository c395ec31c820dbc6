#pragma once
// The frame file host of the page-walk tests: the drawing turns read-only
// when the walk reaches the given step, so that step's write fails.

#include "files/FrameFileHost.h"
#include "platform/core/String.h"

#include <sys/stat.h>

#include <string>

// Makes the drawing read-only when the walk reaches the given step.
struct FailingWriteHost : CFrameFileHost {
    CString path;
    int failAtStep = 0;
    int steps = 0;
    FailingWriteHost() { SetFrameFileHost(this); }
    ~FailingWriteHost() override { SetFrameFileHost(nullptr); }
    void BeginProgress(const CString&, int) override {}
    void EndProgress() override {}
    void StepProgress() override
    {
        if (++steps == failAtStep)
            ::chmod(std::string(CStringA(path)).c_str(), 0444);
    }
};
