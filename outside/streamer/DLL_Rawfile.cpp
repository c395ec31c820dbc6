// The drawing header of every layout, finding a file's layout, creating new
// drawings and the format data of expanded drawings.
#include "outside/streamer/DLL_Rawfile.h"

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/KeptPerFile.h"
#include "fileformats/kvfile/SaveJournal.h"
#include "fileformats/kvfile/ZbnHeader.h"
#include "outside/entcore/Entity.h"
#include "outside/flatten/PageBlockMap.h"
#include "outside/streamer/OpenedDrawing.h"
#include "platform/core/files/File.h"
#include "platform/core/Time.h"

#include <cstring>

namespace {

// The tags are four bytes with no terminator, so they may be compared with memcmp over 4 bytes but
// not with string functions.
constexpr char kTagZmn[4] = {'#', 'Z', 'M', 'N'};
constexpr char kTagClp[4] = {'#', 'C', 'L', 'P'};
// Where a Ver4.0 clip file keeps the offset of its clip area.
constexpr int kZmnClipAreaAt = 1788;

// The caller must hand in at least four readable bytes. Drawings and clip files pass alike,
// because both start with the same header block; OpenDrawing tells them apart afterwards.
bool IsVer40Tag(const void* tag)
{
    return std::memcmp(tag, kTagZmn, 4) == 0 || std::memcmp(tag, kTagClp, 4) == 0;
}

// A fixed text of the old block up to its terminator or its end.
template <int N>
CString Bounded(const wchar_t (&text)[N])
{
    // The bound is tested before the character, so a text that fills all N places without a
    // terminator is read to its end and no further. With N = 4, the places A, B, 0, X give "AB",
    // and A, B, C, D give all four.
    int n = 0;
    while (n < N && text[n])
        ++n;
    return CString(text, n);
}

// Cuts the text to N - 1 characters and ends it with a terminator. A shorter text is padded with
// zeros by wcsncpy, so nothing of the field's former, longer text stays behind it in the file.
template <int N>
void CopyWide(wchar_t (&dst)[N], const CString& text)
{
    std::wcsncpy(dst, text.GetString(), N - 1);
    dst[N - 1] = 0;
}

}  // namespace

// Maps a tag to its drawing type, with 0 for a tag outside this family. Drawing and clip tags of
// one version share a type, so the tag cannot be derived back from the type. Opening, creating and
// the check before a header write all rely on the 0.
int HeaderImageTagType(const CString& tag)
{
    if (tag == L"#V70" || tag == L"#C70" || tag == L"#CL2")
        return kDrawingTypeV70;
    if (tag == L"#V71" || tag == L"#C71")
        return kDrawingTypeV71;
    if (tag == L"#VX0" || tag == L"#PDX")
        return kDrawingTypeVX0;
    return 0;
}

CDLL_Rawfile::CDLL_Rawfile(CObList* list) : m_pList(list)
{
    // The zeroed copy does not count as a header: m_bHeaderSet stays false until a read, a
    // creation or ZbnHeaderRSet fills it, and ZumenHeaderWrite refuses to write before that.
    std::memset(&m_ZbnHeader, 0, sizeof m_ZbnHeader);
}

// Frees the format data alone. The entity list given to the constructor is the caller's and is
// left as it is.
CDLL_Rawfile::~CDLL_Rawfile()
{
    IncludeFormatDataFree();
}

