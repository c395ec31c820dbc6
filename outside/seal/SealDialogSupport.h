#pragma once
// What the seal dialogs share: the library's own resources while a dialog
// runs, warnings from its string table, today's date text, the person
// choices of a drop-down list and the five signer rows.

#include "outside/seal/SealDatabase.h"
#include "platform/core/LibraryText.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/String.h"
#include "platform/win/WinApi.h"
#include "uitools/LibraryResources.h"

#include <array>
#include <vector>

class CWnd;

class CSealLibraryResources : public CLibraryResourceScope {
public:
    CSealLibraryResources() : CLibraryResourceScope(L"Seal") {}
};

template <typename... Args>
void SealWarn(UINT id, Args... args)
{
    AfxMessageBox(KvLibraryFormat(L"Seal", id, args...), MB_OK | MB_ICONEXCLAMATION);
}

// Today as the date text of a record ("2026/12/14").
CString SealToday();

class CSgnRecord;
// A design change as a row of the dialogs' lists: page, change number,
// date, code and description.
CString SealChangeRow(const CSgnRecord& record);
// Adds the row of a design change to the dialog's list; its index there.
int AddSealChangeRow(CWnd* dialog, const CSgnRecord& record);

// A drop-down list of persons: an empty first item (nobody), then every
// person of the database as "code  name"; a code the database no longer
// knows stays choosable as itself, so that rewriting a record keeps it.
class CPersonChoices {
public:
    void Fill(CWnd* dialog, int id, const CSealDatabase& db, const CString& selected);
    // The code chosen; empty for nobody.
    CString Selected(CWnd* dialog, int id) const;

private:
    std::vector<CString> m_codes;
};

// The five signer rows (person list and date) of a dialog: drawer,
// designer, first checker, second checker, approver.
class CSignerRows {
public:
    using Texts = std::array<CString, 5>;

    void Show(CWnd* dialog, const CSealDatabase& db, const Texts& codes, const Texts& dates);
    // false (after saying why, focus on the field) when a date does not fit.
    bool Read(CWnd* dialog, Texts& codes, Texts& dates) const;
    // A person chosen with an empty date takes today's; nobody empties the date.
    void OnPersonChanged(CWnd* dialog, int row) const;

private:
    std::array<CPersonChoices, 5> m_choices;
};
