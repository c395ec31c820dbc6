#pragma once
// KVPTR's view binds the drawing commands of its Commands menu to working
// tools: the tool families are registered with the command manager and the
// manager's command selection is turned on (the main program leaves it off).
// The text commands get Input String and Alter Character String, the view
// its text change, Hatching Setting its dialog, the commands the view's side
// (copies added to the page, the paste buffer), the table and clipping
// commands the view's paste, and Option Area Setting its dialog.

void KvInstallBatchDrawingCommands();