void CDLL_Rawfile::IncludeFormatDataFree()
{
    // The entities are deleted before the list that holds them, and the pointer is cleared so that
    // a second call finds nothing to free. A caller who takes the list over must clear the pointer
    // first, or its entities are deleted here.
    if (m_pIncludeFormat) {
        DeleteEntities(*m_pIncludeFormat);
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
    // The old data goes before the new is copied, so the arguments must not point at this object's
    // own list or blocks: they would be freed or zeroed by now. A block whose argument is null
    // stays zeroed.
    IncludeFormatDataFree();
    m_pIncludeFormat = new CObList;
    if (entities) {
        POSITION pos = entities->GetHeadPosition();
        while (pos) {
            CEntity* copy = static_cast<CEntity*>(entities->GetNext(pos))->Duplicate();
            // An entity that yields no duplicate is left out, so the stored list can be shorter
            // than the one given.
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
    // The flag is set even when every argument was null: the page then has a format, but an empty
    // one.
    m_bIncludeFormat = 1;
}

// Records the failure and returns 0, so a method can leave with "return Fail(...)" and pass the
// failure on. A later call overwrites the earlier code and text.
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
    // Fields without a counterpart in the old block end up zero. One is the clip-area offset,
    // which OpenDrawing fills in afterwards for a "#CLP" file.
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
    for (int i = 0; i < kZbnInfoCount; ++i) {
        // The information texts go through Bounded because a text may fill its field to the last
        // place without a terminator.
        ZbnSetText(ed.userEntry[i].key, Bounded(zmn.infoKey[i]));
        ZbnSetText(ed.userEntry[i].description, Bounded(zmn.infoName[i]));
        ZbnSetText(ed.userEntry[i].value, Bounded(zmn.infoText[i]));
        ed.zmnInfoFlag[i] = zmn.infoFlag[i];
    }
    ed.zmnTypeCode = zmn.typeCode;
    ZbnSetText(ed.zmnTypeText, Bounded(zmn.typeText));
    ZbnSetText(ed.zmnNoteText, Bounded(zmn.noteText));
    ed.zmnModeCode = zmn.modeCode;
    ed.zmnModeByte = zmn.modeByte;
    ed.zmnModeFlag = zmn.modeFlag;
    ZbnSetText(ed.zmnModeText, Bounded(zmn.modeText));
    ZbnSetText(ed.zmnSealCode, Bounded(zmn.authenticationCode));
    ZbnSetText(ed.zmnSealId, Bounded(zmn.authenticationId));
}

// Changes just the fields that have a counterpart and leaves the rest of zmn, such as the table
// offsets and the cluster count, as passed in. The caller must therefore start from a filled
// block: the file's own for a header write, a new drawing's defaults for a creation.
void CDLL_Rawfile::EDToZmn(const ZbnHeaderED& ed, ZbnHeader& zmn)
{
    // The clip conversion turns a "#CLP" file into a drawing by its tag.
    const CString tag = ZbnText(ed.tag);
    if (tag == L"#ZMN" || tag == L"#CLP")
        CopyWide(zmn.tag, tag);
    CopyWide(zmn.drawingName, ZbnText(ed.drawingName));
    CopyWide(zmn.secondName, ZbnText(ed.customer));
    CPageBlockMap::TimeToDateText(ed.createdTime, zmn.createdDate, 10);
    CPageBlockMap::TimeToDateText(ed.editedTime, zmn.updatedDate, 10);
    for (int i = 0; i < 4; ++i) {
        CopyWide(zmn.fontName[i], ZbnText(ed.fontName[i]));
        zmn.fontCharSet[i] = ed.fontCharSet[i];
    }
    // Of the container's numbers only the page count goes back. Taking the offsets from the copy
    // too could make the block point away from the file's real tables.
    zmn.highestPage = ed.pageCount;
    for (int i = 0; i < kZbnInfoCount; ++i) {
        CopyWide(zmn.infoKey[i], ZbnText(ed.userEntry[i].key));
        CopyWide(zmn.infoName[i], ZbnText(ed.userEntry[i].description));
        CopyWide(zmn.infoText[i], ZbnText(ed.userEntry[i].value));
        zmn.infoFlag[i] = ed.zmnInfoFlag[i];
    }
    zmn.typeCode = ed.zmnTypeCode;
    CopyWide(zmn.typeText, ZbnText(ed.zmnTypeText));
    CopyWide(zmn.noteText, ZbnText(ed.zmnNoteText));
    zmn.modeCode = ed.zmnModeCode;
    zmn.modeByte = ed.zmnModeByte;
    zmn.modeFlag = ed.zmnModeFlag;
    CopyWide(zmn.modeText, ZbnText(ed.zmnModeText));
    // The seal stays the file's: a write never forges it, and drops it only
    // when the caller's copy says it was cleared (an authenticated drawing
    // whose user agreed to lose the stamp).
    if (!ed.authenticated) {
        zmn.authenticated = 0;
        zmn.authenticationCode[0] = 0;
        zmn.authenticationId[0] = 0;
    }
}

int CDLL_Rawfile::ReadZmnHeader(CFile& file, ZbnHeader& zmn)
{
    char tag[4] = {};
    CDrawingFile access(file);
    if (access.ReadAt(0, tag, 4) < 4)
        return Fail(kErrDamaged, L"the drawing file is too short for a header");
    // The tag is tested before the block is read, so a foreign file is reported as unsupported and
    // not as damaged.
    if (!IsVer40Tag(tag))
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library reads");
    CDLL_FileRw rw;
    zmn = ZbnHeader{};
    // The header read checks the tables against the file, as it does for
    // every reader of the family.
    if (!rw.OpendZumenHeaderRead(file, &zmn))
        return Fail(kErrDamaged, rw.FileError.IsEmpty() ? L"the header block cannot be read" : rw.FileError.GetString());
    return 1;
}

int CDLL_Rawfile::OpenDrawing(CFile& file, OpenedDrawing& drawing)
{
    BYTE head[4] = {};
    CDrawingFile access(file);
    if (access.ReadAt(0, head, 4) < 4)
        return Fail(kErrDamaged, L"the drawing file is too short for a header");
    // A reused structure must not carry values of a former file into this one.
    drawing = OpenedDrawing{};
    // The header-image family stores its tag as UTF-16, the others as bytes.
    if (head[0] == '#' && head[1] == 0)
        return OpenHeaderImage(file, drawing, nullptr);
    // The program stamps "#VX0" and "#PDX" as four bytes over a copy of any
    // drawing: the copy's tables tell its layout.
    if (std::memcmp(head, "#VX0", 4) == 0 || std::memcmp(head, "#PDX", 4) == 0) {
        // The bytes 0, 0x20, 0, 0 make 8192 in little-endian order, the size of the new family's
        // header. A copy that shows them here is opened as that family; other bytes, or a file too
        // short to have them, lead to the header image.
        BYTE table[4] = {};
        if (access.ReadAt(2923, table, 4) == 4 && table[0] == 0 && table[1] == 0x20 && table[2] == 0 && table[3] == 0)
            return OpenNewFamily(file, drawing);
        // Each tag byte is widened to one character. The tag goes along separately because the
        // stamp overwrote the first two UTF-16 characters of the record's own tag, which no longer
        // decodes to a known one.
        const CString tag(std::wstring(head, head + 4).c_str());
        return OpenHeaderImage(file, drawing, tag);
    }
    if (!IsVer40Tag(head))
        return OpenNewFamily(file, drawing);
    if (!ReadZmnHeader(file, drawing.zmn))
        return 0;
    ZmnToED(drawing.zmn, drawing.header);
    drawing.layout = DrawingLayout::Ver40;
    drawing.drawingType = kDrawingTypeZMN;
    if (std::memcmp(head, kTagClp, 4) == 0) {
        // The offset is put together from single bytes, lowest first, whatever the machine's byte
        // order: 0x10, 0x27, 0, 0 gives 10000.
        BYTE at[4] = {};
        if (access.ReadAt(kZmnClipAreaAt, at, 4) != 4)
            return Fail(kErrDamaged, L"the clip file's header is cut short");
        drawing.header.clipAreaOffset = static_cast<std::int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) | (at[3] << 24));
        drawing.drawingType = kDrawingTypeCLP;
    }
    // CheckTables is not called on this path, since ReadZmnHeader has already had the tables
    // checked against the file.
    drawing.geometry = CDrawingContainer::GeometryOf(drawing.zmn);
    drawing.recordSize = 1024;
    ClampPageCount(drawing.header, drawing.geometry);
    m_nDrawingType = drawing.drawingType;
    return 1;
}

