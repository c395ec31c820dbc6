/*
 * Builds the connectors of a drawing from its wires and symbols. BuildConnectorList first gathers
 * the pins named by symbol attributes, then turns each wire terminal into a pin of a named
 * connector, noting duplicates on the way. The symbols' wire numbers are applied next, and only
 * then are the pins merged and set out as a gapless table, because merging deletes pins without a
 * wire number. Comments are taken last, from the devices near the finished pins. Symbol pins that
 * match no connector pin go into a text report together with the duplicates. The lists hold raw
 * pointers, so each record belongs to the list it was added to.
 */
#include "devices/connectors/ConnectorCollect.h"

#include "circuit/CrossReferenceModel.h"
#include "common/AppShell.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "devices/connectors/ConnectorFiles.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/OpenedDrawing.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/Process.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr UINT IDS_MIXED_NOTATION = 25113;
constexpr UINT IDS_SHOW_REPORT = 25112;
const wchar_t* const kUntitled = L"\x7121\x984C";   // the name of a connector written without one

// The first connector with exactly this name, or null. The result still belongs to the list.
CConnector* FindConnector(const CObList& connectors, const CString& name)
{
    for (POSITION pos = connectors.GetHeadPosition(); pos != nullptr;) {
        auto* c = static_cast<CConnector*>(connectors.GetNext(pos));
        if (c->m_strName == name)
            return c;
    }
    return nullptr;
}

CString ReferenceOf(const CString& format, int page, int row)
{
    return FormatReferenceText(format.IsEmpty() ? CString(L"%p%02r") : format, page, row, CString(), CString(), -1);
}

