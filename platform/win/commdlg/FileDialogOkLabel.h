#pragma once
// The OK button's text of the next GetOpenFileName/GetSaveFileName on this
// thread (empty: the toolkit's own); the class library's file dialog sets
// it from its IDOK control text. The run takes it, so it serves one dialog.

#include "platform/core/String.h"

void KvSetFileDialogOkLabel(const CString& label);
