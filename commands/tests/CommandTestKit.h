/*
 * Stands in for the parts of the program that a command talks to, so that a test can read back
 * what it asked for. Commands reach the view and the frame through window messages: each
 * WindowProc logs those from 0x8000 up and answers them with fixed values or values the test has
 * set. The bar host is called directly instead. The frame and the bar host put themselves into a
 * global when constructed and clear it when destroyed, so keep one of each alive at a time and let
 * them outlive the commands that use them.
 */
#pragma once
// What the command tests drive commands with: a view and a main frame that
// answer the commands' messages the way the program's do and record them,
// a numeric-input bar host that records its calls, and a probe command that
// counts what the manager calls on it.

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "platform/core/ResourceTable.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinDefs.h"
#include "platform/win/Wnd.h"

#include <string>
#include <vector>

// Both parameters are kept raw. Where they carried pointers, the target may be gone by the time a
// test looks, so compare them and do not dereference them.
struct KvSentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The program's English texts for the length of a test.
struct CommandResourceScope {
    CommandResourceScope()
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // 1033 is the Windows language id of US English; the destructor sets 0 again.
        KvSetResourceLanguage(1033);
    }
    ~CommandResourceScope()
    {
        KvSetResourceLanguage(0);
        KvSetApplicationModule(nullptr);
    }
    // A copy would clear the global module and language on its own destruction, while the first
    // scope was still in use.
    CommandResourceScope(const CommandResourceScope&) = delete;
    CommandResourceScope& operator=(const CommandResourceScope&) = delete;
};

// A drawing view of one page. World points are client points with y up
// (world = (x, -y)); a left button up goes to the manager as the program's
// view sends it.
class CCommandTestView : public CView, public CPageView {
public:
    // The window exists as soon as the object does, because commands may send to it at once. It
    // has no parent and is not shown.
    explicit CCommandTestView(int page = 1) : m_nPage(page)
    {
        CreateEx(0, nullptr, L"view", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr);
    }
    // The window must go while the object is still a CCommandTestView: in a base destructor the
    // overrides here, PostNcDestroy among them, would no longer be called.
    ~CCommandTestView() override { DestroyWindow(); }
    // The test owns the view; the window going does not delete it.
    void PostNcDestroy() override {}

    // CPageView
    int GetViewPageNo() const override { return m_nPage; }
    void SetViewPageNo(int n) override { m_nPage = n; }
    void SetViewPageData(CDataContainer*) override {}
    void DrawViewEntity(CEntity* e, int) override { m_drawn.push_back(e); }
    void RedrawViewArea(const CDoubleRect&) override {}
    void InvalidateViewArea(const CDoubleRect& area) override { m_invalidated.push_back(area); }
    void RefreshViewCaption() override {}
    LRESULT SendViewMessage(UINT message, WPARAM w, LPARAM l) override { return SendMessage(message, w, l); }
    // A posted message reaches WindowProc, and so m_sent, only when the thread pumps its queue.
    // One sent with SendViewMessage is logged before the call returns.
    BOOL PostViewMessage(UINT message, WPARAM w, LPARAM l) override { return PostMessage(message, w, l); }
    void PaintViewNow() override {}
    void OnDraw(CDC*) override {}

    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        if (message == WM_LBUTTONUP) {
            // The casts to short keep the sign of points outside the client area. A high word of
            // 0xFFFB is -5 and gives world y 5; without the cast it would be 65531 and give
            // -65531.
            CDoublePoint world(static_cast<short>(LOWORD(l)), -static_cast<short>(HIWORD(l)));
            CPDFuncManager::OnPoint(&world, nullptr, 0);
            return 0;
        }
        if (message == WM_RBUTTONUP) {
            CPDFuncManager::Back();
            return 0;
        }
        // WM_COMMAND lies below 0x8000 and needs its own exception here, or the command ids sent
        // to the view would go to CView unrecorded.
        if (message != WM_COMMAND && message < 0x8000) {
            return CView::WindowProc(message, w, l);
        }
        // Logged before the switch, so a message that is answered with 0 still counts.
        m_sent.push_back({message, w, l});
        switch (message) {
        case VM_BAND_CREATE: {
            CPDFunc* tool = CPDFuncManager::GetActiveTool();
            if (tool == nullptr) {
                return 0;
            }
            // The band goes to whichever tool is active at this moment, an interrupt command
            // before the current one. The tool holds it until VM_BAND_DROP deletes it through the
            // same member.
            tool->m_pRubberBand = new CRubberBand(static_cast<int>(w), CPoint(0, 0),
                                                  reinterpret_cast<const CDoublePoint*>(l), this);
            return 1;
        }
        case VM_BAND_DROP: {
            CPDFunc* tool = CPDFuncManager::GetActiveTool();
            if (tool == nullptr || tool->m_pRubberBand == nullptr) {
                return 0;
            }
            delete tool->m_pRubberBand;
            // Cleared so that a second drop finds no band and answers 0 instead of deleting it
            // again.
            tool->m_pRubberBand = nullptr;
            return 1;
        }
        case VM_ZOOM_RECT:
            // The parameters point at the sender's own points, so the values are copied while the
            // sender still waits for the answer.
            m_zoomRects.push_back({*reinterpret_cast<CDoublePoint*>(w), *reinterpret_cast<CDoublePoint*>(l)});
            return 1;
        case VM_ZOOM_POINT:
            m_zoomPoints.push_back({*reinterpret_cast<CDoublePoint*>(w), static_cast<int>(l)});
            return 1;
        case VM_SET_ORIGIN:
            m_origins.push_back(*reinterpret_cast<CDoublePoint*>(w));
            return 0;
        case VM_USER_ORIGIN:
            if (w != 0) {
                *reinterpret_cast<CDoublePoint*>(w) = m_userOrigin;
            }
            return 0;
        case VM_SCALE_TEXT:
            // An empty m_scaleText plays a view without a scale text: the answer is 0 and the
            // sender's buffer stays untouched.
            if (m_scaleText.empty()) {
                return 0;
            }
            wcscpy(reinterpret_cast<wchar_t*>(w), m_scaleText.c_str());
            return 1;
        case VM_REPAINT_ENTITY:
            m_repainted.push_back(reinterpret_cast<CEntity*>(w));
            return 1;
        case VM_INFO_TEXT:
        case VM_WARNING_TEXT:
            return 1;
        default:
            return 0;
        }
    }

    // Compares the whole wParam, which for WM_COMMAND holds the command id, as in
    // Count(WM_COMMAND, VC_CLEAR_MARKINGS).
    int Count(UINT message, WPARAM w) const
    {
        int n = 0;
        for (const KvSentMessage& m : m_sent) {
            n += m.message == message && m.wParam == w ? 1 : 0;
        }
        return n;
    }
    int CountMessage(UINT message) const
    {
        int n = 0;
        for (const KvSentMessage& m : m_sent) {
            n += m.message == message ? 1 : 0;
        }
        return n;
    }

    struct ZoomRect {
        CDoublePoint a, b;
    };
    struct ZoomPoint {
        CDoublePoint at;
        int out;
    };
    int m_nPage;
    CDoublePoint m_userOrigin;
    std::wstring m_scaleText;
    std::vector<KvSentMessage> m_sent;
    std::vector<ZoomRect> m_zoomRects;
    std::vector<ZoomPoint> m_zoomPoints;
    std::vector<CDoublePoint> m_origins;
    std::vector<CEntity*> m_repainted;
    std::vector<CEntity*> m_drawn;  // drawn again by the document
    std::vector<CDoubleRect> m_invalidated;
};

