// Building and sorting the wire list.
#include "outside/linetag/WireNumber.h"

#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/flatten/PageInfoGrid.h"
#include "outside/linetag/SymbolPoints.h"
#include "outside/linetag/WireTracer.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// Attribute codes that carry the wire number written at a symbol.
bool IsWireNumberCode(const CString& code)
{
    return code == L"*ES" || code == L"*EO" || code == L"*EN" || code == L"*IS" || code == L"*ID";
}

bool IsConnectorCode(const CString& code) { return code == L"*UA" || code == L"*UN"; }

// Codes whose value is an address, not a device name of the page: no
// device code goes in front.
bool TakesNoDeviceCode(const CString& code)
{
    return code == L"*AD" || code == L"*BD" || code == L"*DY" || code == L"*DZ";
}

CString WithoutLineBreaks(CString text)
{
    text.Remove(L'\r');
    text.Remove(L'\n');
    return text;
}

std::vector<const CSymAttText*> Attributes(const CSymbol& symbol)
{
    std::vector<const CSymAttText*> list;
    POSITION pos = symbol.m_AttList.GetHeadPosition();
    while (pos) {
        const CObject* o = symbol.m_AttList.GetNext(pos);
        if (const auto* a = dynamic_cast<const CSymAttText*>(o))
            list.push_back(a);
    }
    return list;
}

// The non-empty wire numbers written at the symbol, in attribute order.
std::vector<CString> WireNumbers(const std::vector<const CSymAttText*>& attributes)
{
    std::vector<CString> numbers;
    for (const CSymAttText* a : attributes)
        if (IsWireNumberCode(CString(a->m_Code)) && !CString(a->m_Value).IsEmpty())
            numbers.push_back(CString(a->m_Value));
    return numbers;
}

// The attribute that names the device: the first device or connector
// attribute with a value, else the first such attribute.
const CSymAttText* DeviceAttribute(const std::vector<const CSymAttText*>& attributes)
{
    const CSymAttTable table;
    const CSymAttText* empty = nullptr;
    for (const CSymAttText* a : attributes) {
        const CString code(a->m_Code);
        if (!table.IsDeviceAttribute(code) && !IsConnectorCode(code))
            continue;
        if (!CString(a->m_Value).IsEmpty())
            return a;
        if (!empty)
            empty = a;
    }
    return empty;
}

// A connector's name and pin list as its attributes give them: "*UA" whole,
// "*UN" followed by "*UP" after a separator ("-" unless the pin list
// starts with one of "+-.").
CString ConnectorText(const std::vector<const CSymAttText*>& attributes)
{
    CString text;
    for (const CSymAttText* a : attributes) {
        const CString code(a->m_Code);
        const CString value(a->m_Value);
        if (code == L"*UA" || code == L"*UN") {
            text = value;
        } else if (code == L"*UP" && !value.IsEmpty()) {
            if (value[0] == L'+' || value[0] == L'-' || value[0] == L'.')
                text += value;
            else
                text += L"-" + value;
        }
    }
    return text;
}

// Which of the first two points is pin 1: of a vertical pair the upper one,
// of any other the left one. -1 for points beyond the first two.
int PinOfPoint(const std::vector<CDoublePoint>& points, size_t j)
{
    if (points.size() < 2 || j > 1)
        return points.size() == 1 && j == 0 ? 0 : -1;
    const CDoublePoint& p0 = points[0];
    const CDoublePoint& p1 = points[1];
    size_t first = 0;
    if (std::fabs(p0.x - p1.x) <= 1.0)
        first = p0.y >= p1.y ? 0 : 1;
    else
        first = p0.x <= p1.x ? 0 : 1;
    return j == first ? 0 : 1;
}

// The pin text of a point: "*JI" / "*JO", or the coil's first and second "*JC".
CString PinText(const std::vector<const CSymAttText*>& attributes, int pin)
{
    if (pin < 0)
        return CString();
    CString direct;
    std::vector<CString> coil;
    for (const CSymAttText* a : attributes) {
        const CString code(a->m_Code);
        if (code.CompareNoCase(pin == 0 ? L"*JI" : L"*JO") == 0 && direct.IsEmpty())
            direct = CString(a->m_Value);
        else if (code.CompareNoCase(L"*JC") == 0)
            coil.push_back(CString(a->m_Value));
    }
    if (!direct.IsEmpty())
        return direct;
    return static_cast<size_t>(pin) < coil.size() ? coil[static_cast<size_t>(pin)] : CString();
}

bool HasPinAttribute(const std::vector<const CSymAttText*>& attributes)
{
    for (const CSymAttText* a : attributes) {
        const CString code(a->m_Code);
        if (code.CompareNoCase(L"*JI") == 0 || code.CompareNoCase(L"*JO") == 0 || code.CompareNoCase(L"*JC") == 0)
            return true;
    }
    return false;
}

