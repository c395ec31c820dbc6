#pragma once
// "Batch Alteration for Format file Fonts" (template 677): one font for
// every text-bearing figure of the chosen format files, file by file.

#include "controls/FontComboBox.h"
#include "platform/win/Dialog.h"
#include "platform/win/ListBox.h"

#include <functional>

class CEntity;
class CObList;

// What the run asks of the program after a file changed: the format
// dropped from the cache, the open documents of that path reloaded.
struct KvFormatFontChangeHost {
    std::function<void(const CString& path)> formatChanged;
    // After the last file, when at least one changed.
    std::function<void()> allChanged;
};

class CFormatChangeFontDialog : public CDialog {
public:
    explicit CFormatChangeFontDialog(CWnd* parent = nullptr, KvFormatFontChangeHost host = {});
    CListBox m_list;
    CFontComboBox m_font;

    // The change over the listed files; the number of files changed, -1
    // when a temporary file or a copy failed (its message shown).
    int ChangeFiles(const CString& face, BYTE charSet);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelectFile();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void AddFile(const CString& path);
    KvFormatFontChangeHost m_host;
};

