/*
 * Gives the coil and contact terminals of devices their pin numbers from the pin master and writes
 * them into the drawing's symbols. Terminals come from the wire list and are sorted by device
 * name; BuildGroups then makes a group of each run of equal names, holding the index of its first
 * terminal, so sorting again afterwards would break the groups. Pins already drawn are collected
 * against the groups, checked, and claim their slots before AllocateAll hands out the rest.
 * Contacts and coils that do not fit are noted in m_overflow. WritePages comes last and leaves
 * symbols with a valid pin record alone.
 */
#include "devices/pins/PinAllocation.h"

#include "common/PageGrid.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/flatten/PageInfo.h"
#include "outside/linetag/SymbolPoints.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/OpenedDrawing.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/files/File.h"
#include "symbols/SymbolAttributes.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsPinDeviceCode(const CString& code)
{
    static const wchar_t* const codes[] = {L"*CS", L"*CN", L"*CR", L"*CZ", L"*AD", L"*AP",
                                           L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS", L"*BZ"};
    for (const wchar_t* c : codes)
        if (code == c)
            return true;
    return false;
}

bool IsSetCoilCode(const CString& code) { return code == L"*CS" || code == L"*CN" || code == L"*CZ"; }

// The tolerance is inclusive: 100 and 101 count as equal with a tolerance of 1.
bool Within(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

CString PageLineKey(int page, int line)
{
    CString key;
    key.Format(L"%04d%03d", page, line);
    return key;
}

// Items with equal keys keep their order. The key is built anew for each comparison, so it must
// depend on nothing but the item.
template <typename T, typename Key>
void StableSortByKey(std::vector<T>& items, Key key)
{
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a).Compare(key(b)) < 0; });
}

}  // namespace

// Side 0 is an A contact, 1 a B contact, 2 a coil, and -1 a code that is no pin device. For a
// contact, side + 1 is the column of its own pin in m_Pins and in the slots; column 0 is the
// common.
int PinSideOfCode(const CString& code)
{
    if (code == L"*AS" || code == L"*AP" || code == L"*AD" || code == L"*AZ")
        return 0;
    if (code == L"*BS" || code == L"*BP" || code == L"*BD" || code == L"*BZ")
        return 1;
    return IsPinDeviceCode(code) ? 2 : -1;
}

CPinAllocation::CPinAllocation(const CPinData& coilPins, const CPinMasterList& master)
    : m_coilPins(coilPins), m_master(master)
{
}

// Takes out the first separator and leaves later ones: with '-' as separator, "R-1-2" becomes
// "R1-2". A separator of 0 turns this off. Terminals, drawn records and symbols all pass through
// here, because their names are compared for equality afterwards.
CString CPinAllocation::CleanName(CString name) const
{
    if (m_separator != 0) {
        const int at = name.Find(m_separator);
        if (at >= 0)
            name.Delete(at, 1);
    }
    return name;
}

// ---- terminals and groups ----

void CPinAllocation::AddTerminal(const CString& device, const CString& code, const CString& wireNo, int wire,
                                 const CDoublePoint& pos, int page, int direction, int line)
{
    auto t = std::make_unique<CPinLayout>();
    t->device = CleanName(device);
    t->code = code;
    t->wireNo = wireNo;
    t->wire = wire;
    t->pos = pos;
    t->page = static_cast<WORD>(page);
    t->direction = static_cast<BYTE>(direction != 0);
    t->line = static_cast<WORD>(line);
    // A code that is no pin device would turn -1 into 255 here; BuildTerminals filters such codes
    // out before the call.
    t->side = static_cast<BYTE>(PinSideOfCode(code));
    m_terminals.push_back(std::move(t));
}

// The question about unnumbered wires is put at most once, at the first pin terminal on such a
// wire. If it is answered with false, the build stops and the terminals added so far stay in
// m_terminals. Without a callback the build goes on.
bool CPinAllocation::BuildTerminals(const CWireNumber& wires, const std::function<bool()>& askNoWireNumber)
{
    bool asked = false;
    int wire = 0;
    for (POSITION w = wires.GetHeadPosition(); w;) {
        const CWireRecord* record = wires.GetRecord(w);
        // Advances for wires without pin terminals too. Later steps compare this number, not the
        // wire number text, so two unnumbered wires stay distinct.
        ++wire;
        for (POSITION c = record->m_Connects.GetHeadPosition(); c;) {
            const auto* connect = static_cast<const CWireConnect*>(record->m_Connects.GetNext(c));
            if (!IsPinDeviceCode(connect->m_strCode))
                continue;
            if (record->m_strWireNo.IsEmpty() && !asked) {
                asked = true;
                if (askNoWireNumber && !askNoWireNumber())
                    return false;
            }
            AddTerminal(connect->m_strDevice, connect->m_strCode, record->m_strWireNo, wire, connect->m_ptConnect,
                        connect->m_nPage, connect->m_nDirection, connect->m_nLine);
        }
    }
    return true;
}