// Empty parts are kept: "1,,E" gives "1", "" and "E", and an empty text gives one empty part. The
// result therefore has at least one element.
std::vector<CString> SplitCommas(const CString& text)
{
    std::vector<CString> parts;
    int start = 0;
    while (true) {
        const int end = text.Find(L',', start);
        if (end < 0) {
            parts.push_back(text.Mid(start));
            break;
        }
        parts.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

void ShowMixedNotation(const CString& name)
{
    CString format;
    format.LoadString(IDS_MIXED_NOTATION);
    CString text;
    text.Format(format, name.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Frees just the report records. The connectors and symbol pins are reached through pointers to
// lists of the caller and stay with it.
ConnectorBuildLists::~ConnectorBuildLists()
{
    FreeConnectorRecords<CDuplPin>(duplicates);
    FreeConnectorRecords<CNotWire>(noWire);
    FreeConnectorRecords<CNotWire>(unconnected);
}

// Joins a symbol's attributes into one text and splits it again into a connector name and pin
// tokens. The order of the attributes matters: *UA and *UN replace what was gathered, while *UP
// adds to it. So *UN "CN1" followed by *UP "3" gives "CN1-3", which is name "CN1" and pin 3.
void ScanConnectorAttributes(const std::vector<std::pair<CString, CString>>& attributes, const CString& location,
                             CObList& symbolPins)
{
    CString gathered;
    wchar_t separator = L'-';
    CString wireNo;
    for (const auto& [code, value] : attributes) {
        if (code == L"*UA") {
            gathered = value;
            separator = L'-';
        } else if (code == L"*UN") {
            gathered = value;
        } else if (code == L"*UP" && !value.IsEmpty()) {
            // A part that brings its own sign is added as it stands, and that sign becomes the
            // place to split: "CN1" and "+5" give "CN1+5", cut at the plus. Other parts are joined
            // with a hyphen.
            if (value[0] == L'+' || value[0] == L'-' || value[0] == L'.') {
                gathered += value;
                separator = value[0];
            } else {
                gathered += L"-" + value;
                separator = L'-';
            }
        } else if (code == L"*ES" || code == L"*EO" || code == L"*EN") {
            wireNo = value;
        }
    }
    if (gathered.IsEmpty())
        return;
    // The cut is at the last separator, so a name may contain the same sign: "A-CN1-1,2" gives the
    // name "A-CN1" and the pins 1 and 2, both with the same location and wire number.
    const int cut = gathered.ReverseFind(separator);
    if (cut < 0)
        return;
    const CString name = gathered.Left(cut);
    for (const CString& token : SplitCommas(gathered.Mid(cut + 1))) {
        short letter = 0;
        const int number = PinTokenToNumber(token, &letter);
        // A token that is no pin is passed over here and the rest still count, unlike in
        // AddWireTerminalPins.
        if (number < 0)
            continue;
        auto* pin = new CZmnConnect;
        pin->m_nPin = number;
        pin->m_strName = name;
        pin->m_strLocation = location;
        pin->m_nLetter = letter;
        pin->m_strToken = token;
        pin->m_strWireNo = wireNo;
        symbolPins.AddTail(pin);
    }
}

void AddWireTerminalPins(const ConnectorTerminal& terminal, ConnectorBuildLists& lists)
{
    if (terminal.code != L"*UA" && terminal.code != L"*UN")
        return;
    // A hyphen goes before a dot wherever the two stand: "A.1-2" is pin 2 of "A.1", while "A.1"
    // alone is pin 1 of "A". A text such as "-5" leaves the name empty, and AddConnectorPin then
    // puts in the untitled name.
    int cut = terminal.text.ReverseFind(L'-');
    if (cut < 0)
        cut = terminal.text.ReverseFind(L'.');
    if (cut < 0)
        return;
    const CString name = terminal.text.Left(cut);
    for (const CString& token : SplitCommas(terminal.text.Mid(cut + 1))) {
        short letter = 0;
        const int number = PinTokenToNumber(token, &letter);
        if (number < 0)
            return;   // an invalid token ends the terminal
        AddConnectorPin(terminal, name, token, number, letter, lists);
    }
}

// Adds one pin to the connector of that name, which is created at its first pin. Before that, the
// pins already there are searched for the same number at another reference, since this may be a
// duplicate use of the pin.
void AddConnectorPin(const ConnectorTerminal& terminal, const CString& givenName, const CString& token, int number,
                     short letter, ConnectorBuildLists& lists)
{
    const CString reference = ReferenceOf(lists.referenceFormat, terminal.page, terminal.row);
    const CString name = givenName.IsEmpty() ? CString(kUntitled) : givenName;
    CConnector* connector = FindConnector(*lists.connectors, name);

    bool duplicate = false;
    CString otherReference;
    if (connector != nullptr) {
        for (POSITION pos = connector->m_Pins.GetHeadPosition(); pos != nullptr;) {
            auto* other = static_cast<CPin_Wire*>(connector->m_Pins.GetNext(pos));
            // Pins with another number, without a reference, already matched or at the same
            // reference do not count. The first pin that passes these tests decides alone, because
            // the loop ends with it.
            if (other->m_nNumber != number || other->m_strReference.IsEmpty() || other->m_bMatched ||
                other->m_strReference == reference)
                continue;
            // A ground pin next to a numbered pin is no duplicate.
            const bool groundBesideNumber =
                (other->m_strMark == L"E" && !letter) || (!other->m_nLetter && token == L"E");
            if (!groundBesideNumber) {
                duplicate = true;
                // Marks the earlier pin as reported, so that it is not paired with a further pin
                // later.
                other->m_bMatched = 1;
                otherReference = other->m_strReference;
            }
            break;
        }
    }
    if (duplicate) {
        CDuplPin* record = nullptr;
        for (POSITION pos = lists.duplicates.GetHeadPosition(); pos != nullptr;) {
            auto* d = static_cast<CDuplPin*>(lists.duplicates.GetNext(pos));
            if (d->m_strName == name && d->m_nPin == number) {
                record = d;
                break;
            }
        }
        if (record == nullptr) {
            record = new CDuplPin;
            record->m_nPin = number;
            record->m_strName = name;
            // The new reference comes first: pin 3 known at 307 and met again at 512 gives
            // "512,307". The return below then leaves this new pin out of the connector.
            record->m_strText = reference + L"," + otherReference;
            record->m_nLetter = letter;
            lists.duplicates.AddTail(record);
            return;
        }
        if (IsInCommaList(record->m_strText, reference))
            record->m_strText += L"," + reference;
    }

    bool created = false;
    if (connector == nullptr) {
        connector = new CConnector;
        connector->m_strName = name;
        // The connector's position is that of its first terminal. NormaliseConnectorPins measures
        // from it when two pins want the same slot.
        connector->m_ptPos = terminal.position;
        created = true;
    }
    auto* pin = new CPin_Wire;
    pin->m_nNumber = number;
    pin->m_nLetter = letter;
    pin->m_strMark = token;
    pin->m_strWireNo = terminal.wireNo;
    pin->m_strReference = reference;
    // The page fits a short because DocumentPageCount limits the pages to 0x7FFF.
    pin->m_nPage = static_cast<short>(terminal.page);
    pin->m_ptPos = terminal.position;
    connector->m_Pins.AddTail(pin);
    if (created)
        lists.connectors->AddTail(connector);

    if (terminal.wireNo.IsEmpty() && reference.IsEmpty()) {
        for (POSITION pos = lists.noWire.GetHeadPosition(); pos != nullptr;) {
            const auto* n = static_cast<const CNotWire*>(lists.noWire.GetNext(pos));
            if (n->m_strName == name && n->m_nPin == number && n->m_strText == reference)
                return;
        }
        auto* record = new CNotWire;
        record->m_nPin = number;
        record->m_strName = name;
        record->m_nLetter = letter;
        record->m_strText = reference;
        lists.noWire.AddTail(record);
    }
}

// Gives connector pins the wire number written at the matching symbol. Name and token must both
// match exactly, so this has to run while the pins still carry the tokens of their terminals. A
// pin without a wire number can gain one here and so survive MergeSameMarkPins.
void ApplySymbolWireNumbers(CObList& connectors, const CObList& symbolPins)
{
    for (POSITION cpos = connectors.GetHeadPosition(); cpos != nullptr;) {
        auto* c = static_cast<CConnector*>(connectors.GetNext(cpos));
        for (POSITION ppos = c->m_Pins.GetHeadPosition(); ppos != nullptr;) {
            auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(ppos));
            for (POSITION spos = symbolPins.GetHeadPosition(); spos != nullptr;) {
                const auto* s = static_cast<const CZmnConnect*>(symbolPins.GetNext(spos));
                if (s->m_strName != c->m_strName || s->m_strToken != pin->m_strMark)
                    continue;
                if (!s->m_strWireNo.IsEmpty() && s->m_strWireNo != pin->m_strWireNo)
                    pin->m_strWireNo = s->m_strWireNo;
                // The first matching symbol pin decides, even when it has no wire number of its
                // own.
                break;
            }
        }
    }
}

// Joins pins with the same mark and deletes those left without a wire number. The list is rebuilt
// from the survivors, so pointers to its pins taken before the call may no longer be valid.
void MergeSameMarkPins(CObList& pins)
{
    std::vector<CPin_Wire*> list;
    for (POSITION pos = pins.GetHeadPosition(); pos != nullptr;)
        list.push_back(static_cast<CPin_Wire*>(pins.GetNext(pos)));
    for (size_t i = 0; i < list.size(); ++i) {
        // Taken before the inner loop, which may change this pin's number, so later pins are
        // compared with the number it started with.
        const CString w = list[i]->m_strWireNo;
        for (size_t j = i + 1; j < list.size(); ++j) {
            CPin_Wire* q = list[j];
            if (q->m_strMark != list[i]->m_strMark)
                continue;
            // With equal numbers the later pin stays. With different ones the earlier pin takes
            // over the later number: mark "3" on wires 105 and 106 leaves one pin on wire 106. The
            // emptied pin is deleted below.
            if (q->m_strWireNo == w) {
                list[i]->m_strWireNo.Empty();
            } else if (!q->m_strWireNo.IsEmpty()) {
                list[i]->m_strWireNo = q->m_strWireNo;
                q->m_strWireNo.Empty();
            }
        }
    }
    std::vector<CPin_Wire*> kept;
    for (CPin_Wire* pin : list) {
        if (pin->m_strWireNo.IsEmpty())
            delete pin;
        else
            kept.push_back(pin);
    }
    bool longMark = false;
    for (const CPin_Wire* pin : kept)
        longMark = longMark || pin->m_strMark.GetLength() > 1;
    // Only when the last pin is a letter and some mark is longer than one character are the
    // lettered pins numbered closely, as gaps would otherwise become empty slots. Numbers 1, 2 and
    // 27 become 1, 2 and 3.
    if (!kept.empty() && kept.back()->m_nLetter && longMark) {
        // The pass below compares each number with the last one given out, so the pins must be in
        // rising order.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const CPin_Wire* a, const CPin_Wire* b) { return a->m_nNumber < b->m_nNumber; });
        int last = 0;
        for (CPin_Wire* pin : kept) {
            if (pin->m_nLetter && !pin->m_strWireNo.IsEmpty() && pin->m_nNumber > last) {
                pin->m_nNumber = last + 1;
                last = pin->m_nNumber;
            }
        }
    }
    // RemoveAll drops only the pointers; the pins in kept live on and are put back.
    pins.RemoveAll();
    for (CPin_Wire* pin : kept)
        pins.AddTail(pin);
}

// True when c lies nearer to a than b does. Only points in line are compared: b and c within 5
// units in y are measured along x, otherwise those within 5 in x along y. With a at x 0, b at 30
// and c at 10 on one row, the answer is TRUE. Points not in line give FALSE.
BOOL IsNearerToConnector(const CDoublePoint& a, const CDoublePoint& b, const CDoublePoint& c)
{
    if (std::fabs(b.y - c.y) <= 5.0)
        return std::fabs(a.x - b.x) > std::fabs(a.x - c.x) ? TRUE : FALSE;
    if (std::fabs(b.x - c.x) <= 5.0)
        return std::fabs(a.y - b.y) > std::fabs(a.y - c.y) ? TRUE : FALSE;
    return FALSE;
}

// A connector without pins still counts as one record.
int CountPinRecords(const CConnector& connector)
{
    return connector.m_Pins.IsEmpty() ? 1 : static_cast<int>(connector.m_Pins.GetCount());
}

// Replaces each connector's pins with a table holding one slot for every number from 1 to the
// highest, plus a last slot for a ground pin. Numbers that no pin uses thus get a slot without a
// wire number.
void NormaliseConnectorPins(CObList& connectors, const std::function<void(const CString&)>& mixedNotation)
{
    for (POSITION cpos = connectors.GetHeadPosition(); cpos != nullptr;) {
        auto* c = static_cast<CConnector*>(connectors.GetNext(cpos));
        MergeSameMarkPins(c->m_Pins);

        int highest = 0;
        short notation = 0;
        bool checking = true;
        CPin_Wire* first = nullptr;
        for (POSITION pos = c->m_Pins.GetHeadPosition(); pos != nullptr;) {
            auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(pos));
            highest = std::max(highest, pin->m_nNumber);
            // The first pin sets the notation, 0 for numbers and 1 for letters, and the others are
            // held against it. An "E" among numbers is taken as ground: "E" then "1" turns the
            // notation to 0, and "1" then "E" leaves it there. "1" then "B" is mixed.
            if (first == nullptr) {
                first = pin;
                notation = pin->m_nLetter;
                continue;
            }
            if (!checking || pin->m_nLetter == notation)
                continue;
            if (notation == 1 && first->m_strMark == L"E")
                notation = 0;   // the first pin is the ground pin
            else if (notation == 0 && pin->m_strMark == L"E")
                ;               // this pin is the ground pin
            else {
                if (mixedNotation)
                    mixedNotation(c->m_strName);
                // Mixed pins are handled as numbers. The check then stops, so a connector is
                // reported once at most.
                notation = 0;
                checking = false;
            }
        }
        // Merging may have deleted all the pins; no table is made then.
        if (highest == 0)
            continue;
        highest = std::min(highest, kMaxConnectorPins);

        // The ground pin of a numbered connector is its letter-flagged "E".
        CPin_Wire* ground = nullptr;
        // Among letters an "E" is an ordinary pin, so ground is looked for in number notation
        // only.
        if (notation == 0)
            for (POSITION pos = c->m_Pins.GetHeadPosition(); pos != nullptr && ground == nullptr;) {
                auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(pos));
                if (pin->m_strMark == L"E" && pin->m_nLetter)
                    ground = pin;
            }

        std::vector<CPin_Wire*> table;
        for (int k = 1; k <= highest; ++k) {
            auto* slot = new CPin_Wire;
            slot->m_nNumber = k;
            slot->m_nLetter = notation;
            table.push_back(slot);
        }
        // The ground slot follows the numbered ones: with a highest pin of 5 it gets number 6. It
        // is filled here, so the loop below passes the ground pin over and cannot put it in a
        // numbered slot as well.
        if (ground != nullptr) {
            auto* slot = new CPin_Wire;
            slot->m_nNumber = highest + 1;
            slot->m_strMark = L"E";
            slot->m_strWireNo = ground->m_strWireNo;
            slot->m_strComment = ground->m_strComment;
            slot->m_strReference = ground->m_strReference;
            slot->m_nPage = ground->m_nPage;
            slot->m_ptPos = ground->m_ptPos;
            table.push_back(slot);
        }
        for (POSITION pos = c->m_Pins.GetHeadPosition(); pos != nullptr;) {
            auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(pos));
            if (pin == ground || pin->m_nNumber < 1 || pin->m_nNumber > highest)
                continue;
            // Slot k stands at index k - 1; the range test above keeps the index inside the table.
            CPin_Wire* slot = table[static_cast<size_t>(pin->m_nNumber - 1)];
            if (pin->m_strWireNo.IsEmpty() || pin->m_strReference.IsEmpty())
                continue;
            // A slot already taken changes hands only for a pin with a different wire number that
            // lies nearer to the connector's position. Otherwise the pin found first keeps it.
            if (!slot->m_strWireNo.IsEmpty() &&
                (slot->m_strWireNo == pin->m_strWireNo || !IsNearerToConnector(c->m_ptPos, slot->m_ptPos, pin->m_ptPos)))
                continue;
            slot->m_strWireNo = pin->m_strWireNo;
            slot->m_strMark = pin->m_strMark;
            slot->m_strReference = pin->m_strReference;
            slot->m_nLetter = pin->m_nLetter;
            slot->m_nPage = pin->m_nPage;
            slot->m_ptPos = pin->m_ptPos;
        }
        // The old pins can go only now that their values are copied. From here ground points to a
        // deleted pin, so it may be compared with null but not read.
        c->DeletePins();
        for (CPin_Wire* slot : table)
            c->m_Pins.AddTail(slot);
        c->m_nNotation = notation;
        c->m_nPinCount = static_cast<WORD>(CountPinRecords(*c));
        if (ground != nullptr)
            c->m_nGround = 1;
    }
}

