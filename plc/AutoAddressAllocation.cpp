/*
 * Gives the checked coils of a drawing consecutive PLC addresses, copies them to the symbols that
 * name those coils, and keeps the choices for this in a text file beside the drawing.
 * BuildDeviceLists turns the cross references into kinds with coils, and MergeMatchFile lays the
 * stored choices over them. Both passes run through WalkAllocationPages and differ in the name
 * attribute and in the plan they hand it. Pass 1 moves on the kinds' running addresses but leaves
 * their coil lists alone, so these must be built again from fresh cross references before pass 2.
 */
#include "plc/AutoAddressAllocation.h"

#include "common/DelimitedText.h"
#include "common/PageReadingOrder.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "files/DocumentPageWalk.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/PcTable.h"
#include "platform/core/CodePage.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "plc/PlcAddressRules.h"
#include "settings/ProgramSettings.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// What the reader keeps of a line and of a field.
constexpr int kLineLimit = 254;
constexpr int kFieldLimit = 63;
// This PLC code gives addresses without the collision test.
constexpr WORD kPlcCodeWithoutCollisionTest = 25;

CSymAttText* FindAtt(CSymbol& symbol, const wchar_t* code)
{
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos != nullptr;) {
        auto* a = static_cast<CSymAttText*>(symbol.m_AttList.GetNext(pos));
        if (CString(a->m_Code) == code)
            return a;
    }
    return nullptr;
}

// Serves const and changeable lists alike; the result's constness follows the list. The pointer
// leads into the vector, so it must not be kept across a push_back. With checkedOnly an unchecked
// kind counts as not found.
template <class Kinds>
auto FindKind(Kinds& kinds, const CString& code, bool checkedOnly) -> decltype(&kinds[0])
{
    for (auto& kind : kinds)
        if (kind.m_strFunctionCode == code && (!checkedOnly || kind.m_bChecked))
            return &kind;
    return nullptr;
}

// A coil is identified by its name together with the device code of its page. Unchecked coils are
// passed over, so a symbol matched by unchecked coils alone gets no address in either pass.
const CDeviceData* FindCoil(const CDeviceKind& kind, const CString& name, const CString& deviceCode)
{
    for (const CDeviceData& coil : kind.m_Coils)
        if (coil.m_bChecked && coil.m_strFunctionCode == name && coil.m_strDeviceCode == deviceCode)
            return &coil;
    return nullptr;
}

// Takes the text after the last tab as the field; FALSE without a tab.
bool PeelRight(CString& rest, CString& field)
{
    // Works from the right: "F1\tM\t100\t1" gives the field "1" and leaves "F1\tM\t100". Only the
    // field is cut to the limit; without a tab both strings stay as they were.
    const int tab = rest.ReverseFind(L'\t');
    if (tab < 0)
        return false;
    field = rest.Mid(tab + 1).Left(kFieldLimit);
    rest = rest.Left(tab);
    return true;
}

// The page's entities as the passes write them: the unmarked ones in the
// reading order of the page, then the marked ones (the change-history copy)
// in their own order. Addresses are given in this order.
std::vector<CEntity*> WritingOrder(CDataContainer& page)
{
    CObList order;
    std::vector<CEntity*> marked;
    for (POSITION pos = page.m_pList->GetHeadPosition(); pos != nullptr;) {
        CEntity* e = page.m_pList->GetNext(pos);
        if (e->m_bOriginal)
            marked.push_back(e);
        else
            order.AddTail(e);
    }
    SortEntitiesByPageDirection(&order, &page.m_PageInfo, FALSE);
    std::vector<CEntity*> all;
    for (POSITION pos = order.GetHeadPosition(); pos != nullptr;)
        all.push_back(static_cast<CEntity*>(order.GetNext(pos)));
    all.insert(all.end(), marked.begin(), marked.end());
    return all;
}

// Each entity keeps its place in the list, as a loaded page has it.
void SetListOrder(CEntityList& list, const std::vector<CEntity*>& order)
{
    // Emptying the list ends the old positions, so m_Pos must be set again from the new AddTail; a
    // stale one would name a node that is gone.
    list.RemoveAll();
    for (CEntity* e : order)
        e->m_Pos = list.AddTail(e);
}