// Brings equal device names together, as BuildGroups and GroupEnd expect, and then orders each run
// by position with an insertion sort. Only the owning pointers move, so the address of a terminal
// stays the same.
void CPinAllocation::SortTerminals()
{
    StableSortByKey(m_terminals, [](const std::unique_ptr<CPinLayout>& t) { return t->device; });
    // Within each name by position: each terminal goes in front of the
    // first placed one it precedes.
    std::vector<std::unique_ptr<CPinLayout>> sorted;
    size_t i = 0;
    while (i < m_terminals.size()) {
        // The end of the run must be known before the inner loop starts, since that loop moves
        // entries out and leaves null pointers behind.
        size_t end = i;
        while (end < m_terminals.size() && m_terminals[end]->device == m_terminals[i]->device)
            ++end;
        const size_t base = sorted.size();
        for (size_t k = i; k < end; ++k) {
            const CPinLayout& n = *m_terminals[k];
            size_t at = sorted.size();
            for (size_t p = base; p < sorted.size(); ++p) {
                const CPinLayout& placed = *sorted[p];
                // The new terminal's own direction picks the rule. With direction 0, smaller x
                // goes first, and within 1 in x the greater y goes first: a terminal at (100.5,
                // 80) is put before one at (100, 50). With direction 1, smaller y goes first, and
                // within 1 in y the greater x.
                const bool before = n.direction ? (Within(n.pos.y, placed.pos.y, 1) ? n.pos.x > placed.pos.x
                                                                                     : placed.pos.y > n.pos.y)
                                                : (Within(n.pos.x, placed.pos.x, 1) ? n.pos.y > placed.pos.y
                                                                                     : placed.pos.x > n.pos.x);
                if (before) {
                    at = p;
                    break;
                }
            }
            sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(at), std::move(m_terminals[k]));
        }
        i = end;
    }
    m_terminals = std::move(sorted);
}

// Needs sorted terminals, because a new group starts wherever the name differs from the one
// before. The slots that drawn pins claimed belong to the groups, so a rebuild drops them.
void CPinAllocation::BuildGroups()
{
    m_groups.clear();
    for (size_t i = 0; i < m_terminals.size(); ++i) {
        if (i > 0 && m_terminals[i]->device == m_terminals[i - 1]->device)
            continue;
        auto g = std::make_unique<CCoilPinLayout>();
        g->device = m_terminals[i]->device;
        g->first = i;
        for (POSITION pos = m_coilPins.m_CoilPins.GetHeadPosition(); pos;) {
            const auto* coil = static_cast<const CCoilPin*>(m_coilPins.m_CoilPins.GetNext(pos));
            if (coil->m_strCoil != g->device)
                continue;
            // Without a spec, or with one the master list does not hold, the master pointer is not
            // set. The group still exists, but AllocateGroup then gives it no pins.
            if (!coil->m_strSpec.IsEmpty())
                if (const CPinMaster* m = m_master.Find(coil->m_strSpec, coil->m_strRating)) {
                    g->setCoil[0] = m->m_SetCoil[0];
                    g->setCoil[1] = m->m_SetCoil[1];
                    g->resetCoil[0] = m->m_ResetCoil[0];
                    g->resetCoil[1] = m->m_ResetCoil[1];
                    g->master = m;
                }
            // The first coil entry with this name decides, even if no master was found for it.
            break;
        }
        m_groups.push_back(std::move(g));
    }
}

// Returns the index one past the last terminal of the run that starts at first. It relies on equal
// names being adjacent.
size_t CPinAllocation::GroupEnd(size_t first) const
{
    size_t end = first;
    while (end < m_terminals.size() && m_terminals[end]->device == m_terminals[first]->device)
        ++end;
    return end;
}

CCoilPinLayout* CPinAllocation::FindGroup(const CString& device) const
{
    for (const auto& g : m_groups)
        if (g->device == device)
            return g.get();
    return nullptr;
}

// ---- existing pins ----

void CPinAllocation::AddExisting(std::unique_ptr<CDevicePinJoho> record) { m_existing.push_back(std::move(record)); }