// The grid row of a page point, counted from 0 at the top of the grid; 0
// outside the grid or on a page without one.
WORD GridRow(const CPageInfo& page, const CDoublePoint& point)
{
    const int row = KvCircuitRowOfPoint(page, point.x, point.y);
    return row < 0 ? 0 : static_cast<WORD>(row);
}

void DeleteEntities(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// The wires of one build, in order of first appearance.
struct Collector {
    int byNumberOverPages = 1;
    int onePerDevice = 1;
    std::vector<std::unique_ptr<CWireRecord>> unnumbered;
    std::vector<std::unique_ptr<CWireRecord>> numbered;
    std::map<CString, CWireRecord*> byKey;
    // The (record, page, symbol) of every connection made on the page being
    // collected: a wire running over every page (a power line) holds
    // thousands, too many to walk for each new device. Each page is
    // collected once, so those of the pages before can never match again.
    std::set<std::tuple<const CWireRecord*, int, WORD>> held;

    CWireRecord* Numbered(const CString& number, int page)
    {
        CString key = number;
        if (!byNumberOverPages)
            key.Format(L"%d\n%s", page, static_cast<const wchar_t*>(number));
        auto found = byKey.find(key);
        if (found != byKey.end())
            return found->second;
        numbered.push_back(std::make_unique<CWireRecord>(number));
        byKey.emplace(key, numbered.back().get());
        return numbered.back().get();
    }

    void Page(const CWireTracer& tracer, const CPageInfo& info, int page)
    {
        const auto& symbols = tracer.Symbols();
        held.clear();
        std::vector<CString> netNumber(static_cast<size_t>(tracer.NetCount()));
        std::vector<bool> hasNumber(static_cast<size_t>(tracer.NetCount()), false);
        // Numbers first: a wire takes the first number written at it.
        for (const CWireTracer::Symbol& s : symbols) {
            const std::vector<CString> numbers = WireNumbers(Attributes(*s.symbol));
            if (numbers.empty())
                continue;
            for (size_t j = 0; j < s.nets.size(); ++j) {
                const int net = s.nets[j];
                if (net < 0 || hasNumber[static_cast<size_t>(net)])
                    continue;
                netNumber[static_cast<size_t>(net)] = numbers[j % numbers.size()];
                hasNumber[static_cast<size_t>(net)] = true;
            }
        }
        std::vector<CWireRecord*> netRecord(static_cast<size_t>(tracer.NetCount()), nullptr);
        for (const CWireTracer::Symbol& s : symbols) {
            const auto attributes = Attributes(*s.symbol);
            const CSymAttText* device = DeviceAttribute(attributes);
            const std::vector<CString> numbers = WireNumbers(attributes);
            for (size_t j = 0; j < s.nets.size(); ++j) {
                const int net = s.nets[j];
                if (net < 0)
                    continue;
                CWireRecord*& record = netRecord[static_cast<size_t>(net)];
                if (!record && hasNumber[static_cast<size_t>(net)])
                    record = Numbered(netNumber[static_cast<size_t>(net)], page);
                if (!device)
                    continue;
                if (!record) {
                    unnumbered.push_back(std::make_unique<CWireRecord>());
                    record = unnumbered.back().get();
                }
                if (!held.emplace(record, page, s.second).second && onePerDevice)
                    continue;
                auto c = std::make_unique<CWireConnect>();
                c->m_strCode = CString(device->m_Code);
                c->m_strName = WithoutLineBreaks(CString(device->m_Value));
                c->m_strDeviceCode = TakesNoDeviceCode(c->m_strCode) ? CString() : info.m_strDeviceCode;
                c->m_strDevice = c->m_strDeviceCode + c->m_strName;
                if (IsConnectorCode(c->m_strCode))
                    c->m_strTerminal = ConnectorText(attributes);
                else if (HasPinAttribute(attributes))
                    c->m_strTerminal = PinText(attributes, PinOfPoint(s.points, j));
                else if (!numbers.empty())
                    c->m_strTerminal = numbers[j % numbers.size()];
                c->m_ptConnect = s.points[j];
                c->m_ptDevice = s.symbol->m_ptOrigin;
                c->m_nPage = static_cast<WORD>(page);
                c->m_nSecond = s.second;
                c->m_nSymNo = s.symbol->m_nSymNo;
                c->m_nLine = GridRow(info, s.symbol->m_ptOrigin);
                c->m_nDirection = s.direction;
                c->m_nMarkKind = s.symbol->m_nSymNo;
                record->m_Connects.AddTail(c.release());
            }
        }
    }
};

// Texts compared with their digit runs taken as numbers ("R2" before
// "R10"); texts that compare equal so are ordered by their characters.
int CompareWireNumbers(const CString& l, const CString& r)
{
    const wchar_t* a = l.GetString();
    const wchar_t* b = r.GetString();
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    while (*a && *b) {
        if (digit(*a) && digit(*b)) {
            while (*a == L'0' && digit(a[1]))
                ++a;
            while (*b == L'0' && digit(b[1]))
                ++b;
            const wchar_t* ea = a;
            const wchar_t* eb = b;
            while (digit(*ea))
                ++ea;
            while (digit(*eb))
                ++eb;
            if (ea - a != eb - b)
                return ea - a < eb - b ? -1 : 1;
            for (; a < ea; ++a, ++b)
                if (*a != *b)
                    return *a < *b ? -1 : 1;
            continue;
        }
        if (*a != *b)
            return *a < *b ? -1 : 1;
        ++a;
        ++b;
    }
    if (*a || *b)
        return *a ? 1 : -1;
    return l.Compare(r) < 0 ? -1 : (l.Compare(r) > 0 ? 1 : 0);
}

}  // namespace

