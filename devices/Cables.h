#pragma once
// Cables of a page: runs of lines grouped with a name and a comment text by
// the view's Cable-izing. Here they are put together again from a selection,
// measured (lines at the page's scale plus the up/down marks they cross),
// listed, written as CSV and laid out as a table for the paste tool.

#include "outside/entcore/Entity.h"
#include "platform/core/String.h"

#include <memory>
#include <vector>

class CDataContainer;
class CObList;

// One measured cable.
class CCableObject : public CObject {
public:
    CString m_strName;
    CString m_strComment;
    double m_dLength = 0.0;           // millimetres
    CEntity* m_pFirst = nullptr;      // first non-text member
    CEntity* m_pLast = nullptr;       // the member that closes the cable
};

using KvCableList = std::vector<std::unique_ptr<CCableObject>>;

// The cables of the selection in its order. Lines are measured from the
// entity before them in the page; scaleFactor divides every length. A
// selection that ends before a cable's closing member still lists that
// cable. riseMarks (the page's up/down marks) may be null.
KvCableList KvAssembleCables(CDataContainer* page, CObList* selection, CObList* riseMarks, double scaleFactor);

// The page's scale divisor: its scale value times 10 (drawing units are
// tenths of a millimetre); 10 when the page has no usable scale.
double KvCableScaleFactor(const CDataContainer* page);

// The length in the unit (0 mm, 1 cm, 2 m) with the number of decimals.
CString KvFormatCableLength(double millimetres, int unit, int decimals);

// One CSV row: "name","comment",length with CR LF; quotes inside a field
// are doubled.
CString KvCableCsvLine(const CString& name, const CString& comment, const CString& length);

struct KvCableRow {
    CString name;
    CString comment;
    CString length;
};
// The ruled table of the rows, hanging from (0, 0), appended to list.
void KvBuildCableTable(const std::vector<KvCableRow>& rows, CObList& list);