// Reads the pins already drawn on each page and keeps a record per symbol that names a known
// device. BuildGroups has to run first, since a device without a group is dropped here.
void CPinAllocation::CollectExisting(CFile& file, int pageCount, const CString& symbolFolder, int drawingType)
{
    CSymbolPoints definitions(symbolFolder, drawingType);
    // The page number is handed to the reader as a short, hence the upper limit.
    for (int page = 1; page <= pageCount && page <= 32767; ++page) {
        CObList entities;
        CDLL_Rawfile reader(&entities);
        CPageInfo info;
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(file, nullptr, static_cast<short>(page), count, &info) || info.pageKind >= 7 ||
            info.pageKind == 1) {
            // Freed on this path as well, since the reader may have filled the list before the
            // page was rejected.
            DeleteEntities(entities);
            continue;
        }
        for (POSITION pos = entities.GetHeadPosition(); pos;) {
            const auto* e = static_cast<const CEntity*>(entities.GetNext(pos));
            if (e->m_bOriginal || e->m_nType != ENTITY_SYMBOL)
                continue;
            const auto* symbol = static_cast<const CSymbol*>(e);
            auto record = std::make_unique<CDevicePinJoho>();
            bool contact = false, coil = false, sawJc = false;
            for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
                const auto* att = static_cast<const CSymAttText*>(symbol->m_AttList.GetNext(a));
                const CString code = att->m_Code;
                CStringEx value(att->m_Value);
                if (IsContactAttribute(code, 0)) {
                    contact = true;
                    record->kind = IsContactBAttribute(code) ? 1 : 0;
                    // An address attribute already holds the full name; other contact values get
                    // the page's device code in front. A later contact attribute replaces the name
                    // set by an earlier one.
                    record->device = IsAddressAttribute(code) ? CString(value) : info.m_strDeviceCode + value;
                } else if (!coil && (IsCoilAttribute(code, 0) || code == L"*CR")) {
                    coil = true;
                    record->reset = code == L"*CR";
                    record->device = info.m_strDeviceCode + value;
                } else if (code == L"*JI") {
                    record->pin1 = value;
                } else if (code == L"*JO") {
                    record->pin2 = value;
                } else if (code == L"*JC") {
                    (sawJc ? record->pin2 : record->pin1) = value;
                    // The first *JC fills pin1 and the ones after it pin2, so a coil's pins depend
                    // on attribute order.
                    sawJc = true;
                }
            }
            // A contact attribute takes priority: kind is 0 for A, 1 for B, and 2 for a symbol
            // with a coil attribute alone.
            if (!contact)
                record->kind = 2;
            CStringEx name(record->device);
            name.RemoveLfCode();
            record->device = CleanName(name);
            // One blank pin is let through on purpose of the check: CheckExisting reports it as
            // error 1. With both blank nothing is drawn yet, and the symbol is left to the
            // allocation.
            if (record->device.IsEmpty() || (record->pin1.IsEmpty() && record->pin2.IsEmpty()) ||
                (!contact && !coil) || FindGroup(record->device) == nullptr)
                continue;
            record->page = page;
            double x = symbol->m_ptOrigin.x, y = symbol->m_ptOrigin.y;
            WORD row = 0, column = 0;
            // A return of 0 means the point lies in a cell; otherwise line keeps its initial
            // value.
            if (GetPageCellAtPoint(info, x, y, row, column) == 0)
                record->line = row;
            // ApplyToPage finds the record of a symbol again by this exact point, together with
            // page and device.
            record->insert = symbol->m_ptOrigin;
            const std::vector<CDoublePoint> points = definitions.Points(*symbol, info.m_strSymbolLibrary);
            // MarkExisting ties the record to its terminals through these two points. With fewer
            // points in the definition, the others keep their initial value.
            if (!points.empty())
                record->cp1 = points[0];
            if (points.size() > 1)
                record->cp2 = points[1];
            AddExisting(std::move(record));
        }
        DeleteEntities(entities);
    }
}

