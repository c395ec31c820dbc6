#pragma once
// The parts catalogue of the parts-classification folder: the classes that
// have a parts file (listed in KUBUN.IDX) and each class's parts, read from
// the first of its PBW, PBL, PCW, PCL and KBN files.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

#include <string>

class CIndexTable : public CObject {
    DECLARE_DYNCREATE(CIndexTable)
public:
    CString m_strCode;
    CString m_strName;
};

class CPartsTable : public CObject {
    DECLARE_DYNCREATE(CPartsTable)
public:
    CString m_strSpec;
    CString m_strRating;
    CString m_strMaker;
    int m_nCount = 1;
};

enum PartsFileKind { kPartsPBW, kPartsPBL, kPartsPCW, kPartsPCL, kPartsKBN, kPartsKinds };
// "PBW", "PBL", ... in the order the files are looked for.
const wchar_t* PartsFileExtension(PartsFileKind kind);

// Each decoder appends one CPartsTable per part of the whole file's bytes,
// in file order; a trailing partial record is left out.
void DecodePartsFile(PartsFileKind kind, const std::string& bytes, CObList& parts);

// The parts of the class code in folder, from the first of its files that
// can be read; nothing when none.
void LoadCatalogueParts(const CString& folder, const CString& code, CObList& parts);
// The classes of the index that have a parts file in the folder: in the
// pass of the first extension with a file, index order within a pass.
void BuildClassificationList(const CString& folder, CObList& classes);
void DeleteCatalogueList(CObList& list);