CWireNumber::~CWireNumber() { FreeRecords(); }

void CWireNumber::FreeRecords()
{
    POSITION pos = GetHeadPosition();
    while (pos)
        delete GetRecord(pos);
    RemoveAll();
}

int CWireNumber::CreateWireNo(CFile* file, int firstPage, int lastPage, const wchar_t* symbolFolder,
                              int byNumberOverPages, int onePerDevice, const wchar_t* text, CWnd* window)
{
    (void)text;
    (void)window;
    FreeRecords();
    if (!file || firstPage < 1)
        return 0;
    CDLL_Rawfile headerReader;
    ZbnHeaderED header{};
    UINT none = 0;
    if (!headerReader.OpenedZbnDataRead(*file, &header, 0, none, nullptr))
        return 0;
    CSymbolPoints definitions(symbolFolder, headerReader.m_nDrawingType);
    Collector collector;
    collector.byNumberOverPages = byNumberOverPages;
    collector.onePerDevice = onePerDevice;
    const int last = std::min(lastPage, 32767);
    for (int page = firstPage; page <= last; ++page) {
        CDLL_Rawfile probe;
        if (!probe.IsPageExist(*file, static_cast<short>(page)))
            continue;
        CObList entities;
        CDLL_Rawfile reader(&entities);
        CPageInfo info;
        UINT count = 0;
        // A page that cannot be read is passed over, as every page walk does.
        if (reader.OpenedZbnDataRead(*file, nullptr, static_cast<short>(page), count, &info) &&
            info.pageKind <= 6 && info.pageKind != 1) {
            const CWireTracer tracer(entities, definitions, info.m_strSymbolLibrary);
            collector.Page(tracer, info, page);
        }
        DeleteEntities(entities);
    }
    for (auto& r : collector.unnumbered)
        AddTail(r.release());
    for (auto& r : collector.numbered)
        AddTail(r.release());
    return 1;
}

void CWireNumber::DataSort(CObList* list)
{
    CObList* target = list ? list : this;
    std::vector<CWireRecord*> records;
    POSITION pos = target->GetHeadPosition();
    while (pos)
        records.push_back(static_cast<CWireRecord*>(target->GetNext(pos)));
    std::stable_sort(records.begin(), records.end(), [](const CWireRecord* l, const CWireRecord* r) {
        if (l->m_strWireNo.IsEmpty() != r->m_strWireNo.IsEmpty())
            return l->m_strWireNo.IsEmpty();
        return CompareWireNumbers(l->m_strWireNo, r->m_strWireNo) < 0;
    });
    target->RemoveAll();
    for (CWireRecord* r : records)
        target->AddTail(r);
}

int CWireNumber::MarkerCount(const CWireRecord& wire, int singleDevice)
{
    const int devices = wire.CountDevices();
    if (devices >= 2)
        return 2 * (devices - 1);
    switch (singleDevice) {
    case 1:
        return 2;
    case 2:
        return -1;
    default:
        return 0;
    }
}

std::vector<std::pair<const CWireRecord*, int>> CWireNumber::ListedWires(int singleDevice) const
{
    std::vector<std::pair<const CWireRecord*, int>> listed;
    POSITION pos = GetHeadPosition();
    while (pos) {
        const CWireRecord* wire = GetRecord(pos);
        if (wire->m_strWireNo.IsEmpty())
            continue;
        const int markers = MarkerCount(*wire, singleDevice);
        if (markers >= 0)
            listed.emplace_back(wire, markers);
    }
    return listed;
}