// Compares drawn pins with the master and returns the wrong ones by page and line; m_existing
// still owns them. Error 1 is a missing pin, 2 a pin pair the master lacks, 3 a device without
// group or master, 4 a contact already taken. Good contacts claim their slot in the group, so a
// second run on the same groups would report them as taken.
std::vector<CDevicePinJoho*> CPinAllocation::CheckExisting()
{
    // The sort is stable, so of two records with the same contact the one collected first keeps
    // the slot and the later one gets error 4.
    std::stable_sort(m_existing.begin(), m_existing.end(),
                     [](const auto& a, const auto& b) { return a->device.Compare(b->device) < 0; });
    std::vector<CDevicePinJoho*> wrong;
    for (auto& r : m_existing) {
        CCoilPinLayout* g = FindGroup(r->device);
        if (r->pin1.IsEmpty() || r->pin2.IsEmpty()) {
            r->error = 1;
        } else if (g == nullptr) {
            r->error = 3;
        } else if (r->kind == 2) {
            // A coil may have its two pins in either order, but they must come from the set pair
            // or, for a reset coil, the reset pair.
            const PinNo* pins = r->reset ? g->resetCoil : g->setCoil;
            auto ok = [&](const CString& p) { return p == pins[0].Text() || p == pins[1].Text(); };
            if (!ok(r->pin1) || !ok(r->pin2))
                r->error = 2;
        } else if (g->master == nullptr) {
            r->error = 3;
        } else {
            // Kind 0 (A) gives column 1 and kind 1 (B) column 2.
            const int side = r->kind + 1;
            int found = -1;
            for (int s = 0; s < kPinSlots && found < 0; ++s) {
                const CString com = g->master->m_Pins[s][0].Text();
                const CString other = g->master->m_Pins[s][side].Text();
                if (com.IsEmpty() || other.IsEmpty())
                    continue;
                // Either order of the two pins is accepted, and the search ends at the first slot
                // that fits.
                if ((r->pin1 == com && r->pin2 == other) || (r->pin1 == other && r->pin2 == com))
                    found = s;
            }
            if (found < 0)
                r->error = 2;
            else if (g->slots[found][side])
                r->error = 4;
            else {
                // The common is marked but not tested above, so an A and a B contact can share a
                // slot: with common 9, A 5 and B 1, the pairs 9-5 and 1-9 both pass.
                g->slots[found][0] = 1;
                g->slots[found][side] = 1;
            }
        }
        if (r->error != 0) {
            // An invalid record no longer protects its symbol: ApplyToPage writes over the drawn
            // pins.
            r->valid = 0;
            wrong.push_back(r.get());
        }
    }
    StableSortByKey(wrong, [](const CDevicePinJoho* r) { return PageLineKey(r->page, r->line); });
    return wrong;
}