// Records the symbol pins that no connector of the same name has. A pin counts as connected when
// its number has a wire number, or when its mark equals the token. An empty table slot has no wire
// number, so its number alone does not make the pin connected.
void CollectUnconnectedPins(const CObList& connectors, const CObList& symbolPins, CObList& unconnected)
{
    for (POSITION spos = symbolPins.GetHeadPosition(); spos != nullptr;) {
        const auto* s = static_cast<const CZmnConnect*>(symbolPins.GetNext(spos));
        bool connected = false;
        for (POSITION cpos = connectors.GetHeadPosition(); cpos != nullptr && !connected;) {
            const auto* c = static_cast<const CConnector*>(connectors.GetNext(cpos));
            if (c->m_strName != s->m_strName)
                continue;
            for (POSITION ppos = c->m_Pins.GetHeadPosition(); ppos != nullptr && !connected;) {
                const auto* pin = static_cast<const CPin_Wire*>(c->m_Pins.GetNext(ppos));
                connected = (pin->m_nNumber == s->m_nPin && !pin->m_strWireNo.IsEmpty()) ||
                            pin->m_strMark == s->m_strToken;
            }
        }
        if (connected)
            continue;
        auto* record = new CNotWire;
        record->m_nPin = s->m_nPin;
        record->m_strName = s->m_strName;
        record->m_nLetter = s->m_nLetter;
        // The text is the location of the symbol, as there is no wire terminal to refer to.
        record->m_strText = s->m_strLocation;
        unconnected.AddTail(record);
    }
}

