#pragma once
// Edit > Circuit Batch Alteration > Adjust Comment Positions on Power Lines
// (33564): every comment-only symbol of the page is set beside the
// multi-line power lines through its point, as a symbol placed there now
// would be. One undo step takes back all of it.

class CLentraxDoc;

// Asks first; the number of symbols moved, -1 when not asked on or the page
// is not loaded.
int KvAdjustBusLineComments(CLentraxDoc& doc, int page);