// Links terminals to valid drawn records, which takes them out of the allocation, and then carries
// drawn contact pins over to the slots. Where a drawn contact is half of a changeover, the undrawn
// half gets its pins here. CheckExisting must run first, as it decides which records are valid.
void CPinAllocation::MarkExisting()
{
    for (auto& t : m_terminals) {
        t->existing = nullptr;
        for (auto& r : m_existing)
            if (r->valid && r->device == t->device && (r->cp1 == t->pos || r->cp2 == t->pos))
                t->existing = r.get();
    }
    for (size_t i = 0; i < m_terminals.size(); ++i) {
        CPinLayout& t = *m_terminals[i];
        CCoilPinLayout* g = nullptr;
        for (const auto& group : m_groups)
            if (group->device == t.device && group->master != nullptr) {
                g = group.get();
                break;
            }
        if (g == nullptr)
            continue;
        const CPinMaster& m = *g->master;
        for (auto& r : m_existing) {
            if (!r->valid || r->device != t.device || r->kind == 2 || !(r->cp1 == t.pos || r->cp2 == t.pos))
                continue;
            // pin1 belongs to the end with the greater y, or with the smaller x when the two ends
            // differ in x by more than 1. With cp1 at (100, 50) and cp2 at (100, 80), a terminal
            // at cp2 therefore carries pin1.
            const bool firstIsUpper = Within(r->cp1.x, r->cp2.x, 1) ? r->cp1.y > r->cp2.y : r->cp1.x < r->cp2.x;
            const bool atFirst = r->cp1 == t.pos;
            const CString pin = (atFirst == firstIsUpper) ? r->pin1 : r->pin2;
            const size_t end = GroupEnd(g->first);
            // Counts the group's other terminals on this wire, leaving out those at the same spot.
            // Zero means that no other contact can share the common here.
            int sameWire = 0;
            for (size_t k = g->first; k < end; ++k) {
                const CPinLayout& o = *m_terminals[k];
                if (&o != &t && o.wire == t.wire && !(Within(o.pos.x, t.pos.x, 1) && Within(o.pos.y, t.pos.y, 1)))
                    ++sameWire;
            }
            for (int s = 0; s < kPinSlots; ++s) {
                if (pin == m.m_Pins[s][CPinMaster::PIN_A].Text() && !pin.IsEmpty()) {
                    g->slots[s][1] = 1;
                    break;
                }
                if (pin == m.m_Pins[s][CPinMaster::PIN_B].Text() && !pin.IsEmpty()) {
                    g->slots[s][2] = 1;
                    break;
                }
                if (pin != m.m_Pins[s][CPinMaster::COM].Text() || pin.IsEmpty())
                    continue;
                if (!m.IsChangeover() || sameWire == 0) {
                    g->slots[s][0] = 1;
                } else if (!m.m_Pins[s][1].IsEmpty() && !m.m_Pins[s][2].IsEmpty()) {
                    // The other half of the changeover is a free contact terminal of the opposite
                    // side on the same wire, since both halves join at the common.
                    CPinLayout* sibling = nullptr;
                    for (size_t k = g->first; k < end && sibling == nullptr; ++k) {
                        CPinLayout& o = *m_terminals[k];
                        if (&o != &t && o.existing == nullptr && o.wire == t.wire && o.side != t.side && o.side != 2)
                            sibling = &o;
                    }
                    if (sibling != nullptr) {
                        sibling->assigned = 1;
                        sibling->pin = m.m_Pins[s][0].Text();
                        // Looks for the far end of the sibling's contact, which is the closest
                        // free terminal of the same side in line with it.
                        CPinLayout* nearest = nullptr;
                        double best = 9999;
                        for (size_t k = g->first; k < end; ++k) {
                            CPinLayout& o = *m_terminals[k];
                            if (&o == sibling || &o == &t || o.existing != nullptr || o.direction != sibling->direction ||
                                o.page != sibling->page || o.side != sibling->side)
                                continue;
                            const bool onLine = t.direction ? Within(o.pos.y, sibling->pos.y, 1)
                                                            : Within(o.pos.x, sibling->pos.x, 1);
                            const double d = t.direction ? std::fabs(o.pos.x - sibling->pos.x)
                                                         : std::fabs(o.pos.y - sibling->pos.y);
                            if (onLine && d < best) {
                                best = d;
                                nearest = &o;
                            }
                        }
                        // The far end takes the pin of the opposite side from the same slot: if
                        // the drawn contact is A (side 0), that is column 2, the B pin.
                        if (nearest != nullptr)
                            nearest->pin = m.m_Pins[s][t.side == 0 ? 2 : 1].Text();
                        g->slots[s][0] = 1;
                    }
                }
                break;
            }
        }
    }
}

// ---- allocation ----

bool CPinAllocation::IsNear(const CPinLayout& a, const CPinLayout& b) const
{
    // Terminals count as near when they share page and line and lie less than 150 apart along the
    // direction of a.
    if (a.page != b.page || a.line != b.line)
        return false;
    return a.direction ? std::fabs(a.pos.x - b.pos.x) < 150 : std::fabs(a.pos.y - b.pos.y) < 150;
}

// Keeps the second terminal of a coil from being listed again when the first is in m_overflow
// already.
bool CPinAllocation::NearOverflow(const CPinLayout& t) const
{
    for (const CPinLayout* o : m_overflow)
        if (o->device == t.device && o->side == t.side && IsNear(t, *o))
            return true;
    return false;
}

// Finds the other end of the contact at t: the closest free terminal of the same side, direction
// and page that is in line with it within 1. Terminals before from are not looked at, and null
// means there is none. A terminal that already has a pin can still be returned.
CPinLayout* CPinAllocation::PartnerEnd(const CPinLayout& t, size_t from, size_t end) const
{
    CPinLayout* best = nullptr;
    double distance = 9999;
    for (size_t k = from; k < end; ++k) {
        CPinLayout& o = *m_terminals[k];
        if (&o == &t || o.existing != nullptr || o.direction != t.direction || o.page != t.page || o.side != t.side)
            continue;
        const bool onLine = t.direction ? Within(o.pos.y, t.pos.y, 1) : Within(o.pos.x, t.pos.x, 1);
        const double d = t.direction ? std::fabs(o.pos.x - t.pos.x) : std::fabs(o.pos.y - t.pos.y);
        if (onLine && d < distance) {
            distance = d;
            best = &o;
        }
    }
    return best;
}

