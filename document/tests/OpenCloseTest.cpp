// The life cycle of a document: open by kind, the edit-back requests, the
// drawing's header checks, the data-area warning, the way the cross
// references are built, what the close writes and frees, and the OLE items
// in the document's archive.

#include "common/AppShell.h"
#include "document/DocumentAppState.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "document/tests/ViewFixture.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include "document/tests/ResourceScope.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Scratch = KvScratchFolder;

// A drawing of the header-image family with the tag, version bytes and FAT size.
CString MakeHeaderImageDrawing(const Scratch& folder, const char* name, const wchar_t* tag = L"#V70", BYTE major = 1,
                    BYTE minor = 0, int fatCount = 0)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    const CString t(tag);
    // The raw file's type is set from the tag before the create call. The V71 and C71 tags share
    // one type and VX0 has its own. The other tags used here, V70 and C70, fall through to the
    // last branch.
    raw.m_nDrawingType = (t == L"#V71" || t == L"#C71") ? kDrawingTypeV71
                         : t == L"#VX0"                 ? kDrawingTypeVX0
                                                        : kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, tag);
    header.majorVersion = major;
    header.minorVersion = minor;
    // A count of 0 keeps the table and offsets of the initialised header. Otherwise the data start
    // moves behind the table at two units per entry: 500 entries put it at fatOffset + 1000, so
    // dataOffset and fatCount stay consistent.
    if (fatCount > 0) {
        header.fatCount = fatCount;
        header.dataOffset = header.fatOffset + 2 * fatCount;
    }
    // A non-fatal check, because gtest's ASSERT macros need a function returning void. After a
    // failed create the path is still returned, and the caller's open then fails as well.
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    return path;
}

// Creates the file or truncates an existing one. The default argument leaves it with zero length,
// and the text ends at its first NUL since it is written as a C string.
void Touch(const CString& path, const char* bytes = "")
{
    std::ofstream(std::string(CStringA(path)), std::ios::binary) << bytes;
}

// CDocument's close deletes the document when m_bAutoDelete is set. Here the document is a member
// of a local object, so the flag must be off before OnCloseDocument is called.
struct Doc {
    CLentraxDoc doc;
    Doc() { doc.m_bAutoDelete = FALSE; }
};

// Installs itself as the side data for its lifetime and logs the name of each call in order
// instead of touching files. The destructor sets null and not the previous object, so two of these
// must not overlap.
struct RecordingSideData : CDrawingSideData {
    std::vector<std::string> calls;
    // The answers CheckRefFile and LoadRefFile give. A test sets them before the open to steer it
    // into the branch it wants.
    BOOL refValid = TRUE;
    BOOL refLoads = TRUE;
    RecordingSideData() { SetDrawingSideData(this); }
    ~RecordingSideData() override { SetDrawingSideData(nullptr); }
    void LoadSrcFile(CLentraxDoc&) override { calls.push_back("LoadSrc"); }
    void LoadRgcFile(CLentraxDoc&) override { calls.push_back("LoadRgc"); }
    void BuildPageTable(CLentraxDoc&) override { calls.push_back("BuildPageTable"); }
    BOOL CheckRefFile(CLentraxDoc&, const CString&) override
    {
        calls.push_back("CheckRef");
        return refValid;
    }
    void BuildManagedTables(CLentraxDoc&, const CString&, int) override { calls.push_back("BuildManaged"); }
    void DeleteRefFile(CLentraxDoc&, const CString&) override { calls.push_back("DeleteRef"); }
    BOOL LoadRefFile(CLentraxDoc&, const CString&) override
    {
        calls.push_back("LoadRef");
        return refLoads;
    }
    void WriteRefFile(CLentraxDoc&, const CString&) override { calls.push_back("WriteRef"); }
    void SaveSrcFile(CLentraxDoc&) override { calls.push_back("SaveSrc"); }
    void SaveRgcFile(CLentraxDoc&) override { calls.push_back("SaveRgc"); }
    void ExtendDrawingDataArea(const CString&) override { calls.push_back("Extend"); }
    // The calls among the ones named.
    std::vector<std::string> Only(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> out;
        // The outer loop runs over the log, so the result keeps the order of the calls and their
        // repeats. Comparing it with a list therefore checks sequence and count, not just
        // presence.
        for (const auto& c : calls)
            for (const char* n : names)
                if (c == n)
                    out.push_back(c);
        return out;
    }
};

