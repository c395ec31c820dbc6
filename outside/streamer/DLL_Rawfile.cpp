#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/DataMemConv.h"
#include "outside/flatten/PageBlockMap.h"
#include "platform/core/files/File.h"
#include "platform/core/Time.h"

#include <cstring>
#include <memory>

namespace {

constexpr char kTagZmn[4] = {'#', 'Z', 'M', 'N'};

template <int N>
void CopyWide(wchar_t (&dst)[N], const CString& text)
{
    std::wcsncpy(dst, text.GetString(), N - 1);
    dst[N - 1] = 0;
}

// Reads the first bytes of the file; the caller's position is not relied on.
int ReadHead(CFile& file, char* out, int n)
{
    CDrawingFile access(file);
    return access.ReadAt(0, out, n);
}

}  // namespace

CDLL_Rawfile::CDLL_Rawfile(CObList* list) : m_pList(list)
{
    std::memset(&m_ZbnHeader, 0, sizeof m_ZbnHeader);
}

CDLL_Rawfile::~CDLL_Rawfile()
{
    IncludeFormatDataFree();
}

void CDLL_Rawfile::IncludeFormatDataFree()
{
    if (m_pIncludeFormat) {
        POSITION pos = m_pIncludeFormat->GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(m_pIncludeFormat->GetNext(pos));
        delete m_pIncludeFormat;
        m_pIncludeFormat = nullptr;
    }
    std::memset(m_IncludeSymHeader, 0, sizeof m_IncludeSymHeader);
    std::memset(m_IncludeReference, 0, sizeof m_IncludeReference);
    m_IncludeRefArea = CRefArea();
    m_bIncludeFormat = 0;
}

void CDLL_Rawfile::SetWriterFormatData(const CObList* entities, const BYTE* symHeader232, const BYTE* reference136,
                                       const CRefArea* area)
{
    IncludeFormatDataFree();
    m_pIncludeFormat = new CObList;
    if (entities) {
        POSITION pos = entities->GetHeadPosition();
        while (pos) {
            CEntity* copy = static_cast<CEntity*>(entities->GetNext(pos))->Duplicate();
            if (copy)
                m_pIncludeFormat->AddTail(copy);
        }
    }
    if (symHeader232)
        std::memcpy(m_IncludeSymHeader, symHeader232, sizeof m_IncludeSymHeader);
    if (reference136)
        std::memcpy(m_IncludeReference, reference136, sizeof m_IncludeReference);
    if (area)
        m_IncludeRefArea = *area;
    m_bIncludeFormat = 1;
}

int CDLL_Rawfile::Fail(int code, const wchar_t* text)
{
    m_nErrorCode = code;
    m_strError = text ? text : L"";
    return 0;
}

void CDLL_Rawfile::ClearError()
{
    m_nErrorCode = kErrNone;
    m_strError.Empty();
}

void CDLL_Rawfile::ZmnToED(const ZbnHeader& zmn, ZbnHeaderED& ed)
{
    std::memset(&ed, 0, sizeof ed);
    ZbnSetText(ed.tag, CString(zmn.tag));
    // The block of revision 2 is the Ver4.0 layout.
    ed.majorVersion = 4;
    ed.minorVersion = 0;
    ZbnSetText(ed.drawingName, zmn.drawingName);
    ZbnSetText(ed.customer, zmn.secondName);
    ed.createdTime = CPageBlockMap::DateTextToTime(zmn.createdDate);
    ed.editedTime = CPageBlockMap::DateTextToTime(zmn.updatedDate);
    ed.authenticated = zmn.authenticated ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        ZbnSetText(ed.fontName[i], zmn.fontName[i]);
        ed.fontCharSet[i] = zmn.fontCharSet[i];
    }
    ed.pageTableOffset = zmn.pageTableOffset;
    ed.fatOffset = zmn.fatOffset;
    ed.dataOffset = zmn.dataOffset;
    ed.pageCount = zmn.highestPage;
    // The old block names the highest valid page; ours the table's entries.
    ed.pageCapacity = static_cast<std::int16_t>(zmn.pageCapacity + 1);
    ed.fatCount = zmn.clusterCount;
    ed.clusterSize = static_cast<WORD>(zmn.clusterLength);
}

void CDLL_Rawfile::EDToZmn(const ZbnHeaderED& ed, ZbnHeader& zmn)
{
    CopyWide(zmn.drawingName, ZbnText(ed.drawingName));
    CopyWide(zmn.secondName, ZbnText(ed.customer));
    CPageBlockMap::TimeToDateText(ed.createdTime, zmn.createdDate, 10);
    CPageBlockMap::TimeToDateText(ed.editedTime, zmn.updatedDate, 10);
    for (int i = 0; i < 4; ++i) {
        CopyWide(zmn.fontName[i], ZbnText(ed.fontName[i]));
        zmn.fontCharSet[i] = ed.fontCharSet[i];
    }
    zmn.highestPage = ed.pageCount;
}