// Writes a page of a pass in its writing order; a refused or failed write
// leaves the list (order and values) as it was.
bool WritePassPage(CLentraxDoc& doc, CWalkedPage& page, int n, const std::vector<CEntity*>& order,
                   const KvPlannedValues& planned, KvPlcPageRun& run)
{
    CEntityList& list = *page.Get()->m_pList;
    // The old order is noted before SetListOrder empties the list, as it is the only way back if
    // the write fails.
    std::vector<CEntity*> before;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        before.push_back(list.GetNext(pos));
    SetListOrder(list, order);
    if (KvWritePlannedValues(doc, page, n, planned, static_cast<int>(planned.size()), run.asked, run.allowed, run))
        return true;
    SetListOrder(list, before);
    return false;
}

// Walks the allocation pages in order. Each symbol of a page (no original)
// that has the name attribute and an address: plan(name, device code) answers
// the address to give it, if any. Then finish(page, n, order, planned) ends
// the walk by answering false.
template <class Plan, class Finish>
bool WalkAllocationPages(CLentraxDoc& doc, BOOL otherPage, const wchar_t* nameCode, Plan plan, Finish finish)
{
    for (int n = 1; n <= doc.m_ZbnHeader.pageCount; ++n) {
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr || !IsAllocationPage(c->m_PageInfo.pageKind, otherPage))
            continue;
        const CString deviceCode = c->m_PageInfo.m_strDeviceCode;
        const std::vector<CEntity*> order = WritingOrder(*c);
        KvPlannedValues planned;
        for (CEntity* e : order) {
            if (e->m_bOriginal || e->m_nType != ENTITY_SYMBOL)
                continue;
            auto* symbol = static_cast<CSymbol*>(e);
            CSymAttText* name = FindAtt(*symbol, nameCode);
            CSymAttText* address = FindAtt(*symbol, L"*fw");
            // Both attributes must be there before plan is asked, because in pass 1 each address
            // it answers is used up; a symbol without "*fw" would otherwise leave a gap in the
            // numbering.
            if (name == nullptr || address == nullptr)
                continue;
            if (std::optional<CString> give = plan(CString(name->m_Value), deviceCode))
                planned.emplace_back(address, std::move(*give));
        }
        if (!finish(page, n, order, planned))
            return false;
    }
    return true;
}

// One walk of pass 1: after a collision no further address is given.
bool RunCoilPass(CLentraxDoc& doc, KvDeviceKinds& kinds, int stepType, BOOL otherPage, KvAllocationRun& run)
{
    const WORD plcCode = doc.m_ZbnHeader.plcType;
    const int plcType = CPcTable::GetType(plcCode);
    bool collided = false;
    auto plan = [&](const CString& coilName, const CString& deviceCode) -> std::optional<CString> {
        CDeviceKind* kind = FindKind(kinds, GetFunctionCode(coilName), true);
        if (kind == nullptr || kind->m_Coils.empty() || FindCoil(*kind, coilName, deviceCode) == nullptr)
            return std::nullopt;
        // After a collision the walk goes on but plans nothing more. The page where it happened is
        // still written if addresses were planned before it; later pages have nothing planned and
        // stay unwritten.
        if (collided)
            return std::nullopt;
        // The kind holds device and number apart, while a coil holds the joined address: device
        // "M" with "100" gives "M100", the text compared with the coils below.
        const CString give = kind->m_strDevice + kind->m_strAddress;
        // Only unchecked coils of the same kind are compared, as they keep their present address.
        // Checked coils are due for new ones, so a match with an old address of theirs does not
        // count.
        if (plcCode != kPlcCodeWithoutCollisionTest) {
            for (const CDeviceData& other : kind->m_Coils)
                if (!other.m_bChecked && other.m_strAddress == give) {
                    collided = true;
                    if (run.collision.IsEmpty())
                        run.collision = give;
                    return std::nullopt;
                }
        }
        // Moved on only once the address is really given, so after a collision the kind still
        // holds the number that collided.
        kind->m_strAddress = NextAddressText(plcType, kind->m_strAddress, stepType);
        return give;
    };
    auto finish = [&](CWalkedPage& page, int n, const std::vector<CEntity*>& order, const KvPlannedValues& planned) {
        // A page given an address is written, even where the text stays.
        return planned.empty() || WritePassPage(doc, page, n, order, planned, run);
    };
    // A false result has two causes, told apart by run.collision: it is filled after a collision
    // and stays empty when only a page write failed.
    return WalkAllocationPages(doc, otherPage, L"*cs", plan, finish) && !collided;
}

}  // namespace

BOOL IsAllocationPage(int pageKind, BOOL otherPage) { return pageKind == 1 || (otherPage && pageKind == 6); }

BOOL AllocationTakesOtherPages() { return TheProgramSettings().autoAddress.otherPage != 0 ? TRUE : FALSE; }

