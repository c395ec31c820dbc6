#pragma once
// Holds the drawing-object table for a scope on this thread, so that the
// selections and look-ups of a page's thousands of drawing calls take no lock
// each. Other threads wait for the table meanwhile: nothing that waits on
// another thread, nor a lock another thread holds around a drawing-object
// call, belongs inside.

class CGdiTableHold {
public:
    CGdiTableHold();
    ~CGdiTableHold();
    CGdiTableHold(const CGdiTableHold&) = delete;
    CGdiTableHold& operator=(const CGdiTableHold&) = delete;
};