int CDLL_Rawfile::ReadZmnHeader(CFile& file, ZbnHeader& zmn)
{
    char tag[4] = {};
    const int got = ReadHead(file, tag, 4);
    if (got < 4)
        return Fail(kErrDamaged, L"the drawing file is too short for a header");
    if (std::memcmp(tag, kTagZmn, 4) != 0)
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library reads");
    CDLL_FileRw rw;
    zmn = ZbnHeader{};
    if (!rw.OpendZumenHeaderRead(file, &zmn))
        return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the header block cannot be read" : rw.FileError.GetString());
    // The container must hold together before anyone trusts its numbers.
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(CDrawingContainer::GeometryOf(zmn));
    if (!container.CheckGeometry())
        return Fail(kErrDamaged, container.LastError());
    return 1;
}

int CDLL_Rawfile::ZbnDataCreate(const wchar_t* path, ZbnHeaderED* header)
{
    ClearError();
    if (!path || !*path || !header)
        return Fail(kErrArgument, L"no path or header");
    if (ZbnText(header->tag) != L"#ZMN")
        return Fail(kErrUnsupported, L"only \"#ZMN\" drawings can be created yet");
    // The Ver4.0 container has one fixed geometry; a header asking for
    // another would describe a file that is not there.
    if (header->pageTableOffset != 1792 || header->fatOffset != 10795 || header->dataOffset != 30795 ||
        header->pageCapacity != 3001 || header->fatCount != 10000 || header->clusterSize != 2048)
        return Fail(kErrArgument, L"the header's container geometry is not the Ver4.0 layout");
    CDLL_FileRw rw;
    ZbnHeader zmn{};
    rw.ZbnHeaderInit(&zmn);
    zmn.revision = 2;
    header->pageCount = 0;
    EDToZmn(*header, zmn);
    if (!rw.ZbnDataCreate(path, &zmn))
        return Fail(kErrFile, rw.FileError.GetString());
    m_ZbnHeader = *header;
    m_bHeaderSet = true;
    m_nDrawingType = kDrawingTypeZMN;
    return 1;
}

int CDLL_Rawfile::ZumenHeaderRead(CFile& file)
{
    ClearError();
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return 0;
    ZmnToED(zmn, m_ZbnHeader);
    m_bHeaderSet = true;
    m_nDrawingType = kDrawingTypeZMN;
    return 1;
}

int CDLL_Rawfile::ZumenHeaderWrite(CFile& file, int)
{
    ClearError();
    // A copy that was never filled would blank the drawing's name and dates.
    if (!m_bHeaderSet)
        return Fail(kErrArgument, L"no header has been read or given");
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return 0;
    // The page count is the program's to raise after it changed the table;
    // it never goes past the table.
    if (m_ZbnHeader.pageCount < 0 || m_ZbnHeader.pageCount > zmn.pageCapacity)
        return Fail(kErrArgument, L"the header's page count is outside the page table");
    EDToZmn(m_ZbnHeader, zmn);
    CDLL_FileRw rw;
    if (!rw.ZumenHeaderWrite(file, &zmn))
        return Fail(kErrFile, rw.FileError.GetString());
    return 1;
}

