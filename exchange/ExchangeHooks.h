#pragma once
// The answers of the exchange subsystem to the hooks of the layers below:
// the clip conversion dialog of the files subsystem and the version-4.0
// cycle-data warning and the coil rename the view asks for.

#include "files/ClipFileConversion.h"
#include "formats/FormatsHooks.h"

// The clip conversion's dialog is CDevClipDialog; the rest is the default's.
class CExchangeClipHost : public CClipConversionHost {
public:
    BOOL RunConversionDialog(const CString& path, BOOL flag, KvClipConversionChoice& choice) override;
};

// The view's services: the formats' answers, the cycle-data warning and
// the coil rename of the view's message 33396.
class CExchangeViewServiceHost : public CFormatsViewServiceHost {
public:
    BOOL ShowV40CycleWarning(BOOL& dontShowAgain) override;
    int RenameCoilsAndContacts(CLentraxDoc& doc, CObList* table, const CString& logPath) override;
};
// The service host installed by KvInstallExchangeHooks.
CViewServiceHost* KvExchangeViewServiceHost();

// Installs the exchange subsystem's hook answers (program start-up).
void KvInstallExchangeHooks();
// Takes them back (program end).
void KvRemoveExchangeHooks();
