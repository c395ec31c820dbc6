#pragma once
// The comment dictionary (circuit/) behind the program: loaded and saved
// through the application's frame link, listed in the status bar's text
// combos, and read by the grids' comment combos for the sub text of a pair.

// Installs the frame link and the two readers; Remove puts the defaults back.
void KvInstallCommentDictionaryHooks();
void KvRemoveCommentDictionaryHooks();