// The result is shared and const because later callers may receive the same object; a method that
// has to change the drawing needs its own from OpenDrawing.
std::shared_ptr<const OpenedDrawing> CDLL_Rawfile::KeptDrawing(CFile& file)
{
    CDrawingFile access(file);
    CDrawingFile::Stamp stamp;
    bool keepable = false;
    if (auto kept = CKeptPerFile<OpenedDrawing>::Find(access, stamp, keepable)) {
        // A hit skips OpenDrawing, which would otherwise set the type, so it is set here to keep
        // both paths alike.
        m_nDrawingType = kept->drawingType;
        return kept;
    }
    auto drawing = std::make_shared<OpenedDrawing>();
    if (!OpenDrawing(file, *drawing))
        return nullptr;
    // Only a successful opening gets this far, so a failure is not kept and the next call tries
    // the file again.
    if (keepable)
        CKeptPerFile<OpenedDrawing>::Keep(stamp, drawing);
    return drawing;
}

int CDLL_Rawfile::OpenHeaderImage(CFile& file, OpenedDrawing& drawing, const wchar_t* stampedTag)
{
    std::vector<BYTE> image(kZbnHeaderEDSize);
    CDrawingFile access(file);
    if (access.ReadAt(0, image.data(), kZbnHeaderEDSize) != kZbnHeaderEDSize)
        return Fail(kErrDamaged, L"the drawing header is cut short");
    ZbnHeaderED& ed = drawing.header;
    DecodeZbnHeaderED(image.data(), image.size(), ed);
    // The stamped tag must replace the decoded one before the type is looked up, or the file would
    // be refused as unsupported.
    if (stampedTag)
        ZbnSetText(ed.tag, stampedTag);
    const int type = HeaderImageTagType(ZbnText(ed.tag));
    if (type == 0)
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library reads");
    drawing.layout = DrawingLayout::HeaderImage;
    drawing.drawingType = type;
    drawing.recordSize = DrawingTypePageRecordSize(type);
    // The record's size is passed as the header's end, so a page table that starts inside the
    // record is refused.
    if (!CheckTables(file, drawing, kZbnHeaderEDSize))
        return 0;
    m_nDrawingType = type;
    return 1;
}