// Copies both settings groups when constructed and puts them back in the destructor, which also
// runs when a failed ASSERT leaves the test early.
struct ReferenceGuard {
    CProgramSettings::Reference saved = TheProgramSettings().reference;
    CProgramSettings::V40 v40 = TheProgramSettings().v40;
    ~ReferenceGuard()
    {
        TheProgramSettings().reference = saved;
        TheProgramSettings().v40 = v40;
    }
};

TEST(OpenDocument, KindComesFromTheExtensionAndUnknownFilesAreRefused)
{
    ResourceScope resources;
    Scratch folder;
    // A value other than the 1 restored below, so that finding 4 in the document shows it was
    // taken from the application state.
    TheDocumentAppState().firstPage = 4;
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"a.ftw", 3}, {"b.STW", 4}, {"c.ssw", 5}, {"d.edp", 0}};
    for (const Case& k : cases) {
        // The files are empty, so the kind cannot come from their content. The upper-case STW
        // shows that the extension need not be in lower case.
        Touch(folder.File(k.name));
        Doc d;
        EXPECT_TRUE(d.doc.OnOpenDocument(folder.File(k.name))) << k.name;
        EXPECT_EQ(d.doc.m_nDocKind, k.kind) << k.name;
        // Opening one of these kinds leaves no file handle in the document.
        EXPECT_EQ(d.doc.m_File.m_hFile, CFile::hFileNull) << k.name;
        EXPECT_EQ(d.doc.m_nFirstPage, 4);
    }
    // The application state outlives this test, so the first page is put back for the tests that
    // follow.
    TheDocumentAppState().firstPage = 1;

    CScriptedUser user;
    const CString unknown = folder.File("notes.txt");
    Touch(unknown);
    Doc d;
    EXPECT_FALSE(d.doc.OnOpenDocument(unknown));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // The message has to contain the full path of the refused file.
    EXPECT_NE(user.LastMessageBoxText().Find(unknown), -1);
    EXPECT_EQ(d.doc.m_File.m_hFile, CFile::hFileNull);
}

TEST(OpenDocument, EditBackRequestsOpenNoFile)
{
    ResourceScope resources;
    CText symbol;
    CDataContainer format;
    for (int which = 0; which < 2; ++which) {
        // A reference into the application state: what is assigned here is what OnOpenDocument
        // finds, and the reset further down clears the same object.
        KvNamedViewRequest& request = TheDocumentAppState().request;
        request = KvNamedViewRequest{};
        request.symbolEdit = which == 0;
        request.formatEdit = which == 1;
        request.sourcePath = L"/nowhere/X.PDW";
        // The pointer is untyped. The two flags above decide whether it is read as a symbol or as
        // a format, so exactly one of them is set in each pass.
        request.object = which == 0 ? static_cast<void*>(&symbol) : static_cast<void*>(&format);
        request.page = 7;
        Doc d;
        // No such file exists, so success means that the request was used instead of the disk.
        EXPECT_TRUE(d.doc.OnOpenDocument(L"/nowhere/X.PDW-7-1234"));
        // Cleared before the checks, so the values compared below must be the document's own, and
        // no later open meets a stale request.
        request = KvNamedViewRequest{};
        EXPECT_EQ(d.doc.m_nDocKind, which == 0 ? 6 : 7);
        EXPECT_EQ(d.doc.m_strEditSourcePath, L"/nowhere/X.PDW");
        EXPECT_EQ(d.doc.m_nEditSourcePage, 7);
        EXPECT_EQ(d.doc.m_nFirstPage, 7);
        EXPECT_EQ(d.doc.m_pEditSymbol, which == 0 ? &symbol : nullptr);
        EXPECT_EQ(d.doc.m_pEditFormat, which == 1 ? &format : nullptr);
        EXPECT_EQ(d.doc.m_File.m_hFile, CFile::hFileNull);
    }
}

