/*
 * One connector is drawn as lines and texts around the origin and handed to the view's paste
 * command. ArrangeConnectorTable finds the active view, empties the shared paste buffer, has
 * BuildConnectorTable fill it with the stored settings, and posts the command. The row height and
 * text offsets follow from the text size, while column widths are settings of their own. The top
 * edge of the frame is y = 0, with the title above it and the rows at negative y.
 */
#include "devices/connectors/ConnectorTable.h"

#include "commands/PDSelect.h"
#include "devices/PageGeneration.h"
#include "devices/connectors/ConnectorFiles.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WinApi.h"
#include "view/ViewClipboard.h"

namespace {

const wchar_t* const kTableSection = L"CONNECTORLIST";
constexpr UINT IDS_TABLE_COLUMN_NAMES = 24827;   // .. 24830

bool IsUpperAscii(wchar_t c) { return c >= L'A' && c <= L'Z'; }
bool IsDigitAscii(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The pin-mark cell; empty when the pin is left out for a skip character.
bool PinMarkCell(const CConnector& c, const CPin_Wire& pin, int index, CString& mark)
{
    // The ground pin is told by its place, counted from 0: with a pin count of 5 it is index 4. It
    // is tested before the notation, so skip letters do not affect it.
    if (c.m_nGround && index + 1 >= c.m_nPinCount) {
        mark = L"E";
        return true;
    }
    if (c.m_nNotation == 1) {
        const int n = pin.m_nNumber;
        // Past 26 a stored mark with a digit in second place, such as "A1", is kept as written;
        // otherwise the mark is worked out from the pin number.
        if (n > 26 && pin.m_strMark.GetLength() >= 2 && IsDigitAscii(pin.m_strMark[1]))
            mark = pin.m_strMark;
        else
            mark = LetterMark(n);
        return ContainsAnyChar(c.m_strSkip, mark) != 0;
    }
    // A two-character mark ending in a capital, such as "1A", is kept in number notation. Any
    // other mark gives way to the pin number.
    if (pin.m_strMark.GetLength() == 2 && IsUpperAscii(pin.m_strMark[1]))
        mark = pin.m_strMark;
    else
        mark.Format(L"%d", pin.m_nNumber);
    return true;
}

// Empty texts too: every drawn cell, heading and title has its text in the
// table, ready to be written into later.
void AddCellText(CObList& list, const CString& text, double x, double y, WORD posiH, int size)
{
    AddTextEntity(&list, text, CDoublePoint(x, y), posiH, 2, size, 1.0, 0.0);
}

}  // namespace

CString DefaultConnectorColumnName(int column)
{
    CString text;
    // The four heading texts have consecutive ids, so column must be 0 to 3.
    text.LoadString(IDS_TABLE_COLUMN_NAMES + static_cast<UINT>(column));
    return text;
}

ConnectorListSettings ConnectorListSettings::Read(bool headings)
{
    ConnectorListSettings s;
    CWinApp* app = AfxGetApp();
    // Without an application object the defaults of the struct stand, and the headings stay empty.
    if (app == nullptr)
        return s;
    s.size = static_cast<int>(app->GetProfileInt(kTableSection, L"SIZE", 40));
    s.minimize = static_cast<int>(app->GetProfileInt(kTableSection, L"MINIMIZE", 1));
    s.commentHold = static_cast<int>(app->GetProfileInt(kTableSection, L"COMMENT_HOLD", 1));
    s.wireNoOut = static_cast<int>(app->GetProfileInt(kTableSection, L"WIRENO_OUT", 1));
    s.commentOut = static_cast<int>(app->GetProfileInt(kTableSection, L"COMMENT_OUT", 1));
    s.pageOut = static_cast<int>(app->GetProfileInt(kTableSection, L"PAGE_OUT", 1));
    if (headings) {
        for (int k = 0; k < 4; ++k) {
            CString key;
            key.Format(L"NAME%02d", k + 1);
            s.names[k] = app->GetProfileString(kTableSection, key, DefaultConnectorColumnName(k));
            key.Format(L"LEN%02d", k + 1);
            // The width already in the struct serves as the default, so a missing LEN02 leaves
            // 250.
            s.widths[k] = static_cast<int>(app->GetProfileInt(kTableSection, key, s.widths[k]));
        }
    }
    return s;
}

void BuildConnectorTable(const CConnector& c, BOOL wireNo, BOOL comment, BOOL reference,
                         const ConnectorListSettings& settings, CObList& list)
{
    // With a size of 40 a row is 52 high, and 10 pins plus the heading put the bottom edge at
    // -572.
    const double S = settings.size;
    const double h = 1.3 * S;
    const BOOL drawn[4] = {TRUE, wireNo, comment, reference};
    double left[4];
    double width[4];
    double W = 0.0;
    for (int k = 0; k < 4; ++k) {
        // A column that is switched off gets width 0, so the next one moves up to its place and
        // the width tests below leave out its texts. Without wire numbers the default widths give
        // left edges 0, 120, 120, 820 and a total of 1070.
        width[k] = drawn[k] ? settings.widths[k] : 0.0;
        left[k] = W;
        W += width[k];
    }
    const int n = c.m_nPinCount;
    const double bottom = -(n + 1) * h;

    AddRectangleEntity(&list, CDoublePoint(0.0, 0.0), CDoublePoint(W, bottom), 1);
    AddLineEntity(&list, CDoublePoint(0.0, -h), CDoublePoint(W, -h), 1);
    // The line under the heading is already drawn and the frame closes the last row, so just the
    // lines between pin rows remain; one pin needs none.
    for (int k = 2; k <= n; ++k)
        AddLineEntity(&list, CDoublePoint(0.0, -k * h), CDoublePoint(W, -k * h), 0);
    for (int k = 0; k < 3; ++k) {
        const double x = left[k] + width[k];
        AddLineEntity(&list, CDoublePoint(x, 0.0), CDoublePoint(x, bottom), 0);
    }
    const int size = settings.size;
    // At size 40 the three title lines sit at y = 90, 50 and 10, all above the frame.
    AddCellText(list, c.m_strName, W / 2, 2.25 * S, 0, size);
    AddCellText(list, c.m_strSpecName, W / 2, 1.25 * S, 0, size);
    AddCellText(list, c.m_strComment, W / 2, 0.25 * S, 0, size);
    for (int k = 0; k < 4; ++k)
        if (width[k] > 0.0)
            AddCellText(list, settings.names[k], left[k] + width[k] / 2, S / 4 - h, 0, size);

    // Marks are centred in their column, wire numbers and comments start a quarter of the text
    // size from the left edge, and references end that far from the right edge.
    auto addRow = [&](const CString& mark, const CPin_Wire& pin, double y) {
        const CString* texts[4] = {&mark, &pin.m_strWireNo, &pin.m_strComment, &pin.m_strReference};
        for (int k = 0; k < 4; ++k) {
            if (width[k] <= 0.0)
                continue;
            if (k == 0)
                AddCellText(list, *texts[k], left[k] + width[k] / 2, y, 0, size);
            else if (k < 3)
                AddCellText(list, *texts[k], left[k] + S / 4, y, 1, size);
            else
                AddCellText(list, *texts[k], left[k] + width[k] - S / 4, y, 2, size);
        }
    };
    // At size 40 the first pin row is at -94, one row height below the heading text at -42. The
    // index advances for a left-out pin too, since the ground test needs its true place; y does
    // not, so no gap appears.
    double y = S / 4 - 2 * h;
    int index = 0;
    for (POSITION pos = c.m_Pins.GetHeadPosition(); pos != nullptr; ++index) {
        const auto* pin = static_cast<const CPin_Wire*>(c.m_Pins.GetNext(pos));
        CString mark;
        if (!PinMarkCell(c, *pin, index, mark))
            continue;
        addRow(mark, *pin, y);
        y -= h;
    }
    // Extra pins are marked by continuing the count of the pin list, whatever number or mark they
    // store: after 10 pins the first is 11.
    int running = static_cast<int>(c.m_Pins.GetCount()) + 1;
    for (POSITION pos = c.m_ExtraPins.GetHeadPosition(); pos != nullptr; ++running) {
        const auto* pin = static_cast<const CPin_Wire*>(c.m_ExtraPins.GetNext(pos));
        CString mark;
        if (c.m_nNotation == 1)
            mark = LetterMark(running);
        else
            mark.Format(L"%d", running);
        addRow(mark, *pin, y);
        y -= h;
    }
}

void ArrangeConnectorTable(const CConnector& connector, BOOL wireNo, BOOL comment, BOOL reference)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* active = frame != nullptr ? frame->GetActiveFrame() : nullptr;
    CView* view = active != nullptr ? active->GetActiveView() : nullptr;
    // Leaving before the buffer is touched keeps its earlier contents when there is no view to
    // paste into.
    if (view == nullptr)
        return;
    KvViewClipboard& clip = TheViewClipboard();
    clip.sourceOldVersion = 1;   // made here: the paste asks nothing about older data
    clip.basePoint = clip.savedBasePoint = CDoublePoint(0.0, 0.0);
    TheSelectSharedState().pasteReference = CDoublePoint(0.0, 0.0);
    KvTakeClipboardScaleFromView(view);
    // BuildConnectorTable appends, so the buffer has to be emptied first.
    KvEmptyViewClipboard();
    BuildConnectorTable(connector, wireNo, comment, reference, ConnectorListSettings::Read(true), clip.list);
    // The command is posted and runs after this function has returned, so the buffer must stay
    // filled until then.
    view->PostMessage(WM_COMMAND, ID_VIEW_EDIT_PASTE, 0);
}
