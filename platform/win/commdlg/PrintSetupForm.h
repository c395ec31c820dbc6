#pragma once
// The set-up form of the toolkit's print dialog (PD_PRINTSETUP): its own
// title and OK in place of Print. Internal to platform/.

class QPrintDialog;

namespace kvwin {
void MakePrintSetup(QPrintDialog& dialog);
}