// Carries comments from an earlier list over to a new one, matching connectors by name and pins by
// number. The connector's comment is replaced in any case, while a pin that already has a comment
// keeps it.
void HoldConnectorComments(CObList& connectors, const CObList& previous)
{
    for (POSITION cpos = connectors.GetHeadPosition(); cpos != nullptr;) {
        auto* c = static_cast<CConnector*>(connectors.GetNext(cpos));
        const CConnector* old = FindConnector(previous, c->m_strName);
        if (old == nullptr)
            continue;
        c->m_strComment = old->m_strComment;
        for (POSITION ppos = c->m_Pins.GetHeadPosition(); ppos != nullptr;) {
            auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(ppos));
            if (!pin->m_strComment.IsEmpty())
                continue;
            for (POSITION opos = old->m_Pins.GetHeadPosition(); opos != nullptr;) {
                const auto* o = static_cast<const CPin_Wire*>(old->m_Pins.GetNext(opos));
                // An old pin without a comment does not end the search, so a later one with the
                // same number can still give its comment.
                if (o->m_nNumber == pin->m_nNumber && !o->m_strComment.IsEmpty()) {
                    pin->m_strComment = o->m_strComment;
                    break;
                }
            }
        }
    }
}

// Records the used pins whose number NumberToLetterMark does not accept with the connector's skip
// text. Pins without a reference, such as unfilled table slots, are left out.
void CollectSkippedLetterPins(const CConnector& connector, CObList& skipped)
{
    for (POSITION pos = connector.m_Pins.GetHeadPosition(); pos != nullptr;) {
        const auto* pin = static_cast<const CPin_Wire*>(connector.m_Pins.GetNext(pos));
        CString mark;
        if (pin->m_strReference.IsEmpty() || NumberToLetterMark(connector.m_strSkip, pin->m_nNumber, mark))
            continue;
        bool known = false;
        for (POSITION s = skipped.GetHeadPosition(); s != nullptr && !known;) {
            const auto* r = static_cast<const CSkipNumber*>(skipped.GetNext(s));
            // The same number at the same reference is recorded once; at another reference it gets
            // a record of its own.
            known = r->m_nPin == pin->m_nNumber && r->m_strText == pin->m_strReference;
        }
        if (known)
            continue;
        auto* record = new CSkipNumber;
        record->m_nPin = pin->m_nNumber;
        record->m_strName = connector.m_strName;
        record->m_strText = pin->m_strReference;
        record->m_strMark = mark;
        record->m_nLetter = 1;
        skipped.AddTail(record);
    }
}

