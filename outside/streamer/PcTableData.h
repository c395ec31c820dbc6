#pragma once
// The contents of one PLC table file (PcTable.txt of a PLC folder), read
// strictly: a damaged file is refused as a whole with the line at fault,
// so a half-read table never reaches the callers of CPcTable.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class CPcTableData {
public:
    struct Model {
        WORD code = 0;
        int type = 0;                          // the PLC class
        CString name;
        std::vector<std::wstring> symbolTables; // per mode; empty name: none
        std::vector<std::wstring> inOutTables;  // per flag; empty name: none
    };
    struct SymbolTable {
        std::vector<WORD> roles; // entry k plays role k
        std::vector<WORD> more;  // further symbols the PLC allows
    };
    using InOutTable = std::vector<std::pair<WORD, WORD>>;

    // Parses the text of a table file (UTF-8, with or without a byte-order
    // mark). On failure the object is left empty and error says why.
    bool Parse(std::string_view text, CString& error);
    // Reads "<folder>\PcTable.txt".
    bool LoadFolder(const CString& plcFolder, CString& error);

    bool IsEmpty() const { return m_models.empty(); }
    int GetModelCount() const { return static_cast<int>(m_models.size()); }
    int GetCreateCount() const { return static_cast<int>(m_create.size()); }
    // Sequential numbers are positions in the full list and in the create list.
    const Model* GetModel(int sequentialNb) const;
    const Model* GetCreateModel(int sequentialNb) const;
    const Model* FindModel(WORD code) const;
    int FindSequentialNb(WORD code) const;
    int FindCreateSequentialNb(WORD code) const;
    const SymbolTable* FindSymbolTable(const std::wstring& name) const;
    const InOutTable* FindInOutTable(const std::wstring& name) const;

    // The file name inside a PLC folder.
    static const wchar_t* FileName();

private:
    void Clear();

    std::vector<Model> m_models;
    std::vector<int> m_create; // indices into m_models
    std::unordered_map<WORD, int> m_byCode; // code -> index into m_models
    std::map<std::wstring, SymbolTable> m_symbols;
    std::map<std::wstring, InOutTable> m_inOut;
};