int CDLL_Rawfile::OpenedZbnDataRead(CFile& file, ZbnHeaderED* header, short page, UINT& count, CPageInfo* info,
                                    int)
{
    count = 0;
    if (!ZumenHeaderRead(file))
        return 0;
    if (header)
        *header = m_ZbnHeader;
    if (page == 0)
        return 1;
    if (page < 0 || page >= m_ZbnHeader.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    CDLL_FileRw rw;
    if (GetStartFat(file, page) < 0)
        return m_nErrorCode ? 0 : Fail(kErrNoPage, L"the page does not exist");
    DataInfo block{};
    DataApl apl{};
    if (!rw.OpendZbnDataRead(file, page, &block, &apl))
        return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the page cannot be read" : rw.FileError.GetString());
    entity* records = rw.RecordHead;
    const UINT recordCount = rw.RecordCount;
    rw.RecordHead = rw.RecordTail = nullptr;
    CDataMemConv conv;
    // Old drawings with memo records are known to carry a check byte that
    // does not match; every other page must match it.
    if (rw.CheckSumMismatch && block.memoFlag == 0) {
        conv.FreeStructMemory(records, recordCount);
        return Fail(kErrDamaged, L"the page's check byte does not match its bytes");
    }
    CObList read;
    const int ok = conv.DataConv(&read, nullptr, nullptr, nullptr, records, recordCount);
    conv.FreeStructMemory(records, recordCount);
    if (!ok) {
        POSITION pos = read.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(read.GetNext(pos));
        return Fail(kErrConvert, L"the page's records cannot be made into entities");
    }
    count = static_cast<UINT>(read.GetCount());
    if (m_pList) {
        m_pList->AddTail(&read);
    } else {
        POSITION pos = read.GetHeadPosition();
        while (pos)
            delete static_cast<CEntity*>(read.GetNext(pos));
    }
    if (info)
        CPageBlockMap::FromBlocks(block, apl, *info);
    return 1;
}

int CDLL_Rawfile::OpenedZbnDataWrite(CFile& file, ZbnHeaderED* header, short page, CPageInfo* info, int stamp)
{
    ClearError();
    m_bDataAreaFull = 0;
    if (header) {
        m_ZbnHeader = *header;
        m_bHeaderSet = true;
    }
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return 0;
    // Without a header from the caller the file's own stays as it is.
    if (!m_bHeaderSet) {
        ZmnToED(zmn, m_ZbnHeader);
        m_bHeaderSet = true;
    }
    if (page < 1 || page > zmn.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    CObList empty;
    CObList* list = m_pList ? m_pList : &empty;
    CPageInfo record = info ? *info : CPageInfo{};
    CDataMemConv conv;
    UINT count = 0;
    DataInfo block{};
    DataApl apl{};
    entity* head = nullptr;
    if (!list->IsEmpty()) {
        head = conv.DataStructConvert(list, &record, &block, &apl, count, page, L"", 0);
        if (!head)
            return Fail(kErrConvert, L"the entities cannot be coded as records");
    } else {
        CPageBlockMap::ToBlocks(record, block, apl);
    }
    entity* tail = head;
    while (tail && tail->next)
        tail = tail->next;
    std::unique_ptr<CDLL_FileRw> rw = std::make_unique<CDLL_FileRw>();
    const std::int64_t now = CTime::GetCurrentTime().GetTime();
    if (stamp)
        m_ZbnHeader.editedTime = now;
    m_ZbnHeader.pageCount = zmn.highestPage;
    EDToZmn(m_ZbnHeader, zmn);
    const int ok = rw->ZbnDataFileWrite(file, &zmn, page, count, head, tail, &block, &apl);
    conv.FreeStructMemory(head, count);
    if (!ok) {
        const CString why = rw->FileError;
        if (why == L"no free cluster left") {
            m_bDataAreaFull = 1;
            return Fail(kErrDataFull, why);
        }
        if (why.Find(L"code page 932") >= 0)
            return Fail(kErrConvert, why);
        return Fail(kErrFile, why.IsEmpty() ? L"the page cannot be written" : why.GetString());
    }
    m_ZbnHeader.pageCount = rw->Header.highestPage;
    if (header) {
        header->pageCount = m_ZbnHeader.pageCount;
        if (stamp)
            header->editedTime = m_ZbnHeader.editedTime;
    }
    return 1;
}

int CDLL_Rawfile::GetPageInfo(CFile& file, short page, CPageInfo& info)
{
    ClearError();
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return 0;
    if (page < 1 || page > zmn.pageCapacity)
        return Fail(kErrArgument, L"page number outside the page table");
    CDLL_FileRw rw;
    DataInfo block{};
    DataApl apl{};
    if (!rw.GetPageInfo(file, &block, &apl, page))
        return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the page record cannot be read" : rw.FileError.GetString());
    CPageBlockMap::FromBlocks(block, apl, info);
    return 1;
}

long CDLL_Rawfile::GetStartFat(CFile& file, short page)
{
    ClearError();
    ZbnHeader zmn{};
    if (!ReadZmnHeader(file, zmn))
        return -1;
    if (page < 1 || page > zmn.pageCapacity) {
        Fail(kErrArgument, L"page number outside the page table");
        return -1;
    }
    CDrawingFile access(file);
    CDrawingContainer container(access);
    container.SetGeometry(CDrawingContainer::GeometryOf(zmn));
    const long first = container.StartCluster(page);
    if (first >= zmn.clusterCount) {
        Fail(kErrDamaged, L"the page table names a cluster beyond the FAT");
        return -1;
    }
    return first;
}

int CDLL_Rawfile::IsPageExist(CFile& file, short page)
{
    return GetStartFat(file, page) >= 0 ? 1 : 0;
}

int CDLL_Rawfile::SetDrawingType(CFile& file)
{
    ClearError();
    char tag[4] = {};
    if (ReadHead(file, tag, 4) != 4)
        return Fail(kErrDamaged, L"the drawing file is too short for a header");
    if (std::memcmp(tag, kTagZmn, 4) != 0)
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library reads");
    m_nDrawingType = kDrawingTypeZMN;
    return 1;
}

int CDLL_Rawfile::SetDrawingType(const wchar_t* path)
{
    ClearError();
    if (!path)
        return Fail(kErrArgument, L"no path");
    CFile file;
    try {
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return Fail(kErrFile, L"the drawing file cannot be opened");
        return SetDrawingType(file);
    } catch (...) {
        return Fail(kErrFile, L"the drawing file cannot be read");
    }
}
