#pragma once
// "Batch Alteration for Symbol file Fonts" (template 598): one font for
// every text-bearing figure of every symbol of a library, changed on a
// temporary copy that goes back over the library only when whole.

#include "controls/FontComboBox.h"
#include "platform/win/Dialog.h"
#include "symbols/SymbolFileTools.h"

class CEntity;
class CObList;

class CSymbolChangeFontDialog : public CDialog {
public:
    explicit CSymbolChangeFontDialog(CWnd* parent = nullptr, KvSymbolFileHost host = {});
    CFontComboBox m_font;
    CString m_strPath;  // the chosen library

    // The change itself: the number of figures changed, -1 when it stopped
    // (its message shown, the library untouched).
    int ChangeLibrary(const CString& face, BYTE fontType);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChooseLibrary();
    DECLARE_MESSAGE_MAP()

private:
    void TellProgram(int changed);
    KvSymbolFileHost m_host;
};

// Face and character set of a figure of kinds 10, 11, 12, 40 and 45; false
// (untouched) for every other kind. Symbol and format files both hold these.
bool KvSetFigureFont(CEntity& entity, const CString& face, BYTE charSet);
// The same over a list of figures; how many changed.
int KvSetFiguresFont(CObList& figures, const CString& face, BYTE charSet);