// The main frame: its status line, its numeric-input bar window and the
// style bar's combo boxes.
class CCommandTestFrame : public CWnd {
public:
    CCommandTestFrame()
    {
        CreateEx(0, L"AfxWnd", L"frame", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
        m_bar.CreateEx(0, L"AfxWnd", L"bar", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr);
        // Registered last, when both windows exist and can take messages.
        KvSetCommandMainWindow(this);
    }
    ~CCommandTestFrame() override
    {
        // Unregistered first, so that no command finds a frame whose window is already destroyed.
        KvSetCommandMainWindow(nullptr);
        m_bar.DestroyWindow();
        DestroyWindow();
    }

    LRESULT WindowProc(UINT message, WPARAM w, LPARAM l) override
    {
        // Prompts are copied as strings, because the sender's text need not outlive the message.
        // They are taken out before the logging below, so look for them in m_prompts and not in
        // m_sent.
        if (message == FM_STATUS_TEXT) {
            m_prompts.emplace_back(l != 0 ? reinterpret_cast<const wchar_t*>(l) : L"");
            return 0;
        }
        if (message < 0x8000) {
            return CWnd::WindowProc(message, w, l);
        }
        m_sent.push_back({message, w, l});
        if (message == FM_INPUT_BAR) {
            // Set m_hasBar to false to play a frame without an input bar.
            return m_hasBar ? reinterpret_cast<LRESULT>(&m_bar) : 0;
        }
        // The answer is 10 plus the distance from the first message of the range, so a command
        // that reads the wrong combo box gets a visibly different number. The group below counts
        // from 20 in the same way, with the font at 20.
        if (message >= FM_GET_LAYER_INDEX && message <= FM_GET_PEN_INDEX) {
            return 10 + static_cast<LRESULT>(message - FM_GET_LAYER_INDEX);
        }
        if (message == FM_GET_FONT_INDEX || (message >= FM_GET_SIZE_INDEX && message <= FM_GET_ORIGIN_INDEX)) {
            return 20 + static_cast<LRESULT>(message - FM_GET_FONT_INDEX);
        }
        return 1;
    }

    // Empty both when nothing was prompted and when the last prompt was empty; m_prompts.size()
    // tells the two apart.
    std::wstring LastPrompt() const { return m_prompts.empty() ? std::wstring() : m_prompts.back(); }

    CWnd m_bar;
    bool m_hasBar = true;
    std::vector<std::wstring> m_prompts;
    std::vector<KvSentMessage> m_sent;
};

// The numeric-input bar as the commands see it: each call recorded.
class CRecordingBarHost : public CCommandHost {
public:
    struct Field {
        std::wstring label;
        int kind = -1;
        int bounded = 0;
        double minimum = 0.0, maximum = 0.0;
        std::wstring text;
    };
    CRecordingBarHost() { KvSetCommandHost(this); }
    ~CRecordingBarHost() override { KvSetCommandHost(nullptr); }
    CRecordingBarHost(const CRecordingBarHost&) = delete;
    CRecordingBarHost& operator=(const CRecordingBarHost&) = delete;

