#pragma once
// The text commands' dialogs as both programs install them: Input String
// for a new text (it takes the current text settings and writes them back
// on OK) and Alter Character String over the picked texts.

#include "tools/TextToolSupport.h"

class CModalTextDialogRunner : public CTextDialogRunner {
public:
    int RunTextInput(int& vertical, CString& text) override;
    int RunTextChange(CView* view, CObList* entities) override;
};
