/*
 * Runs the seal commands. A command reads the side file, the database or both into local objects,
 * stops or goes on without them when they are damaged, and runs a dialog on them. For design
 * changes and signatures an OK then writes the dialog's copy of the side file. The drawing is read
 * for its page count and for the marks placed on its pages. The constructor registers the
 * library's resources, which the dialogs and warnings draw on.
 */
#include "outside/seal/SealSet.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/seal/DesignChangeDialog.h"
#include "outside/seal/DesignChangeMarkDialog.h"
#include "outside/seal/DesignChangeSealDialog.h"
#include "outside/seal/SealChangeListDialog.h"
#include "outside/seal/SealDataControlDialog.h"
#include "outside/seal/SealDatabase.h"
#include "outside/seal/SealDialogSupport.h"
#include "outside/seal/SealPerson.h"
#include "outside/seal/SealSignatureDialog.h"
#include "outside/seal/SgnFile.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "resources/ids/seal.h"

#include <cwchar>

void kv_rc_register_seal_Seal();

namespace {

// Reads the side file of a drawing; false (after saying so) when it is damaged.
bool ReadSide(const CString& drawing, CSgnFile& sgn)
{
    const CString path = CSgnFile::SidePath(drawing);
    // A missing side file passes as an empty one, so the first design change or signature can be
    // made.
    if (sgn.Read(path) == CSgnFile::kDamaged) {
        SealWarn(IDS_SEAL_SGN_DAMAGED, static_cast<const wchar_t*>(path));
        return false;
    }
    return true;
}

// Damage alone gives false; a missing database passes. Callers that can do without the database
// turn the warning off.
bool ReadDatabase(CSealDatabase& db, bool warn)
{
    if (db.Load() == CSealDatabase::kDamaged) {
        if (warn)
            SealWarn(IDS_SEAL_DB_DAMAGED, static_cast<const wchar_t*>(CSealDatabase::FilePath()));
        return false;
    }
    return true;
}

// sgn is not const because writing brings its header up to date.
BOOL WriteSide(const CString& drawing, CSgnFile& sgn)
{
    const CString path = CSgnFile::SidePath(drawing);
    if (sgn.Write(path))
        return TRUE;
    SealWarn(IDS_SEAL_SGN_WRITE_FAILED, static_cast<const wchar_t*>(path));
    return FALSE;
}

// Both files of a command that edits the side file; false (after saying
// so) when either is damaged.
bool ReadBoth(const wchar_t* path, CSgnFile& sgn, CSealDatabase& db)
{
    // The tests stop at the first failure: a null path never becomes a CString, and two damaged
    // files give one warning.
    return path != nullptr && ReadSide(path, sgn) && ReadDatabase(db, true);
}

// Both files, for a step on the design changes: the side file must hold one.
bool ReadBothWithChanges(const wchar_t* path, CSgnFile& sgn, CSealDatabase& db)
{
    if (!ReadBoth(path, sgn, db))
        return false;
    // DesignChanges leaves out deleted records, so a file whose changes are all deleted is refused
    // too.
    if (sgn.DesignChanges().empty()) {
        SealWarn(IDS_SEAL_NO_CHANGES);
        return false;
    }
    return true;
}

// Writes dialog.File(), the file as edited in the dialog, and not the one the caller read.
// Anything but OK writes nothing here.
template <typename Dialog>
BOOL RunAndWrite(const wchar_t* path, Dialog& dialog)
{
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return WriteSide(path, dialog.File());
}

// The page dialogs (design change, seal): both files read, the dialog run
// on them for the drawing's pages, the side file written on OK.
template <typename Dialog>
BOOL RunPageDialog(CFile* file, const wchar_t* path, int page)
{
    CSgnFile sgn;
    CSealDatabase db;
    if (!ReadBoth(path, sgn, db))
        return FALSE;
    // Declared before the dialog, so it is in force when the dialog is built and is released after
    // it.
    CSealLibraryResources resources;
    Dialog dialog(sgn, db, CSealSet::PageCountOf(file), page);
    return RunAndWrite(path, dialog);
}

// The value of a "*CB" text read as a decimal integer, as the title block does.
int DecimalValue(const CString& text)
{
    // wcstol skips leading blanks and stops at the first character that is not a digit: "03" and
    // "3A" both give 3, and a text without a number gives 0.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

}  // namespace

CSealSet::CSealSet(double scale)
{
    (void)scale;
    // Runs for each CSealSet constructed, so the registration has to stand being repeated.
    kv_rc_register_seal_Seal();
}

int CSealSet::PageCountOf(CFile* file)
{
    if (file == nullptr)
        return 0;
    int count = 0;
    try {
        // The caller goes on using the open file, so its position is noted before the read and
        // restored after it.
        const ULONGLONG kept = file->GetPosition();
        CDLL_Rawfile raw;
        ZbnHeaderED header{};
        UINT none = 0;
        // Page 0 without page info is enough, because just the header's count is used. A negative
        // count becomes 0, which the signature dialog takes as unknown.
        if (raw.OpenedZbnDataRead(*file, &header, 0, none, nullptr))
            count = header.pageCount > 0 ? header.pageCount : 0;
        file->Seek(static_cast<LONGLONG>(kept), CFile::begin);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return count;
}

int CSealSet::GetDsnChgPoints(CFile* file, int page, int changeNumber)
{
    // The reader takes the page as a short, so 32767 is the highest number that survives the cast.
    if (file == nullptr || page < 1 || page > 32767)
        return 0;
    // Declared outside the try block, so that entities read before an exception can still be
    // deleted below.
    CObList entities;
    int count = 0;
    try {
        const ULONGLONG kept = file->GetPosition();
        CDLL_Rawfile raw(&entities);
        ZbnHeaderED header{};
        CPageInfo info;
        UINT read = 0;
        if (raw.OpenedZbnDataRead(*file, &header, static_cast<short>(page), read, &info)) {
            POSITION pos = entities.GetHeadPosition();
            while (pos != nullptr) {
                auto* entity = static_cast<CEntity*>(entities.GetNext(pos));
                // The cast to CSymbol below holds for this kind alone.
                if (entity->m_nType != ENTITY_SYMBOL)
                    continue;
                auto* symbol = static_cast<CSymbol*>(entity);
                POSITION a = symbol->m_AttList.GetHeadPosition();
                while (a != nullptr) {
                    const auto* att = static_cast<const CSymAttText*>(symbol->m_AttList.GetNext(a));
                    if (att->m_Code == L"*CB" && DecimalValue(att->m_Value) == changeNumber) {
                        ++count;
                        // A symbol counts once, even when several of its attributes match.
                        break;
                    }
                }
            }
        }
        file->Seek(static_cast<LONGLONG>(kept), CFile::begin);
    } catch (CException* e) {
        e->Delete();
        // An interrupted read counts as 0, not as the marks found so far.
        count = 0;
    }
    // CObList holds bare pointers and does not delete the objects, so they are freed one by one.
    POSITION pos = entities.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CEntity*>(entities.GetNext(pos));
    return count;
}

int CSealSet::GetSealDB(CObList& list)
{
    CSealDatabase db;
    if (!ReadDatabase(db, false))
        return 0;
    for (const CSealDatabase::Person& p : db.m_persons)
        list.AddTail(new CSealPerson(p.code, p.name));
    return static_cast<int>(db.m_persons.size());
}

void CSealSet::FreeSealDF(CObList& list)
{
    // Each item is deleted as a CSealPerson, so the list must hold nothing else.
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CSealPerson*>(list.GetNext(pos));
    list.RemoveAll();
}

BOOL CSealSet::DesignChange(CFile* file, const wchar_t* path, int page)
{
    return RunPageDialog<CDesignChangeDialog>(file, path, page);
}

BOOL CSealSet::DesignChangeSeal(const wchar_t* path)
{
    CSgnFile sgn;
    CSealDatabase db;
    if (!ReadBothWithChanges(path, sgn, db))
        return FALSE;
    CSealLibraryResources resources;
    CDesignChangeSealDialog dialog(sgn, db);
    return RunAndWrite(path, dialog);
}

BOOL CSealSet::DesignChangeMark(const wchar_t* path, int& markNumber)
{
    CSgnFile sgn;
    CSealDatabase db;
    if (!ReadBothWithChanges(path, sgn, db))
        return FALSE;
    // Checked before the dialog opens, since a picked change could not be placed without a symbol
    // number.
    if (db.m_nMarkSymbol < 1) {
        SealWarn(IDS_SEAL_NO_MARK_SYMBOL);
        return FALSE;
    }
    CSealLibraryResources resources;
    CDesignChangeMarkDialog dialog(sgn, db);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Both results are set on OK alone, so a cancelled call leaves the caller's number and the
    // previous symbol. No file is written; TRUE means that a change was picked.
    markNumber = dialog.ChangeNumber();
    m_nMarkSymbol = db.m_nMarkSymbol;
    return TRUE;
}

BOOL CSealSet::SealChangeList(CFile* file, const wchar_t* path)
{
    CSgnFile sgn;
    CSealDatabase db;
    if (path == nullptr || !ReadSide(path, sgn))
        return FALSE;
    // The result is ignored on purpose: the list is still shown when the database is damaged.
    ReadDatabase(db, false);
    std::vector<int> counts;
    // counts runs parallel to DesignChanges, so the records must not change before the dialog has
    // them. Each call reads its page anew, and a null file gives 0.
    for (size_t i : sgn.DesignChanges())
        counts.push_back(GetDsnChgPoints(file, sgn.m_records[i].Page(), sgn.m_records[i].ChangeNumber()));
    CSealLibraryResources resources;
    CSealChangeListDialog dialog(sgn, db, counts);
    dialog.DoModal();
    return FALSE;
}

BOOL CSealSet::Seal(CFile* file, const wchar_t* path, int page)
{
    return RunPageDialog<CSealSignatureDialog>(file, path, page);
}

BOOL CSealSet::SealDataControl()
{
    CSealDatabase db;
    if (!ReadDatabase(db, true))
        return FALSE;
    CSealLibraryResources resources;
    CSealDataControlDialog dialog(db);
    // TRUE passes on the dialog's OK; this function writes nothing itself.
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
