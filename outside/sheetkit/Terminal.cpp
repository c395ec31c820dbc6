/*
 * Makes terminal lists from a drawing's wire data and lays them out as pages held in m_PageList.
 * SelectMode asks for the kind of list and passes it to MakePages, which can also be called
 * directly. MakePages collects the wires, turns them into rows of text for either external
 * connections or relays, and lets CSheetTable draw them. Failures are reported as FALSE with the
 * reason in m_nError, and each run first frees the pages of the run before.
 */
#include "outside/sheetkit/Terminal.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/linetag/ListPage.h"
#include "outside/linetag/NameLines.h"
#include "outside/linetag/WireNumber.h"
#include "outside/sheetkit/SheetTable.h"
#include "outside/sheetkit/SheetkitSupport.h"
#include "outside/sheetkit/TerminalDialog.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "resources/ids/sheetkit.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

IMPLEMENT_DYNAMIC(CTerminalPage, CObject)

void CTerminalPage::FreeEntities() { CSheetTable::FreeEntities(m_List); }

namespace {

int CellsOfWidth(double width)
{
    const int cells = static_cast<int>((width - 2 * CSheetTable::kTextInset) / (CSheetTable::kTextHeight * 0.5));
    return cells < 1 ? 1 : cells;
}

// Keeps the order of first appearance and drops empty names.
void AddDistinct(std::vector<CString>& names, const CString& name)
{
    if (!name.IsEmpty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Three characters, the first two "*C" in either case, such as "*C1".
bool IsCoilCode(const CString& code)
{
    return code.GetLength() == 3 && code[0] == L'*' && (code[1] == L'C' || code[1] == L'c');
}

// The external device a symbol names: "*KP" (the device), ":" and "*KN"
// (its terminal) when both are there.
CString ExternalName(CSymbol& symbol)
{
    // "M1" and "U" give "M1:U"; with just one of them present, that one stands alone, and with
    // neither the result is empty.
    CString device, terminal;
    symbol.HaveAttribute(L"*KP", device);
    symbol.HaveAttribute(L"*KN", terminal);
    device.Trim();
    terminal.Trim();
    if (!device.IsEmpty() && !terminal.IsEmpty())
        return device + L":" + terminal;
    return device.IsEmpty() ? terminal : device;
}

using SymbolKey = std::pair<int, int>;  // page, place among the page's symbols

// The external device names of the symbols on the pages, by page and place.
std::map<SymbolKey, CString> ExternalNames(CFile& file, const std::set<int>& pages)
{
    std::map<SymbolKey, CString> names;
    for (int page : pages) {
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header{};
        UINT count = 0;
        CPageInfo info;
        if (reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info)) {
            int second = 0;
            for (POSITION pos = list.GetHeadPosition(); pos;) {
                auto* e = static_cast<CEntity*>(list.GetNext(pos));
                if (e->m_bOriginal || e->m_nType != ENTITY_SYMBOL)
                    continue;
                // Counted before the name is looked at, because the place must match the m_nSecond
                // of a wire's connection: a symbol without an external name still takes up a
                // number. Original-drawing copies take none.
                ++second;
                const CString name = ExternalName(*static_cast<CSymbol*>(e));
                if (!name.IsEmpty())
                    names[{page, second}] = name;
            }
        }
        // Runs whether or not the read succeeded, since the list may hold entities either way.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            delete list.GetNext(pos);
    }
    return names;
}

}  // namespace

CTerminal::~CTerminal() { FreePages(); }

void CTerminal::FreePages()
{
    for (POSITION pos = m_PageList.GetHeadPosition(); pos;)
        delete m_PageList.GetNext(pos);
    m_PageList.RemoveAll();
}

// Cancelling also returns TRUE, with m_nResult set to 1, and leaves m_PageList as it was. The
// caller has to look at m_nResult before it takes the pages as newly made.
BOOL CTerminal::SelectMode(CFile& file, const wchar_t* symbolFolder, const wchar_t* extension, CPageInfo& info)
{
    (void)extension;
    m_nError = 0;
    m_nResult = 0;
    {
        // The block ends the library's resource scope together with the dialog, before the pages
        // are made.
        CSheetkitResources resources;
        CTerminalDialog dialog;
        dialog.m_nKind = m_nKind;
        dialog.m_nMode = m_nMode;
        if (dialog.DoModal() != IDOK) {
            m_nResult = 1;
            return TRUE;
        }
        m_nKind = dialog.m_nKind;
        m_nMode = dialog.m_nMode;
    }
    return MakePages(file, symbolFolder, info, m_nKind);
}

BOOL CTerminal::MakePages(CFile& file, const wchar_t* symbolFolder, const CPageInfo& info, int kind)
{
    FreePages();
    m_nError = 0;
    m_nResult = 0;
    // A kind other than kRelay is taken as kExternal.
    m_nKind = kind == kRelay ? kRelay : kExternal;
    try {
        CDLL_Rawfile header;
        if (!header.ZumenHeaderRead(file)) {
            m_nError = kErrLoad;
            return FALSE;
        }
        const int pageCount = header.m_ZbnHeader.pageCount;
        CWireNumber wires;
        if (!wires.CreateWireNo(&file, 1, std::max(pageCount, 1), symbolFolder, 1, 0)) {
            m_nError = kErrLoad;
            return FALSE;
        }
        wires.DataSort(&wires);
        // These point to records inside wires, which has to outlive them. Both kinds of list need
        // at least one numbered wire, though the relay list goes through the unnumbered ones as
        // well.
        std::vector<const CWireRecord*> numbered;
        for (POSITION pos = wires.GetHeadPosition(); pos;) {
            const CWireRecord* r = wires.GetRecord(pos);
            if (!r->m_strWireNo.IsEmpty())
                numbered.push_back(r);
        }
        if (numbered.empty()) {
            m_nError = kErrNoWireNumber;
            return FALSE;
        }

        double paperWidth = 0.0, paperHeight = 0.0;
        KvListPaperSize(&info, paperWidth, paperHeight);
        // The width the column shares are taken from: 2570 on a sheet 2970 wide, and 1600 on a
        // narrow one, so that the columns don't shrink to nothing.
        const double usable = std::max(paperWidth - 2 * CSheetTable::kMargin, 1600.0);
        CString title;
        std::vector<std::vector<CString>> rows;
        std::vector<CSheetTable::Column> columns;

        if (m_nKind == kExternal) {
            // The pages are gathered first, so each is read from the file once, however many
            // connections lie on it.
            std::set<int> pages;
            for (const CWireRecord* r : numbered) {
                for (POSITION pos = r->m_Connects.GetHeadPosition(); pos;)
                    pages.insert(r->GetConnect(pos)->m_nPage);
            }
            const std::map<SymbolKey, CString> external = ExternalNames(file, pages);
            title = SheetkitText(IDS_SHEETKIT_EXTERNAL_TITLE);
            // The last width stays 0 because CSheetTable gives that column whatever is left.
            columns = {{SheetkitText(IDS_SHEETKIT_COLUMN_NUMBER), usable * 0.08, 2},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_WIRE), usable * 0.2, 1},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_PANEL), usable * 0.36, 1},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_EXTERNAL), 0.0, 1}};
            const int panelCells = CellsOfWidth(columns[2].width);
            // The external column has no width of its own, so its cells are reckoned from what the
            // other three leave of usable.
            const int externalCells = CellsOfWidth(usable - columns[0].width - columns[1].width - columns[2].width);
            int number = 0;
            for (const CWireRecord* r : numbered) {
                std::vector<CString> panel, outside;
                for (POSITION pos = r->m_Connects.GetHeadPosition(); pos;) {
                    const CWireConnect* c = r->GetConnect(pos);
                    // A connection whose symbol has an external name goes to the outside column,
                    // the others go to the panel column by device.
                    const auto found = external.find({c->m_nPage, c->m_nSecond});
                    if (found != external.end())
                        AddDistinct(outside, found->second);
                    else
                        AddDistinct(panel, c->m_strDevice);
                }
                // Skipped before number is raised, so the list is numbered without gaps.
                if (outside.empty())
                    continue;
                const std::vector<CString> a = LinetagNameLines(panel, panelCells);
                const std::vector<CString> b = LinetagNameLines(outside, externalCells);
                CString no;
                no.Format(L"%d", ++number);
                // A wire takes as many rows as its longer column needs. With 3 lines of panel
                // names and 1 external line it gets 3 rows, and only the first shows the number
                // and the wire.
                for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
                    rows.push_back({i == 0 ? no : CString(), i == 0 ? r->m_strWireNo : CString(),
                                    i < a.size() ? a[i] : CString(), i < b.size() ? b[i] : CString()});
                }
            }
            if (rows.empty()) {
                m_nError = kErrNoExternal;
                return FALSE;
            }
        } else {
            // Every terminal of a device that has a coil, relay by relay.
            struct Terminal {
                CString terminal;
                CString wire;
            };
            std::map<CString, std::vector<Terminal>> relays;
            // The coils are collected in a pass of their own, because a relay's contacts may turn
            // up on wires that come before the one with its coil.
            std::set<CString> coils;
            for (POSITION pos = wires.GetHeadPosition(); pos;) {
                const CWireRecord* r = wires.GetRecord(pos);
                for (POSITION c = r->m_Connects.GetHeadPosition(); c;) {
                    const CWireConnect* connect = r->GetConnect(c);
                    if (IsCoilCode(connect->m_strCode))
                        coils.insert(connect->m_strDevice);
                }
            }
            for (POSITION pos = wires.GetHeadPosition(); pos;) {
                const CWireRecord* r = wires.GetRecord(pos);
                for (POSITION c = r->m_Connects.GetHeadPosition(); c;) {
                    const CWireConnect* connect = r->GetConnect(c);
                    // A terminal on an unnumbered wire is listed too, with an empty wire column.
                    if (coils.count(connect->m_strDevice))
                        relays[connect->m_strDevice].push_back({connect->m_strTerminal, r->m_strWireNo});
                }
            }
            if (relays.empty()) {
                m_nError = kErrNoRelay;
                return FALSE;
            }
            std::vector<CString> names;
            for (const auto& [name, terminals] : relays)
                names.push_back(name);
            // The map's own order goes by plain string comparison, which would put "R10" before
            // "R2".
            std::stable_sort(names.begin(), names.end(),
                             [](const CString& a, const CString& b) { return SheetkitNaturalCompare(a, b) < 0; });
            title = SheetkitText(IDS_SHEETKIT_RELAY_TITLE);
            columns = {{SheetkitText(IDS_SHEETKIT_COLUMN_NUMBER), usable * 0.08, 2},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_RELAY), usable * 0.3, 1},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_TERMINAL), usable * 0.2, 1},
                       {SheetkitText(IDS_SHEETKIT_COLUMN_WIRE), 0.0, 1}};
            int number = 0;
            for (const CString& name : names) {
                std::vector<Terminal> terminals = relays[name];
                std::stable_sort(terminals.begin(), terminals.end(), [](const Terminal& a, const Terminal& b) {
                    return SheetkitNaturalCompare(a.terminal, b.terminal) < 0;
                });
                bool first = true;
                for (const Terminal& t : terminals) {
                    CString no;
                    // Here the number counts terminals, not relays; the relay's name stands only
                    // in its first row.
                    no.Format(L"%d", ++number);
                    rows.push_back({no, first ? name : CString(), t.terminal, t.wire});
                    first = false;
                }
            }
        }

        CSheetTable table(title, columns, &info);
        for (const auto& row : rows)
            table.Row(row);
        // There is at least one row by now, so at least one page comes back.
        auto pages = table.Finish();
        const int total = static_cast<int>(pages.size());
        for (int i = 0; i < total; ++i) {
            auto* page = new CTerminalPage;
            page->m_List.AddTail(pages[static_cast<size_t>(i)].get());
            // The entities now belong to the new page's list. Emptying the source leaves each of
            // them in one list only.
            pages[static_cast<size_t>(i)]->RemoveAll();
            page->m_strPageName = total > 1 ? SheetkitFormat(IDS_SHEETKIT_PAGE_NAME, title.GetString(), i + 1, total)
                                            : title;
            // Page names are held to 40 characters; a longer one loses its end, where the page
            // count may stand.
            if (page->m_strPageName.GetLength() > 40)
                page->m_strPageName = page->m_strPageName.Left(40);
            m_PageList.AddTail(page);
        }
        return TRUE;
    } catch (CException* e) {
        // Pages already added are dropped, so a failed run leaves the list empty and not half
        // filled.
        e->Delete();
        FreePages();
        m_nError = kErrLoad;
        return FALSE;
    }
}
