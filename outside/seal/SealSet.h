#pragma once
// CSealSet: the seal library's entry, constructed on the stack for one call
// with the caller's screen scale (the dialogs are laid out in dialog units,
// which already follow the font, so the value changes nothing here).
//
// The commands edit the design-change side file of a drawing
// ("<drawing>.sgn", SgnFile.h) and the seal database (SealDatabase.h):
// every write goes beside the file and is renamed over it; a damaged file is
// reported and left as it is. Each command answers TRUE when it wrote.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

class CFile;

class CSealSet {
public:
    explicit CSealSet(double scale);
    CSealSet(const CSealSet&) = delete;
    CSealSet& operator=(const CSealSet&) = delete;

    // "Design Change": adds, changes and deletes the design changes of the
    // drawing (page, change number, date, changer, description). file: the
    // open drawing (for its page count; may be null); page: the page to
    // start with.
    BOOL DesignChange(CFile* file, const wchar_t* path, int page);
    // "Design Change Signature": the five signatures of a design change.
    BOOL DesignChangeSeal(const wchar_t* path);
    // "Design Change Mark": the user picks a design change; TRUE with its
    // change number in markNumber. GetMarkSymbolNumber then tells the
    // symbol to place (of the page's symbol library; it carries the change
    // number in its *CB attribute).
    BOOL DesignChangeMark(const wchar_t* path, int& markNumber);
    int GetMarkSymbolNumber() const { return m_nMarkSymbol; }
    // "Design Change List": the design changes with their mark counts.
    BOOL SealChangeList(CFile* file, const wchar_t* path);
    // "Signature": the five signatures (slots A to E) of each page.
    BOOL Seal(CFile* file, const wchar_t* path, int page);
    // "Data Control": the persons of the seal database and the mark symbol.
    BOOL SealDataControl();

    // Appends a CSealPerson per person of the database, in its order; the
    // caller owns them. The number appended (0 for a missing or damaged
    // database).
    int GetSealDB(CObList& list);
    // Deletes the CSealPerson records of a list and empties it.
    void FreeSealDF(CObList& list);
    // The number of symbols of the page that carry a "*CB" attribute whose
    // decimal value is the change number; 0 when the page cannot be read.
    // The file's position is kept.
    int GetDsnChgPoints(CFile* file, int page, int changeNumber);

    // The page count of an open drawing, 0 when it cannot be read.
    static int PageCountOf(CFile* file);

private:
    int m_nMarkSymbol = 0;
};
