// The paste command: the view's paste buffer or the clipboard's text lines
// placed at clicked or typed points.

#include "commands/Paste.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDSelect.h"
#include "commands/RubberBand.h"
#include "common/DelimitedText.h"
#include "common/NumberText.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "platform/core/CodePage.h"
#include "platform/core/StringList.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commands.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <string>

namespace {

// Places the view's paste buffer, or texts made from the clipboard's lines, at points that are
// clicked or typed as offsets. Activate loads the content and hands it to the rubber band; OnPoint
// does the placing, also for ApplyTypedInput. The band holds the current scale and rotation, so
// the arrow keys, the input bar and OnPoint work on the same values. The shared pasteReference
// keeps the last point as the base for the next typed offset and the status text. Back ends the
// command and frees the texts.
CString PasteString(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// The view's commands around a paste.
constexpr UINT VC_PASTE_ENDED = 33225;
constexpr UINT VC_AFTER_PASTE = 33226;

BOOL IsAltHeld()
{
    // GetKeyState sets the high bit of its signed result while the key is down, which makes it
    // negative.
    return ::GetKeyState(VK_MENU) < 0;
}

// A line cut to at most max UTF-16 units, never inside a surrogate pair.
CString CutToUnits(const CString& line, int max)
{
    int units = 0;
    const int n = line.GetLength();
    for (int i = 0; i < n; ++i) {
        const int w = static_cast<unsigned>(line[i]) > 0xFFFF ? 2 : 1;
        // With max 5, four plain letters followed by a character above 0xFFFF would need 6 units,
        // so the line is cut after the letters.
        if (units + w > max) {
            return line.Left(i);
        }
        units += w;
    }
    return line;
}

} // namespace

CPaste::CPaste(int textMode) : m_bTextMode(textMode), m_textList(10) {}

CPaste::~CPaste()
{
    DeleteTexts();
}

// The list owns its texts. The freed pointers stay in it only until RemoveAll.
void CPaste::DeleteTexts()
{
    for (POSITION pos = m_textList.GetHeadPosition(); pos;) {
        delete static_cast<CText*>(m_textList.GetNext(pos));
    }
    m_textList.RemoveAll();
}

CString CPaste::GetName(CString& name)
{
    name = PasteString(IDS_PASTE_NAME);
    return name;
}

void CPaste::Start()
{
    ShowPrompt(IDS_PASTE_NAME, m_bTextMode ? IDS_PASTE_TEXT_STEP : IDS_PASTE_STEP);
}

// Chooses the source for both modes. The origin is optional; in text mode the host is asked only
// for that point and the buffer it returns is ignored.
CObList* CPaste::PlacedList(CDoublePoint* origin)
{
    if (m_bTextMode) {
        if (origin != nullptr) {
            // The texts stack from (0, 0), the view's paste origin in text mode.
            KvCommandHost().GetPasteBuffer(m_pView, origin);
        }
        return &m_textList;
    }
    return KvCommandHost().GetPasteBuffer(m_pView, origin);
}

// Without a rubber band the stored magnification stands in.
double CPaste::CurrentScale() const
{
    return m_pRubberBand != nullptr ? m_pRubberBand->m_dScale : m_magnification;
}

void CPaste::Activate()
{
    LoadScaleText();
    // Marks the paste as running; Back does its cleanup only while this is set.
    m_nPoints2 = 1;
    CDoublePoint* reference = &TheSelectSharedState().pasteReference;
    if (m_bTextMode) {
        ReadClipboardTexts();
        SendToView(VM_BAND_MOVED, reinterpret_cast<WPARAM>(&m_textList), reinterpret_cast<LPARAM>(reference));
    } else {
        CObList* buffer = PlacedList(nullptr);
        SendToView(VM_BAND_MOVED, reinterpret_cast<WPARAM>(buffer), reinterpret_cast<LPARAM>(reference));
        if (m_pRubberBand != nullptr) {
            m_pRubberBand->m_bFromReference = 0;
            m_pRubberBand->m_bFromPastePoint = 1;
        }
    }
    // Each start begins with the stored magnification and no rotation, whatever the band held
    // before.
    if (m_pRubberBand != nullptr) {
        m_pRubberBand->m_dScale = m_magnification;
        m_pRubberBand->m_dRotation = 0.0;
    }
}

// Places the content once at the point. With nothing to place it returns early and the reference
// point stays as it was.
void CPaste::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    CDoublePoint origin;
    CObList* list = PlacedList(&origin);
    if (list == nullptr || list->IsEmpty()) {
        return;
    }
    const CDoublePoint p = *point;
    const double scale = CurrentScale();
    double angle = (m_pRubberBand != nullptr ? m_pRubberBand->m_dRotation : 0.0) * kDegToRad;
    // fmod keeps the sign of its input, so a negative angle needs a full turn added: -90 degrees
    // becomes about -1.571 and then 4.712. The result lies between 0 and one turn.
    angle = std::fmod(angle, 2.0 * M_PI);
    if (angle < 0.0) {
        angle += 2.0 * M_PI;
    }
    SendToView(VM_BAND_ERASE, 1, 0);