// Copies the table numbers out of the header and has the container check them against the file.
// The page count is limited last, once the page capacity it is measured by has passed the checks.
int CDLL_Rawfile::CheckTables(CFile& file, OpenedDrawing& drawing, int headerEnd)
{
    const ZbnHeaderED& ed = drawing.header;
    DrawingGeometry& g = drawing.geometry;
    g.pageTablePos = ed.pageTableOffset;
    g.fatPos = ed.fatOffset;
    g.dataPos = ed.dataOffset;
    // The header counts the table's entries, the geometry the highest page number: 3001 entries
    // give pages up to 3000.
    g.pageCapacity = ed.pageCapacity - 1;
    g.fatCount = ed.fatCount;
    g.clusterLength = ed.clusterSize;
    if (g.pageTablePos < headerEnd || g.pageCapacity < 1)
        return Fail(kErrDamaged, L"the drawing's page table overlaps its header");
    CDrawingFile access(file);
    CDrawingContainer container(access);
    SetDrawingGeometry(container, g);
    if (!container.CheckGeometry())
        return Fail(kErrDamaged, container.LastError());
    ClampPageCount(drawing.header, g);
    return 1;
}

// Leaves the count between 0 and the highest page. With 3000 as the highest page, -1 becomes 0,
// 3005 becomes 3000, and 12 stays.
void CDLL_Rawfile::ClampPageCount(ZbnHeaderED& header, const DrawingGeometry& geometry)
{
    // A page count past the page table is damage of the count only: the
    // pages the table holds are read (as the drawing-file library reads
    // them), and the next header write puts a true count back.
    if (header.pageCount < 0)
        header.pageCount = 0;
    else if (header.pageCount > geometry.pageCapacity)
        header.pageCount = static_cast<std::int16_t>(geometry.pageCapacity);
}

int CDLL_Rawfile::FailContainerWrite(const CDrawingContainer& container)
{
    // A full data area gets its own code and flag, so a caller can tell a drawing without free
    // clusters from a file that cannot be written.
    if (container.DataAreaFull()) {
        m_bDataAreaFull = 1;
        return Fail(kErrDataFull, container.LastError());
    }
    return Fail(kErrFile, container.LastError());
}

int CDLL_Rawfile::LoadContainer(OpenedDrawing& drawing, CDrawingContainer& container)
{
    // The geometry has to be set before LoadFat, as it says where the FAT lies and how many
    // entries it has.
    SetDrawingGeometry(container, drawing.geometry);
    if (!container.LoadFat())
        return Fail(kErrDamaged, container.LastError());
    return 1;
}

int CDLL_Rawfile::ZumenHeaderRead(CFile& file)
{
    ClearError();
    OpenedDrawing drawing;
    if (!OpenDrawing(file, drawing))
        return 0;
    // The copy is replaced only after the whole opening succeeded; a failed read leaves the former
    // copy in place.
    m_ZbnHeader = drawing.header;
    m_bHeaderSet = true;
    return 1;
}

