#pragma once
// What the comment tests share: UTF-16 file images and table rows.

#include "circuit/CommentDictionary.h"
#include "circuit/CommentTable.h"

#include <string>
#include <vector>

inline std::string Utf16File(const std::wstring& text)
{
    return Utf16FileImage(text);
}

// A row of the cells given, the rest empty.
inline CommentRow Row(std::vector<const wchar_t*> cells)
{
    CommentRow row;
    for (size_t i = 0; i < cells.size() && i < row.size(); ++i)
        row[i] = cells[i];
    return row;
}