// ---- on the document ----

namespace {

// Holds the entities of one page at a time and frees them at the next read or when it goes out of
// scope. Pointers into the list are good only until then.
struct ScratchPage {
    CEntityList list;
    CPageInfo info;
    int page = 0;
    bool valid = false;
    ~ScratchPage() { DeleteEntities(list); }
    bool Read(CLentraxDoc& doc, int number)
    {
        DeleteEntities(list);
        // Set even when the read fails, so a caller that compares page numbers does not try a bad
        // page again for each pin. It must test valid before using the list.
        page = number;
        valid = false;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header{};
        UINT count = 0;
        valid = reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(number), count, &info, 0) != 0;
        if (!valid)
            DeleteEntities(list);
        return valid;
    }
};

// Zero when the file is not open, so loops over the pages do nothing. The upper limit keeps page
// numbers within the short they are cast to.
int DocumentPageCount(const CLentraxDoc& doc)
{
    return doc.m_File.m_hFile != CFile::hFileNull ? std::min<int>(doc.m_ZbnHeader.pageCount, 0x7FFF) : 0;
}

void ScanConnectorSymbols(CLentraxDoc& doc, CObList& symbolPins)
{
    const int pages = DocumentPageCount(doc);
    for (int n = 1; n <= pages; ++n) {
        CPageInfo probe;
        // The page record is read by itself first, so pages of an unwanted kind are passed over
        // without loading their entities. Kind 7, which KvWriteWireListPages gives to inserted
        // list pages, is among them.
        CDLL_Rawfile prober;
        if (!prober.GetPageInfo(doc.m_File, static_cast<short>(n), probe))
            continue;
        if (probe.pageKind > 6 || probe.pageKind == 1)
            continue;
        ScratchPage page;
        if (!page.Read(doc, n))
            continue;
        for (POSITION pos = page.list.GetHeadPosition(); pos != nullptr;) {
            CEntity* e = page.list.GetNext(pos);
            if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
                continue;
            auto* symbol = static_cast<CSymbol*>(e);
            if (symbol->m_AttList.IsEmpty())
                continue;
            std::vector<std::pair<CString, CString>> attributes;
            for (POSITION a = symbol->m_AttList.GetHeadPosition(); a != nullptr;) {
                const auto* att = static_cast<const CSymAttText*>(symbol->m_AttList.GetNext(a));
                attributes.emplace_back(CString(att->m_Code), CString(att->m_Value));
            }
            double x = symbol->m_ptOrigin.x;
            double y = symbol->m_ptOrigin.y;
            WORD row = 0;
            WORD column = 0;
            // A symbol for which no page cell is found has no row to report and is left out.
            if (GetPageCellAtPoint(page.info, x, y, row, column) < 0)
                continue;
            CString location;
            // The row takes at least two digits: page 3, row 7 gives "307", and page 12, row 15
            // gives "1215".
            location.Format(L"%d%02d", n, row);
            ScanConnectorAttributes(attributes, location, symbolPins);
        }
    }
}