    TransformedCopyArgs args;
    // An origin of (10,20) and a point of (110,50) give an offset of (100,30).
    args.offset = p - origin;
    args.origin = p;
    args.scale = scale;
    args.angle = angle;
    SelectSharedState& shared = TheSelectSharedState();
    if (m_bTextMode) {
        KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, list, args);
    } else if (IsAltHeld()) {
        // ALT moves only the base of the next typed position.
        SendToView(VM_INFO_TEXT, IDS_PASTE_ORIGIN_MOVED, 0);
    } else {
        POSITION first = KvCommandHost().AddTransformedCopies(m_pView, m_pDataContainer, list, args);
        KvCommandHost().MoveBackEntitiesToHead(m_pView, m_pDataContainer, first);
    }
    // The reference moves in every case, also when ALT kept the content from being placed.
    shared.pasteReference = p;
    SendToView(WM_COMMAND, VC_AFTER_PASTE, 0);
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
}

// A second call finds the flag cleared and only returns 1. The band is dropped before the texts
// are freed, because Activate gave it the address of their list.
int CPaste::Back()
{
    if (m_nPoints2 != 0) {
        SendToView(VM_BAND_DROP, 1, 0);
        m_nPoints2 = 0;
        SendToView(WM_COMMAND, VC_PASTE_ENDED, 0);
        if (m_bTextMode) {
            DeleteTexts();
        }
        KvCommandHost().ClearCreateTableFollowUp(m_pView);
    }
    return 1;
}

int CPaste::Cancel()
{
    return Back();
}

CString CPaste::FormatMagnification(double value)
{
    CString text;
    // A failed conversion yields an empty text instead of whatever was left in the string.
    if (FormatDecimalMinDigits(value, text, 1) == 0) {
        text.Empty();
    }
    return text;
}

void CPaste::ShowInputBar()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    // The bar is hidden while its fields are laid out and shown again at the end.
    host.ShowInput(bar, 0);
    switch (BarStep()) {
    case 0:
        LayoutInputBar(bar, 4);
        break;
    case 1:
        SetupMagnificationBar(bar, FormatMagnification(CurrentScale()));
        break;
    case 2:
        SetupScaleBar(bar, m_scaleBefore, m_scaleAfter);
        break;
    default: {
        CString rotation;
        rotation.Format(L"%f", m_pRubberBand != nullptr ? m_pRubberBand->m_dRotation : 0.0);
        SetupAngleBar(bar, rotation);
        break;
    }
    }
    host.ShowInput(bar, 1);
}

void CPaste::ToggleInputMode()
{
    // Steps to the next input and wraps after the last: with three steps, 0, 1, 2 and back to 0.
    m_inputMode = (m_inputMode + 1) % StepCount();
    ShowInputBar();
}

// Applies the fields according to the bar's current step. Step 0 places the content, the others
// change the band's scale or rotation. A rejected value beeps and leaves the old one in force.
void CPaste::ApplyTypedInput()
{
    CWnd* bar = GetInputBar();
    if (bar == nullptr) {
        return;
    }
    CCommandHost& host = KvCommandHost();
    SendToView(VM_BAND_ERASE, 1, 0);
    const double a = host.GetFieldValue(bar, 0);
    const double b = host.GetFieldValue(bar, 1);
    auto setScale = [&](double value) {
        // Zero and negative scales are refused, as is any value while there is no band to hold it.
        if (value > 0.0 && m_pRubberBand != nullptr) {
            m_pRubberBand->m_dScale = value;
        } else {
            host.Beep(64);
        }
    };
    switch (BarStep()) {
    case 0: {
        const double unit = GetUnitFactor();
        // This refers to the shared point itself, which OnPoint then moves, so typed offsets
        // chain: entering 10 in x twice with a unit of 1 ends 20 from the first base.
        const CDoublePoint& reference = TheSelectSharedState().pasteReference;
        CDoublePoint p(a * unit + reference.x, -b * unit + reference.y);
        OnPoint(&p, nullptr, 0);
        break;
    }
    case 1:
        setScale(a);
        break;
    case 2:
        // Both texts are kept so that the ShowInputBar call below fills the fields with them
        // again.
        m_scaleBefore = host.GetFieldText(bar, 0);
        m_scaleAfter = host.GetFieldText(bar, 1);
        setScale(host.GetConfirmedScale(bar));
        break;
    default:
        // A full turn of 360 is refused; negative angles are accepted and OnPoint folds them into
        // one turn.
        if (a >= -359.99 && a <= 359.99 && m_pRubberBand != nullptr) {
            m_pRubberBand->m_dRotation = a;
        } else {
            host.Beep(64);
        }
        break;
    }
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    ShowInputBar();
}