int CDLL_Rawfile::ZumenHeaderRead(const wchar_t* path)
{
    ClearError();
    if (!path || !*path)
        return Fail(kErrArgument, L"no path");
    CFile file;
    try {
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return Fail(kErrFile, L"the drawing file cannot be opened");
        // A failure inside the overload returns 0 with its own code and text. The catch below is
        // for exceptions alone, which become kErrFile and do not reach the caller.
        return ZumenHeaderRead(file);
    } catch (...) {
        return Fail(kErrFile, L"the drawing file cannot be read");
    }
}

int CDLL_Rawfile::ZbnDataRead(const wchar_t* path, ZbnHeaderED* header, short, UINT& count, CPageInfo*, int)
{
    // The count is 0 on success too, because no page is read here.
    count = 0;
    if (!ZumenHeaderRead(path))
        return 0;
    if (header)
        *header = m_ZbnHeader;
    return 1;
}

int CDLL_Rawfile::ZumenHeaderWrite(CFile& file, int)
{
    ClearError();
    // A copy that was never filled would blank the drawing's name and dates.
    if (!m_bHeaderSet)
        return Fail(kErrArgument, L"no header has been read or given");
    OpenedDrawing drawing;
    // The file is opened anew so that its present layout and tables, not those of the copy, decide
    // how the header is written. This also sets the drawing type from the file.
    if (!OpenDrawing(file, drawing))
        return 0;
    CSaveJournal save(file);
    if (!WriteHeader(file, drawing))
        return 0;
    // Success needs both the header write and the commit; a failed write returns earlier and does
    // not reach the commit.
    return save.Commit() ? 1 : Fail(kErrFile, save.LastError().GetString());
}

int CDLL_Rawfile::CheckHeaderCopy(const OpenedDrawing& drawing, int pageCount)
{
    // The page count is the program's to raise after it changed the table;
    // it never goes past the table.
    if (pageCount < 0 || pageCount > drawing.geometry.pageCapacity)
        return Fail(kErrArgument, L"the header's page count is outside the page table");
    BYTE tag[4];
    for (int i = 0; i < 4; ++i)
        tag[i] = static_cast<BYTE>(m_ZbnHeader.tag[i]);
    // A Ver4.0 drawing accepts any tag, because EDToZmn ignores all but "#ZMN" and "#CLP" and
    // leaves the file's tag standing. The other layouts write the copy's tag, so it must belong to
    // their family; for the new family it must also end after four characters.
    const bool fits = drawing.layout == DrawingLayout::Ver40       ? true
                      : drawing.layout == DrawingLayout::NewFamily ? NewFamilyTagType(tag) != 0 && m_ZbnHeader.tag[4] == 0
                                                                   : HeaderImageTagType(ZbnText(m_ZbnHeader.tag)) != 0;
    if (!fits)
        return Fail(kErrArgument, L"the header's tag does not fit the drawing's layout");
    return 1;
}

int CDLL_Rawfile::WriteHeader(CFile& file, OpenedDrawing& drawing)
{
    if (!CheckHeaderCopy(drawing, m_ZbnHeader.pageCount))
        return 0;
    CDrawingFile access(file);
    switch (drawing.layout) {
    case DrawingLayout::Ver40: {
        // Starts from the block as read from the file, so whatever the copy cannot express is
        // written back unchanged.
        ZbnHeader zmn = drawing.zmn;
        EDToZmn(m_ZbnHeader, zmn);
        CDLL_FileRw rw;
        // A text that the file's code page cannot hold is reported as kErrText, apart from real
        // file errors, since other text would cure it.
        if (!rw.ZumenHeaderWrite(file, &zmn))
            return Fail(rw.TextNotConvertible ? kErrText : kErrFile, rw.FileError.GetString());
        // The block keeps days only: the copy says what a read gives back.
        m_ZbnHeader.createdTime = CPageBlockMap::DateTextToTime(zmn.createdDate);
        m_ZbnHeader.editedTime = CPageBlockMap::DateTextToTime(zmn.updatedDate);
        return 1;
    }
    case DrawingLayout::NewFamily:
        return WriteNewFamilyHeader(file, drawing);
    case DrawingLayout::HeaderImage: {
        // The tables are the file's, whatever the copy says.
        const ZbnHeaderED out = WithFileTables(m_ZbnHeader, drawing.header);
        std::vector<BYTE> image(kZbnHeaderEDSize);
        EncodeZbnHeaderED(out, image.data());
        if (!access.WriteAt(0, image.data(), kZbnHeaderEDSize) || !access.Flush())
            return Fail(kErrFile, L"the drawing header cannot be written");
        // Taken over only after the write and the flush succeeded, so the drawing keeps describing
        // what the file holds.
        drawing.header = out;
        return 1;
    }
    default:
        return Fail(kErrUnsupported, L"the drawing's layout is not one this library writes");
    }
}