TEST(OpenDocument, DrawingHeaderVersionAndClipFlag)
{
    ResourceScope resources;
    Scratch folder;
    struct Case {
        const wchar_t* tag;
        BYTE major;
        BYTE minor;
        bool opens;
        int version;
    } cases[] = {
        {L"#V70", 1, 2, true, 5},  {L"#V70", 1, 3, false, 5}, {L"#V70", 2, 0, false, 5},
        {L"#C70", 1, 0, true, 6},  {L"#V71", 3, 0, true, 7},  {L"#V71", 3, 1, false, 7},
        {L"#C71", 3, 0, true, 8},  {L"#VX0", 1, 2, true, 9},
    };
    int n = 0;
    for (const Case& k : cases) {
        const std::string name = "v" + std::to_string(n++) + ".PDW";
        const CString path = MakeHeaderImageDrawing(folder, name.c_str(), k.tag, k.major, k.minor);
        // Made anew for each case so that its message box count starts at zero: one box for a
        // refusal, none for a drawing that opens.
        CScriptedUser user;
        Doc d;
        EXPECT_EQ(d.doc.OnOpenDocument(path), k.opens ? TRUE : FALSE) << name;
        EXPECT_EQ(user.MessageBoxes().size(), k.opens ? 0u : 1u) << name;
        if (!k.opens) {
            EXPECT_EQ(d.doc.m_File.m_hFile, CFile::hFileNull);
            continue;
        }
        EXPECT_EQ(d.doc.m_nDocKind, 1);
        EXPECT_EQ(d.doc.m_nVersion, k.version) << name;
        // The clip tags are C70 and C71, with versions 6 and 8. Both are even and below 9, so the
        // expression gives 1 for them and 0 for 5, 7 and 9.
        EXPECT_EQ(d.doc.m_bClipFile, (k.version % 2 == 0 && k.version < 9) ? 1 : 0) << name;
        EXPECT_NE(d.doc.m_File.m_hFile, CFile::hFileNull);
        EXPECT_EQ(TheDocumentAppState().symbolExtension, L"STW");
    }
}

TEST(OpenDocument, OldHeaderTakesTheV40SettingsWhateverItsVersion)
{
    ResourceScope resources;
    Scratch folder;
    ReferenceGuard guard;
    auto& v40 = TheProgramSettings().v40;
    // The values differ from one another where they can, so that a mix-up between most of the
    // header fields checked below would show.
    v40.dateForm = 2;
    v40.zerosupresTp = 1;
    v40.zerosupresZp = 0;
    v40.zerosupresEtc = 2;
    v40.cutDevsep = 0;
    const CString path = folder.File("OLD.ZMN");
    {
        // The inner block destroys the raw file object before the document opens the same path.
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        // This initialiser, unlike the V70 one used by the helper above, produces the header that
        // the document recognises as old.
        CDLL_Rawfile::ZbnHeaderInit(&header);
        header.majorVersion = 9;  // would be refused in a newer header
        ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    }
    CScriptedUser user;
    Doc d;
    ASSERT_TRUE(d.doc.OnOpenDocument(path));
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(d.doc.m_bOldHeader, 1);
    EXPECT_EQ(d.doc.m_nVersion, 1);
    const ZbnHeaderED& h = d.doc.m_ZbnHeader;
    EXPECT_EQ(h.dateForm, 2);
    EXPECT_EQ(h.zeroSuppressTP, 1);
    EXPECT_EQ(h.zeroSuppressZP, 0);
    EXPECT_EQ(h.zeroSuppressOther, 2);
    EXPECT_EQ(h.hidePunctuation, 0);
    // Unlike the five fields above, this one does not come from a value assigned in this test.
    EXPECT_EQ(h.powerLineExtension, 50);
    EXPECT_EQ(TheDocumentAppState().symbolExtension, L"SMB");
}

TEST(OpenDocument, FewFreeClustersWarnUnlessSwitchedOff)
{
    ResourceScope resources;
    Scratch folder;
    RecordingSideData side;
    CAppProfile& profile = KvAppShell().GetProfile();
    profile.WriteProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0);
    struct Case {
        int clusters;
        int disabled;
        bool warned;
    } cases[] = {{500, 0, true}, {501, 0, false}, {100, 1, false}};
    int n = 0;
    for (const Case& k : cases) {
        const std::string name = "f" + std::to_string(n++) + ".PDW";
        const CString path = MakeHeaderImageDrawing(folder, name.c_str(), L"#V70", 1, 0, k.clusters);
        // Written for each case, because the dialog of the first case leaves 1 in the profile.
        // Without this the 501 case would stay silent for the wrong reason.
        profile.WriteProfileInt(L"ALERT", L"DISABLE_DATAAREA", k.disabled);
        CScriptedUser user;
        int shown = 0;
        // The handler runs while OnOpenDocument is showing the dialog. It leaves 2121 checked,
        // ticks 1810, whose effect on the profile is checked after the open, and accepts.
        user.OnDialog(600, [&](CDialogDriver& dialog) {
            ++shown;
            EXPECT_EQ(dialog.CheckState(2121), BST_CHECKED);
            EXPECT_EQ(dialog.CheckState(1810), BST_UNCHECKED);
            dialog.Check(1810);
            dialog.Click(IDOK);
        });
        side.calls.clear();
        Doc d;
        EXPECT_TRUE(d.doc.OnOpenDocument(path)) << name;
        EXPECT_EQ(shown, k.warned ? 1 : 0) << name;
        EXPECT_EQ(side.Only({"Extend"}).size(), k.warned ? 1u : 0u) << name;
        if (k.warned) {
            // The warning was switched off by its check box.
            EXPECT_EQ(profile.GetProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0), 1u);
            // After the extension the drawing is held for writing.
            CFile other;
            // This second handle denies nothing itself, so its refusal comes from the way the
            // document holds the file.
            EXPECT_FALSE(other.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        }
    }
    profile.WriteProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0);
}