// Looks only at terminals after index, so of two ends without pins just the earlier one sees the
// other. A contact that does not fit thus gets one entry in m_overflow instead of two.
bool CPinAllocation::OtherEndExists(const CPinLayout& t, size_t index, size_t end) const
{
    for (size_t k = index + 1; k < end; ++k) {
        const CPinLayout& o = *m_terminals[k];
        if (o.existing != nullptr || o.direction != t.direction || o.side != t.side || !o.pin.IsEmpty())
            continue;
        const bool onLine = t.direction ? Within(o.pos.y, t.pos.y, 1) : Within(o.pos.x, t.pos.x, 1);
        if (onLine && IsNear(t, o))
            return true;
    }
    return false;
}

// Hands out the master's pins to one device in two passes. The first pairs A and B contacts that
// share a wire, the second walks the terminals in order and gives each contact a slot. Terminals
// with a drawn record are passed over in both.
void CPinAllocation::AllocateGroup(CCoilPinLayout& g)
{
    if (g.master == nullptr)
        return;
    const CPinMaster& m = *g.master;
    const size_t end = GroupEnd(g.first);
    BYTE run[kPinSlots][3];
    // A working copy that starts with the slots claimed by drawn pins. This pass marks its use in
    // run alone and leaves g.slots as it was.
    std::copy(&g.slots[0][0], &g.slots[0][0] + kPinSlots * 3, &run[0][0]);
    const int count = std::min<int>(m.m_nContacts, kPinSlots);
    auto pinOf = [&](int slot, int index) { return m.m_Pins[slot][index].Text(); };

    // Pairs are made only if the first slot has both an A and a B pin, that is, if its contact can
    // serve two contacts with one common.
    if (!m.m_Pins[0][1].IsEmpty() && !m.m_Pins[0][2].IsEmpty()) {
        for (size_t i = g.first; i < end; ++i) {
            CPinLayout& t = *m_terminals[i];
            if (t.assigned || t.existing != nullptr || t.side == 2)
                continue;
            for (size_t k = i + 1; k < end; ++k) {
                CPinLayout& u = *m_terminals[k];
                if (u.assigned || u.existing != nullptr || u.wire != t.wire || u.side == 2 || u.side == t.side)
                    continue;
                // Linked both ways, so the second pass can start from whichever terminal it
                // reaches first. The assigned flag keeps each terminal in one pair.
                t.partner = &u;
                u.partner = &t;
                t.assigned = u.assigned = 1;
                break;
            }
        }
    }

    int contactIndex = 0;
    CPinLayout* firstCoil = nullptr;
    for (size_t i = g.first; i < end; ++i) {
        CPinLayout& t = *m_terminals[i];
        if (t.existing != nullptr)
            continue;
        if (t.side == 2) {
            if (!IsSetCoilCode(t.code))
                continue;
            // One set coil per device is expected. The first terminal is the reference, and
            // terminals near it belong to the same coil; one farther away is a further coil and is
            // listed once.
            if (firstCoil == nullptr)
                firstCoil = &t;
            else if (!IsNear(t, *firstCoil) && !NearOverflow(t))
                m_overflow.push_back(&t);
            continue;
        }
        // Already filled as the other end or other half of an earlier contact, or by MarkExisting.
        if (!t.pin.IsEmpty())
            continue;
        // All contacts of the master are used up, so the contact is only reported, through its
        // earlier end.
        if (contactIndex >= count) {
            if (OtherEndExists(t, i, end))
                m_overflow.push_back(&t);
            ++contactIndex;
            continue;
        }
        CPinLayout* e = PartnerEnd(t, i + 1, end);
        if (e == nullptr)
            continue;
        CString com;
        CPinLayout* finish = nullptr;
        // A slot is free if its common is unused in run and no drawn pin holds this side. With
        // needPin the master must also have a pin for the side. Returns -1 if nothing is left.
        auto freeSlot = [&](int side, bool needPin) {
            for (int k = 0; k < count; ++k)
                if (!run[k][0] && !g.slots[k][side + 1] && (!needPin || !m.m_Pins[k][side + 1].IsEmpty()))
                    return k;
            return -1;
        };
        // Serves a paired A and B contact from one slot. With common 9, A 5 and B 1 and x on the A
        // side, x and its partner both get 9 and the partner's far end gets 1; the end in finish
        // gets 5 further down. Without a free slot com stays empty, which leads to the overflow
        // test.
        auto changeover = [&](CPinLayout& x, CPinLayout* other) {
            const int k = freeSlot(x.side, false);
            if (k < 0)
                return;
            com = pinOf(k, 0);
            x.pin = com;
            x.partner->pin = com;
            if (CPinLayout* far = PartnerEnd(*x.partner, i + 1, end))
                far->pin = pinOf(k, x.partner->side + 1);
            run[k][0] = 1;
            finish = other;
        };
        if (t.partner != nullptr) {
            changeover(t, e);
        } else if (e->partner != nullptr && e->pin.IsEmpty()) {
            // Here the far end of t holds the pair, so e gets the common and t becomes the
            // finishing end.
            changeover(*e, &t);
        } else {
            const int k = freeSlot(t.side, true);
            if (k >= 0) {
                com = pinOf(k, 0);
                // The common goes to the end with the smaller x for direction 1, or the greater y
                // for direction 0. With direction 0, t at y 80 and e at y 50, t gets the common
                // and e the A or B pin.
                const bool toT = t.direction ? e->pos.x > t.pos.x : t.pos.y > e->pos.y;
                (toT ? t : *e).pin = com;
                finish = toT ? e : &t;
                run[k][0] = 1;
            }
        }
        if (!com.IsEmpty() && finish != nullptr) {
            // The slot is found again by its common pin text. Both ends have the same side, so the
            // side of t picks the column for finish.
            for (int k = 0; k < count; ++k)
                if (pinOf(k, 0) == com) {
                    finish->pin = pinOf(k, t.side + 1);
                    run[k][t.side + 1] = 1;
                    break;
                }
        } else if (OtherEndExists(t, i, end)) {
            m_overflow.push_back(&t);
        }
        // A changeover pair counts once: its other ends have pins by now and are skipped above.
        // For other masters the free slots set the limit instead.
        if (m.IsChangeover())
            ++contactIndex;
    }
}