void BuildDeviceLists(const CObList& refManagers, BOOL otherPage, KvDeviceKinds& kinds, BOOL createKinds)
{
    // The first walk only makes kinds and the second only adds coils. Coils are appended without a
    // test for duplicates, so a caller that builds the lists again must clear m_Coils first.
    for (int walk = 0; walk < 2; ++walk) {
        for (POSITION pos = refManagers.GetHeadPosition(); pos != nullptr;) {
            auto* manager = static_cast<CRefManager*>(refManagers.GetNext(pos));
            if (!IsAllocationPage(manager->m_PageInfo.pageKind, otherPage))
                continue;
            for (POSITION at = manager->m_RefList.GetHeadPosition(); at != nullptr;) {
                auto* ref = static_cast<CReference*>(manager->m_RefList.GetNext(at));
                if (CString(ref->Code) != L"*cs")
                    continue;
                const CString name(ref->Name);
                const CString code = GetFunctionCode(name);
                CDeviceKind* kind = FindKind(kinds, code, false);
                if (walk == 0) {
                    if (kind == nullptr && createKinds) {
                        CDeviceKind added;
                        added.m_strFunctionCode = code;
                        kinds.push_back(std::move(added));
                    }
                    continue;
                }
                if (kind == nullptr)
                    continue;
                CDeviceData coil;
                coil.m_strDeviceCode = manager->m_PageInfo.m_strDeviceCode;
                coil.m_strFunctionCode = name;
                coil.m_strAddress = CString(ref->Address);
                coil.m_strCoilComment = CString(ref->MainComment);
                kind->m_Coils.push_back(std::move(coil));
            }
        }
    }
}

CString MatchFilePath(const CString& drawingPath)
{
    const int dot = drawingPath.ReverseFind(L'.');
    if (dot < 0)
        return CString();
    return drawingPath.Left(dot) + L".AAA";
}

// Writes the kinds, then the step type, then one section of coils per kind. A checked kind F1 with
// device M and address 100 becomes "F1\tM\t100\t1", and its coils follow under "[F1]". The kinds
// must come first, because ParseMatchFile looks a section up among the kinds already read.
CString FormatMatchFile(const KvDeviceKinds& kinds, int stepType)
{
    CString text = L"[MATCH]\n";
    for (const CDeviceKind& kind : kinds)
        text.AppendFormat(L"%s\t%s\t%s\t%d\n", kind.m_strFunctionCode.GetString(), kind.m_strDevice.GetString(),
                          kind.m_strAddress.GetString(), kind.m_bChecked ? 1 : 0);
    text.AppendFormat(L"[_STEP_]\n%d\n", stepType);
    for (const CDeviceKind& kind : kinds) {
        text.AppendFormat(L"[%s]\n", kind.m_strFunctionCode.GetString());
        for (const CDeviceData& coil : kind.m_Coils)
            text.AppendFormat(L"%s\t%s\t%d\n", coil.m_strDeviceCode.GetString(), coil.m_strFunctionCode.GetString(),
                              coil.m_bChecked ? 1 : 0);
    }
    return text;
}

// Until the first section header a line is a kind; after it, a line is a coil of the section last
// named. The [_STEP_] header takes the next line, whatever it holds, as the step type.
void ParseMatchFile(const CString& text, KvDeviceKinds& stored, int& stepType)
{
    stored.clear();
    CDeviceKind* section = nullptr;
    bool inSection = false, stepNext = false;
    ForEachTextLine(text, [&](CString line) {
        line.Remove(L'\r');
        line = line.Left(kLineLimit);
        if (stepNext) {
            stepType = _wtoi(line);
            stepNext = false;
            return;
        }
        if (line == L"[MATCH]")
            return;
        if (line == L"[_STEP_]") {
            stepNext = true;
            return;
        }
        if (!line.IsEmpty() && line[0] == L'[') {
            // The last character stands for the closing bracket.
            const CString code = line.GetLength() >= 2 ? line.Mid(1, line.GetLength() - 2) : CString();
            // The pointer into stored stays good because no kind is added once inSection is set.
            // For a code not among the kinds it is null, and the lines of that section are
            // dropped.
            section = FindKind(stored, code.Left(kFieldLimit), false);
            inSection = true;
            return;
        }
        if (line.IsEmpty())
            return;
        CString rest = line, field;
        if (inSection) {
            if (section == nullptr)
                return;
            CDeviceData coil;
            if (PeelRight(rest, field)) {
                coil.m_bChecked = _wtoi(field) != 0 ? 1 : 0;
                if (PeelRight(rest, field)) {
                    coil.m_strFunctionCode = field;
                    coil.m_strDeviceCode = rest.Left(kFieldLimit);
                }
            }
            section->m_Coils.push_back(std::move(coil));
            return;
        }
        CDeviceKind kind;
        // For "F1\tM\t100\t1" this takes 1, then 100, then M, and leaves F1 as the function code.
        // A line without tabs is all function code.
        if (PeelRight(rest, field)) {
            kind.m_bChecked = _wtoi(field) != 0 ? 1 : 0;
            if (PeelRight(rest, field)) {
                kind.m_strAddress = field;
                if (PeelRight(rest, field))
                    kind.m_strDevice = field;
            }
        }
        kind.m_strFunctionCode = rest.Left(kFieldLimit);
        kind.m_nDeviceLength = kind.m_strDevice.GetLength();
        stored.push_back(std::move(kind));
    });
}

