#pragma once
// CReferenceQueries: what the renderer, the view and the reference windows
// ask of a drawing's cross-reference model (CCrossReferenceModel): the coil
// of a contact name with its comment and position, the n-th contact of a
// device, the lines of a reference list, and the From/To texts of I/O
// references and the position texts of a device's other attributes.
// Stateless apart from the document's own caches (the coil lookups and the
// names that found no coil); made over a document on the stack.
//
// Texts come back in CStrings of any length: no caller's buffer cuts them.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CLentraxDoc;
class CObject;
class CListBox;
class CReference;
class CRefManager;
struct CPageInfo;

// Which built-in form a position text takes when the drawing's format for
// it gives nothing.
enum class KvPositionForm {
    Compact,       // "12" + "05", "12A", "12**" (contacts and coils)
    FromJapanese,
    FromEnglish,
    ToJapanese,
    ToEnglish,
    Device,        // "0012-005", "0012-A", "0012"
};

// The position text of a point of a page: the format expanded with page,
// row, page name and the column text (or "**" outside the grid), else the
// built-in form. keepAreaText: the page's reference area and its grid both
// count. row and column (may be null) receive the cell; the result of the
// grid lookup (0 row, 1 text, -1 outside) goes to kind when given. drawing:
// the document of the page, whose format gives the reference area (null for
// the active drawing).
CString KvMakePositionText(const CPageInfo& info, int page, const CDoublePoint& point, const CString& format,
                           KvPositionForm form, BOOL keepAreaText = FALSE, WORD* row = nullptr,
                           WORD* column = nullptr, int* kind = nullptr, const CObject* drawing = nullptr);

// One line of a reference list and the entry it stands for.
struct KvReferenceLine {
    CString text;
    CReference* entry = nullptr;
};

class CReferenceQueries {
public:
    explicit CReferenceQueries(CLentraxDoc& doc) : m_doc(doc) {}

    // ---- contacts and coils ----
    // The coil of a contact: key is its name in key form (page device code
    // in front), name the bare name. TRUE when a source-drawing record, a
    // coil or the comment table answered; the outputs are emptied first
    // (position may be null).
    BOOL FindCoilForContact(const CString& key, const CString& name, CString& comment, CString& address,
                            CString* position);
    // The position text of the index-th a-contact (kind 0) or b-contact
    // (kind 1) of a device, in page and position order; FALSE when there
    // are not that many.
    BOOL GetContactPositionText(const CString& key, int kind, CString& text, int index) const;

    // ---- reference lists and jumps ----
    // One line per visible entry of the key, in list order.
    std::vector<KvReferenceLine> MakeReferenceList(const CString& key) const;
    // The lines into a list box, each with its entry's serial as item data
    // (the window stays open while pages are collected again); 0.
    int FillReferenceListBox(const CString& key, CListBox& list) const;
    // The text of an entry's kind in a reference list.
    static CString ReferenceKindText(const CReference& entry);

    // ---- I/O references ----
    // The From text of an "*ID" (from TRUE) or the To text of an "*IS" by
    // the drawing's reference method (0 plain, 1 ordered, 3 listed, other
    // paired) for the symbol at point of page, half of a two-column page
    // (1 left, 2 right, 0 none). FALSE and empty when there is no partner.
    BOOL GetReferenceText(int method, BOOL from, const CString& name, const CString& group, int page, int half,
                          const CDoublePoint& point, CString& text) const;
    BOOL GetFromReferenceText(const CString& name, const CString& group, CString& text) const;
    BOOL GetToReferenceText(const CString& name, const CString& group, CString& text) const;
    BOOL GetFromReferenceTextOrdered(const CString& name, const CString& group, int page, int half,
                                     CString& text) const;
    BOOL GetToReferenceTextOrdered(const CString& name, const CString& group, int page, int half,
                                   CString& text) const;
    BOOL GetFromReferenceTextPaired(const CString& name, const CString& group, int page, int half,
                                    CString& text) const;
    BOOL GetToReferenceTextPaired(const CString& name, const CString& group, int page, int half,
                                  CString& text) const;
    BOOL GetFromReferenceTextListed(const CString& name, const CString& group, int page, const CDoublePoint& point,
                                    CString& text) const;
    BOOL GetToReferenceTextListed(const CString& name, const CString& group, int page, const CDoublePoint& point,
                                  CString& text) const;
    // Appends to text the positions of the device's other "*DS"/"*DT"
    // attributes, seen from (page, row, column), one a line; the number
    // appended.
    int GetDeviceReferenceText(const CString& key, CString& text, int page, int row, int column) const;

    // The From and To texts of a position by the drawing's formats and
    // reference language.
    CString FormatFromReferenceText(int page, const CDoublePoint& point, const CPageInfo& info) const;
    CString FormatToReferenceText(int page, const CDoublePoint& point, const CPageInfo& info) const;

private:
    const CRefManager* RecordOf(int page) const;
    // The entries under a name-map key; null when it has none.
    const class CObList* EntriesOf(const CString& key) const;
    CString PositionTextOf(const CReference& entry, const CRefManager& record) const;
    // An I/O entry found by a From/To method, with the page record it
    // stands on.
    struct IoPartner {
        const CReference* entry = nullptr;
        const CRefManager* record = nullptr;
    };
    // The ordered method's partner of an I/O entry on (page, half): the
    // first "*IS" of the nearest earlier page record (from) or "*ID" of the
    // nearest later one (to); on the page itself only the other half counts.
    IoPartner OrderedIoPartner(const CString& name, const CString& group, int page, int half, bool from) const;
    // The listed method's partner of the I/O entry at (page, point): the
    // nearest "*IS" before it (from) or "*ID" after it (to) in list order.
    IoPartner ListedIoPartner(const CString& name, const CString& group, int page, const CDoublePoint& point,
                              bool from) const;
    // The From (or To) text of a partner; FALSE, with the text emptied, for none.
    BOOL PartnerText(const IoPartner& partner, bool from, CString& text) const;
    void FillFromCoil(const CReference& coil, const CRefManager* record, CString& comment, CString& address,
                      CString* position) const;

    CLentraxDoc& m_doc;
};
