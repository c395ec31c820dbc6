#include "outside/streamer/PcTable.h"

#include "outside/streamer/PcTableData.h"
#include "outside/streamer/PcTablePath.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <time.h>

namespace {

// What identifies one version of a table file: a changed file is read again.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// File times move in steps of a few milliseconds, so a file changed twice
// within one step keeps its stamp: a table read that soon after its last
// change is read again next time rather than trusted.
constexpr long long kRacyNs = 2000000000LL;

long long NowNs()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool StampOf(const CString& folder, FileStamp& stamp)
{
    struct stat st {};
    if (::stat(KvNativePath(PcTableFilePath(folder, CPcTableData::FileName())).c_str(), &st) != 0)
        return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return true;
}

// One table per folder, read once and again only when its file changes; the
// queries that name a folder of their own come here on every call.
struct CachedTable {
    FileStamp stamp;
    bool racy = true;                         // read too soon after a change to be trusted
    std::shared_ptr<const CPcTableData> data; // null: the file was refused
    CString error;
};

// The few folders a program names; more than this and the oldest go.
constexpr size_t kMaxCachedFolders = 8;

struct TableState {
    std::mutex lock;
    std::map<std::wstring, CachedTable> cache;
    // The class-wide table: its folder, set by Load or the first query.
    CString folder;
    bool attempted = false;
    std::shared_ptr<const CPcTableData> data = std::make_shared<CPcTableData>();
    CString error;
};

TableState& State()
{
    static TableState state;
    return state;
}

// The table of the folder, from the cache while its file is unchanged.
std::shared_ptr<const CPcTableData> TableOf(TableState& s, const CString& folder, CString& error)
{
    FileStamp stamp;
    const bool exists = StampOf(folder, stamp);
    auto it = s.cache.find(folder.str());
    if (exists && it != s.cache.end() && !it->second.racy && it->second.stamp == stamp) {
        error = it->second.error;
        return it->second.data;
    }
    if (it == s.cache.end() && s.cache.size() >= kMaxCachedFolders)
        s.cache.clear();
    auto table = std::make_shared<CPcTableData>();
    CachedTable entry;
    entry.stamp = stamp;
    entry.racy = NowNs() - std::max(stamp.modifiedNs, stamp.changedNs) < kRacyNs;
    if (table->LoadFolder(folder, entry.error))
        entry.data = std::move(table);
    error = entry.error;
    std::shared_ptr<const CPcTableData> result = entry.data;
    // A missing file is not remembered: it is looked for again next time.
    if (exists)
        s.cache[folder.str()] = std::move(entry);
    else if (it != s.cache.end())
        s.cache.erase(it);
    return result;
}

bool LoadLocked(TableState& s, const CString& folder)
{
    s.attempted = true;
    s.folder = folder;
    CString error;
    std::shared_ptr<const CPcTableData> table = TableOf(s, folder, error);
    if (table) {
        s.data = std::move(table);
        s.error.Empty();
        return true;
    }
    s.data = std::make_shared<CPcTableData>();
    s.error = error;
    return false;
}

// Holds the lock and reads the program's own table the first time (and again
// when its file has changed). A program without its table still runs (no PLC
// model is known); it says so once.
class Access {
public:
    Access() : m_guard(State().lock)
    {
        TableState& s = State();
        if (!s.attempted) {
            if (!LoadLocked(s, PcTableDefaultFolder()))
                std::fprintf(stderr, "PLC table: %s\n", WideToUtf8(s.error.str()).c_str());
        } else {
            CString error;
            std::shared_ptr<const CPcTableData> table = TableOf(s, s.folder, error);
            if (table != s.data && table) {
                s.data = std::move(table);
                s.error.Empty();
            }
        }
    }
    const CPcTableData& operator*() const { return *State().data; }
    const CPcTableData* operator->() const { return State().data.get(); }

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
    const CString folder = plcFolder != nullptr && *plcFolder != L'\0' ? CString(plcFolder) : PcTableDefaultFolder();
    TableState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    CString error;
    const std::shared_ptr<const CPcTableData> table = TableOf(s, folder, error);
    if (!table)
        return nullptr;
    const CPcTableData& data = *table;
    const CPcTableData::Model* m = data.FindModel(code);
    if (m == nullptr)
        return nullptr;
    const std::wstring* name = PickVariant(m->symbolTables, mode);
    const CPcTableData::SymbolTable* symbols = name != nullptr ? data.FindSymbolTable(*name) : nullptr;
    if (symbols == nullptr)
        return nullptr;

    const size_t n = symbols->roles.size() + (flag != 0 ? symbols->more.size() : 0);
    const size_t size = std::max(n + 1, static_cast<size_t>(kSymbolSlots));
    WORD* out = new WORD[size]();
    std::copy(symbols->roles.begin(), symbols->roles.end(), out);
    if (flag != 0)
        std::copy(symbols->more.begin(), symbols->more.end(), out + symbols->roles.size());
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
    TableState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    CString error;
    const std::shared_ptr<const CPcTableData> loaded = TableOf(s, PcTableFilePath(base, L"PLC"), error);
    if (!loaded)
        return nullptr;
    const CPcTableData& data = *loaded;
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