BOOL WriteMatchFile(const CString& drawingPath, const KvDeviceKinds& kinds, int stepType)
{
    const CString path = MatchFilePath(drawingPath);
    if (path.IsEmpty())
        return FALSE;
    CString text = FormatMatchFile(kinds, stepType);
    // FormatMatchFile ends lines with a bare LF. They become CR LF here, and ParseMatchFile drops
    // the CR again on reading.
    text.Replace(L"\n", L"\r\n");
    const std::string bytes = WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

BOOL ReadMatchFile(const CString& drawingPath, KvDeviceKinds& stored, int& stepType)
{
    stored.clear();
    const CString path = MatchFilePath(drawingPath);
    std::string bytes;
    if (path.IsEmpty() || !KvReadWholeFile(KvNativePath(path), bytes))
        return FALSE;
    const std::wstring wide = Cp932ToWide(bytes);
    ParseMatchFile(CString(wide.c_str()), stored, stepType);
    return TRUE;
}

// Kinds and coils missing from stored keep their present values, and entries found only in stored
// are ignored. Coils match by device code and name together, so several coils with the same pair
// all get the flag of the first stored match.
void MergeMatchFile(KvDeviceKinds& kinds, const KvDeviceKinds& stored, BOOL coilsOnly)
{
    for (CDeviceKind& kind : kinds) {
        const CDeviceKind* from = nullptr;
        for (const CDeviceKind& s : stored)
            if (s.m_strFunctionCode == kind.m_strFunctionCode) {
                from = &s;
                break;
            }
        if (from == nullptr)
            continue;
        // With coilsOnly the device and running address stay. After pass 1 the file still holds
        // the start addresses, and taking them would undo the advance.
        if (!coilsOnly) {
            kind.m_strDevice = from->m_strDevice;
            kind.m_strAddress = from->m_strAddress;
            kind.m_nDeviceLength = from->m_nDeviceLength;
            kind.m_bChecked = from->m_bChecked;
        }
        for (CDeviceData& coil : kind.m_Coils)
            for (const CDeviceData& s : from->m_Coils)
                if (s.m_strDeviceCode == coil.m_strDeviceCode && s.m_strFunctionCode == coil.m_strFunctionCode) {
                    coil.m_bChecked = s.m_bChecked;
                    break;
                }
    }
}

BOOL AllocateCoilAddresses(CLentraxDoc& doc, KvDeviceKinds& kinds, int stepType, BOOL otherPage,
                           KvAllocationRun& run)
{
    // Pages written before a collision keep their new addresses.
    return RunCoilPass(doc, kinds, stepType, otherPage, run) ? TRUE : FALSE;
}

// Takes the addresses from the coil lists, so these must already hold what pass 1 wrote. If
// several checked coils share name and device code, the first one's address is copied.
BOOL CopyAddressesByCoilName(CLentraxDoc& doc, const KvDeviceKinds& kinds, BOOL otherPage, KvPlcPageRun& run)
{
    auto plan = [&](const CString& coilName, const CString& deviceCode) -> std::optional<CString> {
        const CDeviceKind* kind = FindKind(kinds, GetFunctionCode(coilName), true);
        const CDeviceData* coil = kind != nullptr ? FindCoil(*kind, coilName, deviceCode) : nullptr;
        if (coil == nullptr)
            return std::nullopt;
        return coil->m_strAddress;
    };
    auto finish = [&](CWalkedPage& page, int n, const std::vector<CEntity*>& order, const KvPlannedValues& planned) {
        return planned.empty() || WritePassPage(doc, page, n, order, planned, run);
    };
    return WalkAllocationPages(doc, otherPage, L"*cn", plan, finish) ? TRUE : FALSE;
}
