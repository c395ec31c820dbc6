#pragma once
// The coil reference window (circuit/) behind the program: the frame's tool
// window, the pin master models, the pin number allocation of its Hard page
// and the reference symbol it places through the view's paste.

// Installs the links; Remove puts the defaults back.
void KvInstallCoilReferenceHooks();
void KvRemoveCoilReferenceHooks();