// The drawing type set beforehand selects the layout. The caller's header is changed as well: it
// receives the tag and a page count of 0 on the paths shown here, and the object's copy is then
// taken from it.
int CDLL_Rawfile::ZbnDataCreate(const wchar_t* path, ZbnHeaderED* header)
{
    ClearError();
    if (!path || !*path || !header)
        return Fail(kErrArgument, L"no path or header");
    int ok = 0;
    switch (m_nDrawingType) {
    case kDrawingTypePDN:
    case kDrawingTypeCL2Write:
    case kDrawingTypeV50:
        ok = CreateNewFamily(path, *header);
        break;
    case kDrawingTypeV70:
    case kDrawingTypeV71:
    case kDrawingTypeVX0:
        ok = CreateHeaderImage(path, *header);
        break;
    default: {
        // The Ver4.0 container has one fixed geometry; a header asking for
        // another would describe a file that is not there.
        if (header->pageTableOffset != 1792 || header->fatOffset != 10795 || header->dataOffset != 30795 ||
            header->pageCapacity != 3001 || header->fatCount != 10000 || header->clusterSize != 2048)
            return Fail(kErrArgument, L"the header's container geometry is not the Ver4.0 layout");
        ZbnSetText(header->tag, L"#ZMN");
        CDLL_FileRw rw;
        ZbnHeader zmn{};
        rw.ZbnHeaderInit(&zmn);
        zmn.revision = 2;
        header->pageCount = 0;
        // Kept before EDToZmn overwrites the entries, as the loop below needs the original values.
        const ZbnHeader defaults = zmn;
        EDToZmn(*header, zmn);
        // Entries the caller left empty keep a new drawing's defaults.
        for (int i = 0; i < kZbnInfoCount; ++i) {
            const ZbnUserEntry& e = header->userEntry[i];
            // An entry counts as empty only when key, description and value are all empty. One
            // with just a key is the caller's and keeps its blank description and value.
            if (e.key[0] == 0 && e.description[0] == 0 && e.value[0] == 0) {
                std::memcpy(zmn.infoKey[i], defaults.infoKey[i], sizeof zmn.infoKey[i]);
                std::memcpy(zmn.infoName[i], defaults.infoName[i], sizeof zmn.infoName[i]);
                std::memcpy(zmn.infoText[i], defaults.infoText[i], sizeof zmn.infoText[i]);
                zmn.infoFlag[i] = defaults.infoFlag[i];
            }
        }
        if (!rw.ZbnDataCreate(path, &zmn))
            return Fail(kErrFile, rw.FileError.GetString());
        // The branch serves every type not listed above, so the type is set to the one really
        // written and later calls code the file correctly.
        m_nDrawingType = kDrawingTypeZMN;
        ok = 1;
    }
    }
    if (!ok)
        return 0;
    // Copied after the creation, so that it holds the tag and page count which the creation put
    // into the header.
    m_ZbnHeader = *header;
    m_bHeaderSet = true;
    return 1;
}