    void ShowInput(CWnd*, int show) override { m_calls.push_back(show ? L"show" : L"hide"); }
    // Clears the three fields whatever n is, then gives the first n a starting text. With n = 2,
    // fields 0 and 1 read "0.0" and field 2 is empty. The values in m_values stay as the test set
    // them.
    void ResetFields(CWnd*, int n) override
    {
        m_calls.push_back(L"reset " + std::to_wstring(n));
        m_fieldCount = n;
        m_mode = 0;
        for (int i = 0; i < 3; ++i) {
            m_fields[i] = Field();
            m_fields[i].text = i < n ? L"0.0" : L"";
        }
    }
    void SetInputMode(CWnd*, int mode) override
    {
        m_calls.push_back(L"mode " + std::to_wstring(mode));
        m_mode = mode;
    }
    // n indexes m_fields directly and must be 0 to 2. The text set by ResetFields or SetFieldText
    // is kept.
    void SetField(CWnd*, int n, const wchar_t* label, int kind, int, int bounded, double minimum,
                  double maximum) override
    {
        m_calls.push_back(L"field " + std::to_wstring(n));
        m_fields[n].label = label;
        m_fields[n].kind = kind;
        m_fields[n].bounded = bounded;
        m_fields[n].minimum = minimum;
        m_fields[n].maximum = maximum;
    }
    // Not entered in m_calls, so writing values does not disturb a test that compares the order of
    // calls.
    void SetFieldText(CWnd*, int n, const wchar_t* text) override { m_fields[n].text = text; }
    void LayoutFields(CWnd*) override { m_calls.push_back(L"layout"); }
    // Typed input comes from m_values, which the test fills; it is not parsed from the field's
    // text.
    double GetFieldValue(CWnd*, int n) override { return m_values[n]; }
    // The strip keeps what it read from the fields, the scale ratio in the first.
    double GetConfirmedScale(CWnd*) override { return m_values[0]; }
    void RestoreBarComboSelections() override { m_calls.push_back(L"restore combos"); }

    std::vector<std::wstring> m_calls;
    Field m_fields[3];
    int m_fieldCount = -1;
    int m_mode = -1;
    double m_values[3] = {0.0, 0.0, 0.0};
};

// A command that counts what is called on it.
class CProbeCommand : public CPDFunc {
public:
    // An interrupt type of -1 marks a plain drawing command. With a nonzero backAnswer the manager
    // ends an interrupt on Back; with 0 it keeps it.
    explicit CProbeCommand(int interruptType = -1, int backAnswer = 1)
        : m_interruptType(interruptType), m_backAnswer(backAnswer)
    {
        ++s_alive;
    }
    ~CProbeCommand() override { --s_alive; }

    // The logging overrides do not call CPDFunc, so its own behaviour does not mix into the log.
    void Start() override { m_log.push_back(L"Start"); }
    void Activate() override { m_log.push_back(L"Activate"); }
    void ShowInputBar() override { m_log.push_back(L"ShowInputBar"); }
    int Cancel() override
    {
        m_log.push_back(L"Cancel");
        return m_cancelAnswer;
    }
    int Back() override
    {
        m_log.push_back(L"Back");
        return m_backAnswer;
    }
    void OnPoint(CDoublePoint* p, CDC*, int decide) override
    {
        m_log.push_back(L"OnPoint");
        // A null point leaves m_lastPoint at the previous one, though the call is still logged.
        if (p != nullptr) {
            m_lastPoint = *p;
        }
        m_lastDecide = decide;
    }
    void SetCursor(CPoint*) override { m_log.push_back(L"SetCursor"); }
    int GetInterruptType() override { return m_interruptType; }
    CString GetName(CString& name) override
    {
        name = m_name.c_str();
        return name;
    }
    void ApplyTypedInput() override { ApplyTypedPoint(); }
    void OnTextSettingsChanged() override { m_log.push_back(L"OnTextSettingsChanged"); }

    int Calls(const wchar_t* what) const
    {
        int n = 0;
        for (const std::wstring& s : m_log) {
            n += s == what ? 1 : 0;
        }
        return n;
    }

    int m_interruptType;
    int m_backAnswer;
    int m_cancelAnswer = 1;
    std::wstring m_name = L"Probe";
    std::vector<std::wstring> m_log;
    CDoublePoint m_lastPoint;
    int m_lastDecide = -1;
    // Shared by the probes of a whole run. Back at 0 after a test, it shows that every probe made
    // was also deleted.
    static inline int s_alive = 0;
};