void CPinAllocation::AllocateAll()
{
    for (auto& g : m_groups)
        if (!g->device.IsEmpty())
            AllocateGroup(*g);
}

// ---- writing ----

CString CPinAllocation::SymbolDevice(const CSymbol& symbol, const CString& deviceCode, bool last, CString* code) const
{
    // Returns the name from the first or, with last set, the last filled device attribute, and an
    // empty name if there is none. The code passed back belongs to the same attribute as the name.
    CString name;
    for (POSITION a = symbol.m_AttList.GetHeadPosition(); a;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(a));
        const CString c = att->m_Code;
        if (!IsPinDeviceCode(c) || CString(att->m_Value).IsEmpty())
            continue;
        CStringEx value(att->m_Value);
        value.RemoveLfCode();
        // *AD and *BD values are full names already; the others need the page's device code to
        // match the terminal names.
        name = CleanName((c == L"*AD" || c == L"*BD") ? CString(value) : deviceCode + value);
        if (code != nullptr)
            *code = c;
        if (!last)
            break;
    }
    return name;
}

// Writes the pins into one page's symbols and returns whether a pin attribute was set, even to the
// same text. Pins are used up through the written flag, so a second pass over the same terminals
// would find none left and empty the attributes.
bool CPinAllocation::ApplyToPage(CObList& entities, int page, const CString& deviceCode,
                                 const std::function<std::vector<CDoublePoint>(const CSymbol&)>& points)
{
    bool changed = false;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(entities.GetNext(pos));
        if (e->m_bOriginal || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        // The last name is used because CollectExisting lets a later contact attribute replace an
        // earlier one.
        const CString skipName = SymbolDevice(*symbol, deviceCode, true, nullptr);
        bool skip = false;
        for (const auto& r : m_existing)
            if (r->device == skipName && r->page == page && r->insert == symbol->m_ptOrigin) {
                // A valid drawn record keeps its pins; one that failed the check is overwritten.
                skip = r->valid != 0;
                break;
            }
        if (skip)
            continue;
        CString nameCode;
        const CString name = SymbolDevice(*symbol, deviceCode, false, &nameCode);
        CCoilPinLayout* g = name.IsEmpty() ? nullptr : FindGroup(name);
        if (g == nullptr)
            continue;
        const size_t end = GroupEnd(g->first);
        bool coilOverflow = false;
        for (const CPinLayout* o : m_overflow)
            coilOverflow = coilOverflow || (o->device == name && o->side == 2);
        int counter = 0;
        std::vector<CDoublePoint> cps;
        bool cpsRead = false;
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(a));
            const CString code = att->m_Code;
            if (code.CompareNoCase(L"*JC") == 0) {
                const PinNo* pins = nameCode == L"*CR" ? g->resetCoil : g->setCoil;
                // The first *JC of the symbol gets the first pin of the coil pair, and later ones
                // get the second.
                CString value = pins[counter == 0 ? 0 : 1].Text();
                ++counter;
                g->coilCounter = counter;
                if (g->coilCounter > 2 && coilOverflow)
                    value.Empty();
                att->m_Value = value;
                changed = true;
            } else if (code.CompareNoCase(L"*JI") == 0 || code.CompareNoCase(L"*JO") == 0) {
                // The points are fetched once per symbol, and only if it has a *JI or *JO.
                if (!cpsRead) {
                    cps = points(*symbol);
                    cpsRead = true;
                }
                CString value;
                if (cps.size() >= 2) {
                    // Same rule as for pin1 in MarkExisting: *JI is the end with the greater y, or
                    // the smaller x. For points (10, 0) and (30, 0), *JI takes the first and *JO
                    // the second.
                    const bool firstIsJi = Within(cps[0].x, cps[1].x, 1) ? cps[0].y > cps[1].y : cps[0].x < cps[1].x;
                    const bool wantJi = code.CompareNoCase(L"*JI") == 0;
                    const CDoublePoint& at = (wantJi == firstIsJi) ? cps[0] : cps[1];
                    for (size_t k = g->first; k < end; ++k) {
                        CPinLayout& t = *m_terminals[k];
                        // Each terminal gives its pin once, so a second attribute at the same spot
                        // goes on to the next terminal there.
                        if (t.written || t.page != page || !Within(t.pos.x, at.x, 1) || !Within(t.pos.y, at.y, 1))
                            continue;
                        value = t.pin;
                        t.written = 1;
                        break;
                    }
                }
                // Stays empty if the symbol has fewer than two points, no terminal matches or the
                // terminal got no pin, which clears any old text.
                att->m_Value = value;
                changed = true;
            }
        }
    }
    return changed;
}

