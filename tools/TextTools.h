#pragma once
// The text commands (command type 4): horizontal and vertical texts, a text
// fitted into a box, texts along an arc (outer and inner), string change
// and size change.

class CPDFunc;

// Registers the group's factory with the command manager.
void RegisterTextTools();

// The command of a kind of the text group; null for any other pair.
CPDFunc* CreateTextTool(int type, int kind);