int CDLL_Rawfile::CreateHeaderImage(const wchar_t* path, ZbnHeaderED& header)
{
    // With the type of "#V70", a header tagged "#C70" keeps its tag, while one tagged "#V71" is
    // retagged "#V70". In the same way "#PDX" survives under the type of "#VX0".
    if (HeaderImageTagType(ZbnText(header.tag)) != m_nDrawingType || m_nDrawingType == 0) {
        // The drawing type decides the layout; the tag follows unless it is
        // already one of the type's own.
        const wchar_t* tag = m_nDrawingType == kDrawingTypeV70 ? L"#V70"
                             : m_nDrawingType == kDrawingTypeV71 ? L"#V71"
                                                                 : L"#VX0";
        ZbnSetText(header.tag, tag);
    }
    // The sums are made in 64 bits so that large header values cannot overflow and slip through
    // the check. A table at 20000 with 3001 entries needs a FAT at 29003 or later, and 10000 FAT
    // entries there need the data at 49003 or later. Gaps between the areas are allowed.
    const long long table = header.pageTableOffset;
    const long long fat = header.fatOffset;
    const long long data = header.dataOffset;
    // "Laid out by the header": the header's numbers must describe a file
    // whose areas follow one another.
    if (table < kZbnHeaderEDSize || header.pageCapacity < 2 || fat < table + 3LL * header.pageCapacity ||
        header.fatCount < 1 || header.fatCount > kFatEnd || data < fat + 2LL * header.fatCount ||
        header.clusterSize < kMinClusterLength || header.clusterSize > kLongestCluster)
        return Fail(kErrArgument, L"the header's container geometry does not hold together");
    header.pageCount = 0;
    // The file ends where its data area begins, so a new drawing has no clusters yet. Gaps between
    // header and tables stay zero.
    std::vector<BYTE> bytes(static_cast<std::size_t>(data), 0);
    EncodeZbnHeaderED(header, bytes.data());
    // A page entry takes 3 bytes and a FAT entry 2; filling both tables with 0xFF leaves every
    // page absent and every cluster free.
    std::memset(bytes.data() + table, 0xFF, 3 * static_cast<std::size_t>(header.pageCapacity));
    std::memset(bytes.data() + fat, 0xFF, 2 * static_cast<std::size_t>(header.fatCount));
    // The file is built under a temporary name in the target's folder, so an existing drawing at
    // the path stays whole until the finished file replaces it.
    const CString temp = CDrawingFile::TempPathBeside(path);
    {
        CDrawingFile out;
        if (!out.Create(temp) || !out.WriteAt(0, bytes.data(), static_cast<int>(bytes.size())) || !out.Close()) {
            CDrawingFile::Remove(temp);
            return Fail(kErrFile, L"the drawing file cannot be created");
        }
    }
    // Runs after the block above has ended, so the temporary file is closed before it is renamed.
    // If the rename fails, the temporary file is removed.
    if (!CDrawingFile::ReplaceWith(temp, path)) {
        CDrawingFile::Remove(temp);
        return Fail(kErrFile, L"the drawing file cannot be put in place");
    }
    return 1;
}

int CDLL_Rawfile::ZbnHeaderWSet(BYTE* buffer) const
{
    if (!buffer)
        return 0;
    // The buffer must hold kHeaderImageSize bytes. The zeros behind the encoded record are part of
    // the format: ZbnHeaderRSet refuses an image without them.
    std::memset(buffer, 0, kHeaderImageSize);
    EncodeZbnHeaderED(m_ZbnHeader, buffer);
    return 1;
}

// Tests the tail before it decodes, so a refused buffer leaves the copy untouched. The 0 comes
// without an error code or text, and the drawing type is not changed, so the caller sets it where
// it matters.
int CDLL_Rawfile::ZbnHeaderRSet(const BYTE* buffer)
{
    if (!buffer)
        return 0;
    // The image is the record followed by zeros; anything else there is not
    // one of ours.
    for (int i = kZbnHeaderEDSize; i < kHeaderImageSize; ++i)
        if (buffer[i] != 0)
            return 0;
    DecodeZbnHeaderED(buffer, kZbnHeaderEDSize, m_ZbnHeader);
    m_bHeaderSet = true;
    return 1;
}

int CDLL_Rawfile::SetDrawingType(CFile& file)
{
    ClearError();
    OpenedDrawing drawing;
    // The opened drawing is dropped; what the caller gets is the drawing type that OpenDrawing set
    // on the way, or the error it left.
    return OpenDrawing(file, drawing);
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
        // The overload clears the error again and then reports its own, so an unsupported tag
        // still arrives as kErrUnsupported and not as a file error.
        return SetDrawingType(file);
    } catch (...) {
        return Fail(kErrFile, L"the drawing file cannot be read");
    }
}
