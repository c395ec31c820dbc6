#pragma once
// CUserToolBar: the user bar, a flat tool bar whose buttons the user picks
// from a palette of drawing commands. Floating, it wraps its buttons into
// a number of columns. The free functions read and write the user-bar file:
// 32-bit little-endian command ids without a header, 0 for a separator.

#include <vector>

#include "controls/ToolBarEx.h"
#include "platform/core/String.h"

class CUserToolBar : public CToolBarEx {
    DECLARE_DYNAMIC(CUserToolBar)
public:
    CUserToolBar();
    ~CUserToolBar() override;

    // Columns from the floating width (23 pixels a button), at least 1.
    int ColumnsFromWidth();
    // Wraps after every n-th button (separators count) and makes the
    // floating width the former column count times 23.
    void SetColumns(int n);
    void ReWrap() { SetColumns(ColumnsFromWidth()); }

    // ---- buttons ----
    BOOL AppendCommand(UINT id, int image);
    BOOL AppendSeparator();
    // Inserts at index, appending when index is not less than the count.
    BOOL InsertCommand(int index, UINT id, int image);
    BOOL InsertSeparator(int index);
    BOOL DeleteButtonAt(int index);
    void DeleteAllButtons();
    // The bar's command ids in order, 0 for a separator.
    std::vector<UINT> GetButtonIds() const;

    int m_nButtonWidth = 23;
    int m_nColumns = 1;
};

// The default buttons of a new user bar.
const std::vector<UINT>& DefaultUserBarIds();
// The buttons a user-bar file lists: 0 stays a separator, ids outside the
// palette are dropped, trailing bytes short of a whole id are ignored.
std::vector<UINT> ParseUserBarBytes(const unsigned char* data, size_t size, const std::vector<UINT>& palette);
// FALSE when the file cannot be read.
BOOL ReadUserBarFile(const CString& path, const std::vector<UINT>& palette, std::vector<UINT>& ids);
// Written beside the target and renamed over it; FALSE when that fails.
BOOL WriteUserBarFile(const CString& path, const std::vector<UINT>& ids);
// "%s-%s": the user bar's caption and the file's name.
CString MakeUserBarCaption(const CString& barName, const CString& path);
