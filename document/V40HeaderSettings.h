#pragma once
// An old-header (8-bit) drawing keeps some of its header fields in the
// program's settings (section V40); they are copied into the header copy
// whenever such a drawing is opened or one of its pages read again.

struct ZbnHeaderED;

void ApplyV40Settings(ZbnHeaderED& header);