TEST(OpenDocument, CrossReferencesAreBuiltLoadedOrRebuiltBySettings)
{
    ResourceScope resources;
    Scratch folder;
    const CString path = MakeHeaderImageDrawing(folder, "R.PDW");
    ReferenceGuard guard;
    struct Case {
        int precreate;
        int file;
        BOOL valid;
        BOOL loads;
        // With precreate 0 just the page table is built and the REF file is not looked at. With
        // precreate 1 an invalid file leads to a build, file 0 deletes a valid one and builds, and
        // file 1 loads it, building only when the load fails.
        std::vector<std::string> expected;
    } cases[] = {
        {0, 1, TRUE, TRUE, {"BuildPageTable"}},
        {1, 1, FALSE, TRUE, {"CheckRef", "BuildManaged"}},
        {1, 0, TRUE, TRUE, {"CheckRef", "DeleteRef", "BuildManaged"}},
        {1, 1, TRUE, TRUE, {"CheckRef", "LoadRef"}},
        {1, 1, TRUE, FALSE, {"CheckRef", "LoadRef", "BuildManaged"}},
    };
    for (const Case& k : cases) {
        TheProgramSettings().reference.precreate = k.precreate;
        TheProgramSettings().reference.file = k.file;
        // Installed before the open, with an empty log for each case. The document is declared
        // after it and so is destroyed first, while the side data is still registered.
        RecordingSideData side;
        side.refValid = k.valid;
        side.refLoads = k.loads;
        Doc d;
        ASSERT_TRUE(d.doc.OnOpenDocument(path));
        EXPECT_EQ(side.Only({"BuildPageTable", "CheckRef", "BuildManaged", "DeleteRef", "LoadRef"}), k.expected);
        EXPECT_EQ(side.Only({"LoadSrc", "LoadRgc"}), (std::vector<std::string>{"LoadSrc", "LoadRgc"}));
        // The close writes the side files once.
        d.doc.OnCloseDocument();
        // The three writes are expected in all five cases, even with precreate 0, where the open
        // never checked a REF file.
        EXPECT_EQ(side.Only({"WriteRef", "SaveSrc", "SaveRgc"}),
                  (std::vector<std::string>{"WriteRef", "SaveSrc", "SaveRgc"}));
    }
}

// Stands in as the frame link for its lifetime: it reports a chosen number of views and counts the
// calls made by the close.
struct CountingFrame : CDocumentFrameLink {
    int views = 1;
    int ownerCleared = 0;
    int popupsClosed = 0;
    CountingFrame() { SetDocumentFrameLink(this); }
    ~CountingFrame() override { SetDocumentFrameLink(nullptr); }
    int CountViews() override { return views; }
    void ClearCommandOwnerView() override { ++ownerCleared; }
    void CloseReferencePopups() override { ++popupsClosed; }
};