void FillPinCommentsFromDevices(CLentraxDoc& doc, CObList& connectors)
{
    ScratchPage page;
    for (POSITION cpos = connectors.GetHeadPosition(); cpos != nullptr;) {
        auto* c = static_cast<CConnector*>(connectors.GetNext(cpos));
        for (POSITION ppos = c->m_Pins.GetHeadPosition(); ppos != nullptr;) {
            auto* pin = static_cast<CPin_Wire*>(c->m_Pins.GetNext(ppos));
            if (pin->m_nPage < 1)
                continue;
            // The page is read only when it differs from the last one, so neighbouring pins on one
            // page share a single read.
            if (pin->m_nPage != page.page)
                page.Read(doc, pin->m_nPage);
            if (!page.valid)
                continue;
            // The nearest device along the pin's line names the pin by its
            // comment (*GC), the text a wiring list reader looks for.
            CString comment;
            if (CCrossReferenceModel::FindNearestDeviceOnLine(&page.list, pin->m_ptPos, page.info, comment, nullptr)) {
                // Line breaks are removed so that the comment stays on one line.
                comment.Remove(L'\r');
                comment.Remove(L'\n');
                pin->m_strComment = comment;
            }
        }
    }
}

}  // namespace

// Fills both lists for the caller, who owns the records in them afterwards. The report is prepared
// even when the wires cannot be read.
void BuildConnectorList(CLentraxDoc& doc, CObList& connectors, CObList& symbolPins)
{
    ConnectorBuildLists lists;
    // AddConnectorPin uses this pointer without a test, so it must be set before the first
    // terminal is added.
    lists.connectors = &connectors;
    lists.symbolPins = &symbolPins;
    lists.mixedNotation = ShowMixedNotation;
    ScanConnectorSymbols(doc, symbolPins);

    CWireNumber wires;
    const int pages = DocumentPageCount(doc);
    CString folder = TheAppSettingValues().pathSymbol;
    if (!folder.IsEmpty() && folder.Right(1) != L"\\")
        folder += L"\\";
    if (pages > 0 && wires.CreateWireNo(&doc.m_File, 1, pages, folder, 1, 1)) {
        for (POSITION wpos = wires.GetHeadPosition(); wpos != nullptr;) {
            const CWireRecord* wire = wires.GetRecord(wpos);
            for (POSITION tpos = wire->m_Connects.GetHeadPosition(); tpos != nullptr;) {
                const auto* t = static_cast<const CWireConnect*>(wire->m_Connects.GetNext(tpos));
                if (t->m_strTerminal.IsEmpty() || t->m_strCode.IsEmpty())
                    continue;
                ConnectorTerminal terminal;
                terminal.text = t->m_strTerminal;
                terminal.code = t->m_strCode;
                terminal.wireNo = wire->m_strWireNo;
                terminal.page = t->m_nPage;
                terminal.row = t->m_nLine;
                terminal.position = t->m_ptConnect;
                AddWireTerminalPins(terminal, lists);
            }
        }
        // The order matters: symbol wire numbers go in before normalising drops pins without one,
        // and comments come last because the new table slots do not take over comments from
        // ordinary pins.
        if (!connectors.IsEmpty()) {
            ApplySymbolWireNumbers(connectors, symbolPins);
            NormaliseConnectorPins(connectors, lists.mixedNotation);
            FillPinCommentsFromDevices(doc, connectors);
        }
    }
    // Runs after normalising, so the symbol pins are compared with the final slots.
    CollectUnconnectedPins(connectors, symbolPins, lists.unconnected);
    CObList noSkips;
    WriteConnectorPinReport(lists.duplicates, lists.noWire, noSkips, lists.unconnected);
}

void WriteConnectorPinReport(const CObList& duplicates, const CObList& noWire, const CObList& skipped,
                             const CObList& unconnected)
{
    const CString text = ConnectorReportText(duplicates, noWire, skipped, unconnected);
    // With nothing to report, no file is written and no question asked.
    if (text.IsEmpty())
        return;
    const CString path = KvProgramFolder() + L"\\ConnectorPin.txt";
    const std::string bytes = WideToCp932(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())));
    const bool written = KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
    CString format;
    format.LoadString(IDS_SHOW_REPORT);
    CString question;
    question.Format(format, path.GetString());
    // The file is opened only when the user agrees and it was written.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES && written)
        ShellExecute(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void ReportSkippedLetterPins(const CConnector& connector)
{
    // Skipped letters matter only to a connector in letter notation that has a skip text.
    if (connector.m_nNotation != 1 || connector.m_strSkip.IsEmpty())
        return;
    CObList skipped;
    CollectSkippedLetterPins(connector, skipped);
    if (!skipped.IsEmpty()) {
        CObList none;
        WriteConnectorPinReport(none, none, skipped, none);
    }
    // The report only reads the records, so they are freed here.
    FreeConnectorRecords<CSkipNumber>(skipped);
}
