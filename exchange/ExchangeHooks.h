#pragma once
// The answers of the exchange subsystem to the hooks of the layers below:
// the clip conversion dialog of the files subsystem.

#include "files/ClipFileConversion.h"

// The clip conversion's dialog is CDevClipDialog; the rest is the default's.
class CExchangeClipHost : public CClipConversionHost {
public:
    BOOL RunConversionDialog(const CString& path, BOOL flag, KvClipConversionChoice& choice) override;
};

// Installs the exchange subsystem's hook answers (program start-up).
void KvInstallExchangeHooks();
// Takes them back (program end).
void KvRemoveExchangeHooks();