// Reads each page again, applies the pins and writes back only pages that changed. Returns the
// number of pages written; pages whose write failed are added to failed and not counted.
int CPinAllocation::WritePages(CFile& file, ZbnHeaderED& header, int pageCount, const CString& symbolFolder,
                               int drawingType, std::vector<BYTE>& writtenFlags, std::vector<int>& failed)
{
    CSymbolPoints definitions(symbolFolder, drawingType);
    int written = 0;
    for (int page = 1; page <= pageCount && page <= 32767; ++page) {
        CObList entities;
        CDLL_Rawfile reader(&entities);
        CPageInfo info;
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info) || info.pageKind >= 7 ||
            info.pageKind == 1) {
            DeleteEntities(entities);
            continue;
        }
        const CString library = info.m_strSymbolLibrary;
        const bool changed = ApplyToPage(entities, page, info.m_strDeviceCode, [&](const CSymbol& s) {
            return definitions.Points(s, library);
        });
        if (changed) {
            // The original-drawing copy goes back after the page's own entities.
            CObList marked;
            for (POSITION pos = entities.GetHeadPosition(); pos;) {
                // GetNext moves pos on before the removal, so at still names the current entry and
                // the walk can continue.
                POSITION at = pos;
                auto* e = static_cast<CEntity*>(entities.GetNext(pos));
                if (e->m_bOriginal) {
                    entities.RemoveAt(at);
                    marked.AddTail(e);
                }
            }
            // The entities go back into the list that owns them, so DeleteEntities below frees
            // them along with the rest.
            for (POSITION pos = marked.GetHeadPosition(); pos;)
                entities.AddTail(marked.GetNext(pos));
            CDLL_Rawfile writer(&entities);
            // Format data embedded in the page is handed from reader to writer, as the writer
            // starts without it.
            if (reader.m_bIncludeFormat)
                writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader,
                                           reader.m_IncludeReference, &reader.m_IncludeRefArea);
            if (writer.OpenedZbnDataWrite(file, &header, static_cast<short>(page), &info, 1)) {
                // Indexed by page number from 1, so the vector needs pageCount + 1 entries to
                // cover the last page; a shorter one is left unmarked beyond its end.
                if (static_cast<size_t>(page) < writtenFlags.size())
                    writtenFlags[static_cast<size_t>(page)] = 1;
                ++written;
            } else {
                failed.push_back(page);
            }
        }
        DeleteEntities(entities);
    }
    return written;
}

// Sorts a copy, so m_overflow keeps its order. The pointers refer to terminals owned by this
// object and are valid only as long as those exist.
std::vector<const CPinLayout*> CPinAllocation::SortedOverflow() const
{
    std::vector<const CPinLayout*> list(m_overflow.begin(), m_overflow.end());
    StableSortByKey(list, [](const CPinLayout* t) { return PageLineKey(t->page, t->line); });
    return list;
}