// Gives the distance from the reference point in the current unit. The text stays empty in text
// mode or without a point.
CString CPaste::GetStatusText(CString& text, CDoublePoint* point)
{
    text.Empty();
    if (m_bTextMode || point == nullptr) {
        return text;
    }
    // A unit factor of zero is replaced by 1 to avoid dividing by it.
    const double unit = GetUnitFactor() != 0.0 ? GetUnitFactor() : 1.0;
    const CDoublePoint& reference = TheSelectSharedState().pasteReference;
    text = FormatRelativeStatus((point->x - reference.x) / unit, (point->y - reference.y) / unit);
    return text;
}

// Lends out the first text; the pointer is good only until DeleteTexts runs.
CText* CPaste::GetPastedText()
{
    if (!m_bTextMode || m_textList.IsEmpty()) {
        return nullptr;
    }
    return static_cast<CText*>(m_textList.GetHead());
}

void CPaste::OnArrowUp()
{
    if (m_pRubberBand == nullptr) {
        return;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    // Changes only the band, so m_magnification keeps its value for the next start.
    m_pRubberBand->m_dScale += 0.1;
    CString notice;
    notice.Format(PasteString(IDS_PASTE_MAGNIFICATION), static_cast<const wchar_t*>(FormatMagnification(m_pRubberBand->m_dScale)));
    SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(notice)), 1);
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    if (BarStep() == 1) {
        ShowInputBar();
    }
}

void CPaste::OnArrowDown()
{
    if (m_pRubberBand == nullptr) {
        return;
    }
    SendToView(VM_BAND_ERASE, 1, 0);
    // Steps of 0.1 down from 1.0 end slightly above 0.1 through rounding. A limit of exactly 0.1
    // would allow one more step to almost zero, while 0.101 stops there.
    if (m_pRubberBand->m_dScale > 0.101) {
        m_pRubberBand->m_dScale -= 0.1;
        CString notice;
        notice.Format(PasteString(IDS_PASTE_MAGNIFICATION),
                      static_cast<const wchar_t*>(FormatMagnification(m_pRubberBand->m_dScale)));
        SendToView(VM_INFO_TEXT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(notice)), 1);
    } else {
        SendToView(VM_WARNING_TEXT, IDS_PASTE_MAGNIFICATION_LIMIT, 0);
    }
    SendToView(WM_COMMAND, VC_POINTER_MOVE, 0);
    // The bar shows the scale only in step 1, so other steps need no refresh.
    if (BarStep() == 1) {
        ShowInputBar();
    }
}

// ---- the clipboard's text ----

void CPaste::SplitPastedText(const CString& text, CStringList& lines)
{
    lines.RemoveAll();
    CStringList pieces;
    SplitTextByString(text, L"\r\n", pieces);
    for (POSITION pos = pieces.GetHeadPosition(); pos;) {
        CString line = pieces.GetNext(pos);
        // Tabs are widened before the cut, so their four spaces count towards the limit.
        line.Replace(L"\t", L"    ");
        lines.AddTail(CutToUnits(line, kPastedTextMaxUnits));
    }
    // A text ending in a line break (or in blank lines) places no empty texts.
    while (!lines.IsEmpty() && lines.GetTail().IsEmpty()) {
        lines.RemoveTail();
    }
}

// Replaces the texts with the clipboard's current lines. If there is no Unicode text or the
// clipboard cannot be opened, the list stays empty and OnPoint places nothing.
void CPaste::ReadClipboardTexts()
{
    DeleteTexts();
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return;
    }
    HWND owner = m_pView != nullptr ? m_pView->GetSafeHwnd() : nullptr;
    if (!::OpenClipboard(owner)) {
        return;
    }
    CString text;
    // The memory belongs to the clipboard, so it is locked and unlocked but not freed.
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        const auto* units = static_cast<const char16_t*>(::GlobalLock(h));
        if (units != nullptr) {
            // The block's size bounds the text, whether it ends in a NUL or not.
            const std::size_t room = ::GlobalSize(h) / sizeof(char16_t);
            std::size_t n = 0;
            while (n < room && units[n] != 0) {
                ++n;
            }
            // The text is copied out while the block is still locked, because the view points
            // straight into it.
            text = Utf16ToWide(std::u16string_view(units, n)).c_str();
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();

    CStringList lines;
    SplitPastedText(text, lines);
    const int leMethod = TheProgramSettings().font.lemethod;
    double y = 0.0;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        auto* t = new CText;
        t->SetText(lines.GetNext(pos));
        t->m_nLeMethod = leMethod;
        // Each text starts one height below the one before: with a height of 3 the origins are 0,
        // -3 and -6. A blank line inside the text also gets an entry and keeps its row.
        t->m_ptOrigin.y = y;
        y -= t->m_dHeight;
        m_textList.AddTail(t);
    }
}
