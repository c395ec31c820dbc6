#include "outside/streamer/PcTable.h"

#include "outside/streamer/PcTableData.h"
#include "outside/streamer/PcTablePath.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

struct TableState {
    std::mutex lock;
    CPcTableData data;
    CString error;
    bool attempted = false;
};

TableState& State()
{
    static TableState state;
    return state;
}

bool LoadLocked(TableState& s, const CString& folder)
{
    s.attempted = true;
    CString error;
    if (s.data.LoadFolder(folder, error)) {
        s.error.Empty();
        return true;
    }
    s.error = error;
    return false;
}

// Holds the lock and reads the program's own table the first time. A program
// without its table still runs (no PLC model is known); it says so once.
class Access {
public:
    Access() : m_guard(State().lock)
    {
        TableState& s = State();
        if (!s.attempted && !LoadLocked(s, PcTableDefaultFolder()))
            std::fprintf(stderr, "PLC table: %s\n", WideToUtf8(s.error.str()).c_str());
    }
    const CPcTableData& operator*() const { return State().data; }
    const CPcTableData* operator->() const { return &State().data; }

private:
    std::lock_guard<std::mutex> m_guard;
};

const std::wstring* PickVariant(const std::vector<std::wstring>& variants, int index)
{
    if (variants.empty())
        return nullptr;
    const std::wstring& name =
        index >= 0 && static_cast<size_t>(index) < variants.size() ? variants[static_cast<size_t>(index)] : variants[0];
    return name.empty() ? nullptr : &name;
}

} // namespace

BOOL CPcTable::Load(const wchar_t* plcFolder)
{
    TableState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return LoadLocked(s, plcFolder != nullptr && *plcFolder != L'\0' ? CString(plcFolder) : PcTableDefaultFolder());
}

CString CPcTable::GetLoadError()
{
    TableState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.error;
}

int CPcTable::GetType(WORD code)
{
    Access t;
    const CPcTableData::Model* m = t->FindModel(code);
    return m != nullptr ? m->type : 0;
}

CString CPcTable::GetPcName(WORD code)
{
    Access t;
    const CPcTableData::Model* m = t->FindModel(code);
    return m != nullptr ? m->name : CString();
}

int CPcTable::GetPcNum()
{
    Access t;
    return t->GetModelCount();
}

int CPcTable::GetPcNum2()
{
    Access t;
    return t->GetCreateCount();
}

WORD CPcTable::SequencialNbToCodeNb(int sequentialNb)
{
    Access t;
    const CPcTableData::Model* m = t->GetModel(sequentialNb);
    return m != nullptr ? m->code : 0;
}

WORD CPcTable::SequencialNbToCodeNb2(int sequentialNb)
{
    Access t;
    const CPcTableData::Model* m = t->GetCreateModel(sequentialNb);
    return m != nullptr ? m->code : 0;
}

int CPcTable::CodeNbToSequencialNb(WORD code)
{
    Access t;
    return t->FindSequentialNb(code);
}

int CPcTable::CodeNbToSequencialNb2(WORD code)
{
    Access t;
    return t->FindCreateSequentialNb(code);
}

WORD* CPcTable::GetEnableSymbolNb(const wchar_t* plcFolder, WORD code, int mode, int flag, int* count)
{
    if (count != nullptr)
        *count = 0;
    // The caller names the folder of its own setting, which need not be the
    // one the class-wide table came from, so that folder's table is read.
    CPcTableData data;
    CString error;
    const CString folder = plcFolder != nullptr && *plcFolder != L'\0' ? CString(plcFolder) : PcTableDefaultFolder();
    if (!data.LoadFolder(folder, error))
        return nullptr;
    const CPcTableData::Model* m = data.FindModel(code);
    if (m == nullptr)
        return nullptr;
    const std::wstring* name = PickVariant(m->symbolTables, mode);
    const CPcTableData::SymbolTable* table = name != nullptr ? data.FindSymbolTable(*name) : nullptr;
    if (table == nullptr)
        return nullptr;

    const size_t n = table->roles.size() + (flag != 0 ? table->more.size() : 0);
    const size_t size = std::max(n + 1, static_cast<size_t>(kSymbolSlots));
    WORD* out = new WORD[size]();
    std::copy(table->roles.begin(), table->roles.end(), out);
    if (flag != 0)
        std::copy(table->more.begin(), table->more.end(), out + table->roles.size());
    if (count != nullptr)
        *count = static_cast<int>(n);
    return out;
}

WORD* CPcTable::GetDeviceInOutCepTable(const wchar_t* programFolder, WORD code, int flag, int* pairCount)
{
    if (pairCount != nullptr)
        *pairCount = 0;
    const CString base = programFolder != nullptr && *programFolder != L'\0' ? CString(programFolder)
                                                                              : KvProgramFolder();
    CPcTableData data;
    CString error;
    if (!data.LoadFolder(PcTableFilePath(base, L"PLC"), error))
        return nullptr;
    const CPcTableData::Model* m = data.FindModel(code);
    if (m == nullptr)
        return nullptr;
    const std::wstring* name = PickVariant(m->inOutTables, flag);
    const CPcTableData::InOutTable* table = name != nullptr ? data.FindInOutTable(*name) : nullptr;
    if (table == nullptr)
        return nullptr;

    WORD* out = new WORD[2 * table->size() + 2]();
    for (size_t i = 0; i < table->size(); ++i) {
        out[2 * i] = (*table)[i].first;
        out[2 * i + 1] = (*table)[i].second;
    }
    if (pairCount != nullptr)
        *pairCount = static_cast<int>(table->size());
    return out;
}

WORD CPcTable::LookupDeviceInOutSymbol(const WORD* table, WORD symbolNb)
{
    if (table == nullptr || symbolNb == 0)
        return 0;
    for (const WORD* p = table; p[0] != 0; p += 2)
        if (p[0] == symbolNb)
            return p[1];
    return 0;
}