TEST(CloseDocument, FreesPagesAndClearsTheViewsPage)
{
    ResourceScope resources;
    CountingFrame frame;
    RecordingSideData side;
    // With one view left the close clears the command owner view; with two it must leave it alone.
    for (int views : {1, 2}) {
        frame.views = views;
        frame.ownerCleared = 0;
        Doc d;
        // Set by hand because no file is opened. It makes the close treat the document as a
        // drawing.
        d.doc.m_nDocKind = 1;
        // The page, its list, the text and the option map below are heap objects handed to the
        // document. The test never deletes them; freeing them is the job of the close.
        auto* page = new CDataContainer;
        page->m_nPageNo = 1;
        page->m_pList = new CEntityList(10);
        page->m_pList->AddTail(new CText);
        d.doc.AddLoadedPage(page);
        d.doc.m_pOptionMap = new CMapStringToOb;
        CRecordingView view(1);
        d.doc.AddView(&view);
        side.calls.clear();
        d.doc.OnCloseDocument();
        // Detached by hand, since the view is a local that is destroyed before the document.
        d.doc.RemoveView(&view);
        EXPECT_EQ(frame.ownerCleared, views == 1 ? 1 : 0);
        EXPECT_TRUE(d.doc.m_LoadedPages.IsEmpty());
        EXPECT_EQ(d.doc.m_pOptionMap, nullptr);
        // The page has been freed by now, so a view still pointing to it would hold a dangling
        // pointer.
        EXPECT_EQ(view.m_pPage, nullptr);
    }
    // Other kinds write no REF file.
    side.calls.clear();
    Doc d;
    d.doc.m_nDocKind = 4;
    d.doc.OnCloseDocument();
    EXPECT_TRUE(side.Only({"WriteRef"}).empty());
    // This counter is not reset between closes: two closes of kind 1 and one of kind 4 add up to
    // two.
    EXPECT_EQ(frame.popupsClosed, 2);
}

// Returns the bytes the document serialises, empty if it writes nothing.
std::vector<BYTE> Store(CLentraxDoc& doc)
{
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
        // The archive buffers its output, so it must be closed before the length of the file is
        // read.
        ar.Close();
    }
    // Taken before Detach, which empties the file object. Detach also passes ownership of the
    // malloc'ed block to the caller, hence the free after the copy.
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* block = file.Detach();
    std::vector<BYTE> bytes(block, block + length);
    std::free(block);
    return bytes;
}

TEST(DocumentArchive, ItemsTravelThroughTheArchive)
{
    ResourceScope resources;
    Doc empty;
    // A document without items writes nothing at all, not even a count of zero.
    EXPECT_TRUE(Store(empty.doc).empty());

    // Begins with the PNG signature, which is enough for the item to count as a picture when the
    // setting allows it.
    const BYTE png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    Doc source;
    // Constructing an item with the document adds it there, as the count of 2 below confirms, so
    // it is not deleted here.
    auto* a = new CRectItem(&source.doc);
    a->SetItemData(png, sizeof(png));
    // The bottom lies below zero and under the top value, so the comparison after loading also
    // shows that the rectangle is not normalised on the way.
    a->m_rect.SetRect(1, -2, 30, -40);
    a->m_ptFirst = CDoublePoint(10.0, 20.0);
    a->m_ptSecond = CDoublePoint(110.0, 220.0);
    auto* b = new CRectItem(&source.doc);
    const BYTE text[] = {'h', 'i'};
    b->SetItemData(text, sizeof(text));
    b->m_sizeExtent = CSize(2540, 1270);
    std::vector<BYTE> bytes = Store(source.doc);
    ASSERT_GE(bytes.size(), 4u);
    DWORD count = 0;
    // The stream starts with the number of items as a 4-byte value. It is copied out because the
    // byte buffer gives no alignment guarantee for a DWORD.
    std::memcpy(&count, bytes.data(), 4);
    EXPECT_EQ(count, 2u);

    for (int pictures : {1, 0}) {
        const int saved = TheProgramSettings().disp.pictureObject2;
        TheProgramSettings().disp.pictureObject2 = pictures;
        Doc target;
        // The file reads straight from the vector without owning it, and a new one in each pass
        // starts again at the first byte.
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        target.doc.Serialize(ar);
        // Put back right after loading, before the ASSERTs that could leave the test.
        TheProgramSettings().disp.pictureObject2 = saved;
        POSITION pos = target.doc.GetStartPosition();
        auto* first = dynamic_cast<CRectItem*>(target.doc.GetNextClientItem(pos));
        auto* second = dynamic_cast<CRectItem*>(target.doc.GetNextClientItem(pos));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // A null position after two items means that there is no third.
        EXPECT_EQ(pos, nullptr);
        EXPECT_EQ(first->m_rect, CRect(1, -2, 30, -40));
        EXPECT_EQ(first->m_ptSecond.y, 220.0);
        EXPECT_EQ(first->GetItemData().size(), sizeof(png));
        EXPECT_EQ(second->m_sizeExtent, CSize(2540, 1270));
        // The setting decides whether a picture is made during loading. The item's data arrives in
        // full either way, as the size check above shows in both passes.
        EXPECT_EQ(first->HasPicture(), pictures == 1);
        EXPECT_FALSE(second->HasPicture());  // its data is no picture
    }
}

} // namespace
