#pragma once
// A change watch on a drawing held open and on its folder, so that pages read
// one after another need not look at the file and the folder for each page.
// The kernel queues a change the moment it is made, whatever the file system's
// clock, so a watch that is quiet since a look answers as a new look would
// (not for writes through another process's shared mapping of the file, or a
// link above the folder pointed elsewhere: neither is how drawings change).
//
// One watch per thread, on the file its last call asked about; asking about
// another file moves it. The watch is on the file the descriptor names (a
// change through any of its names), on its closing (the descriptor may be
// reused for another file), and on the names coming and going in its folder
// (a journal made beside it, the drawing replaced by a rename).

#include "platform/core/String.h"

class CDrawingWatch {
public:
    enum class State {
        // No watch can be set on this file: look every time.
        None,
        // Set just now, or set again after a change: look, and keep what the
        // look found for the next call.
        Fresh,
        // Nothing changed since the last call: what it found still holds.
        Quiet,
    };
    // Where the watch stands for the drawing open on descriptor at path.
    // Anything queued since the last call is taken, so each answer covers
    // the time since the one before.
    static State Ask(int descriptor, const CString& path);

    // For tests: while set, no watch is set and every call looks; drops the
    // calling thread's watch.
    static void SetRefused(bool refused);
    // For tests: whether this thread holds a watch now.
    static bool Held();
};
