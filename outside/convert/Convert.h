#pragma once
// CConvert: an old drawing ("#ZMN", extension ZMN) rewritten as a new-family
// drawing ("#PDN") beside it: same name, extension PDN, the same pages with
// their page records, texts in the drawing's own fonts, and the symbols'
// libraries made in the new family's form (STL) where only the old one
// (SMB) exists. The original stays as it is. Everything is written beside
// its target and renamed over it only when complete, so a failure leaves
// no PDN and no library behind. README.md lists the rules.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CObList;
class CPageInfo;
class CWnd;

class CConvert {
public:
    // window: the owner of the messages (the main frame), or none.
    explicit CConvert(CWnd* window = nullptr);

    // Converts the ZMN drawing at path; symbolFolder holds the symbol
    // libraries its pages name. quiet nonzero shows no message. Nonzero on
    // success (pages that could not be read are left out and listed in a
    // message: GetSkippedPages); 0 on failure, with a message (the reading
    // or the writing failed) unless quiet, and nothing written.
    int ConvertDrawing(const wchar_t* path, const wchar_t* symbolFolder, int quiet = 0);

    // The path with its extension replaced by "PDN" (added when it has none).
    static CString ChangeExtensionToPdn(const wchar_t* path);

    // Pages of the last conversion that could not be read.
    const std::vector<int>& GetSkippedPages() const { return m_skipped; }
    // Libraries the last conversion made (paths), in the order made.
    const std::vector<CString>& GetMadeLibraries() const { return m_libraries; }
    // English diagnostic of the last failure, for logs.
    const CString& GetLastErrorString() const { return m_error; }

private:
    struct Library {
        CString name;
        CString temp;
        CString target;
    };
    int Fail(UINT message, const wchar_t* why, int quiet);
    static void NameLibraries(CObList& entities, CPageInfo& record, std::vector<Library>& libraries);
    bool MakeLibrary(const CString& folder, Library& library);
    void ShowMessage(const CString& text, UINT type) const;

    CWnd* m_pWnd;
    std::vector<int> m_skipped;
    std::vector<CString> m_libraries;
    CString m_path;
    CString m_error;
};
