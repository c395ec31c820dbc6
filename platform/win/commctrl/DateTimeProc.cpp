// The date-time picker on the toolkit's date-time editor. Formats take the
// Windows picture letters; a change the user makes reaches the parent as
// DTN_DATETIMECHANGE, a change the program makes does not.
#include <QDateTimeEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "platform/win/commctrl/CommonImpl.h"

#include <algorithm>

namespace kvwin {

namespace {

QDateTime FromSystem(const SYSTEMTIME& st)
{
    return QDateTime(QDate(st.wYear, st.wMonth, st.wDay), QTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

void ToSystem(const QDateTime& t, SYSTEMTIME& st)
{
    st.wYear = static_cast<WORD>(t.date().year());
    st.wMonth = static_cast<WORD>(t.date().month());
    st.wDay = static_cast<WORD>(t.date().day());
    st.wDayOfWeek = static_cast<WORD>(t.date().dayOfWeek() % 7);
    st.wHour = static_cast<WORD>(t.time().hour());
    st.wMinute = static_cast<WORD>(t.time().minute());
    st.wSecond = static_cast<WORD>(t.time().second());
    st.wMilliseconds = static_cast<WORD>(t.time().msec());
}

// Windows picture letters to the toolkit's: quoted text stays text, "tt"
// and "t" are the AM/PM marker, "h" counts twelve hours as the marker does.
QString ToQtFormat(const std::wstring& f)
{
    QString out;
    bool quoted = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const wchar_t c = f[i];
        if (c == L'\'') {
            quoted = !quoted;
            out += QLatin1Char('\'');
            continue;
        }
        if (quoted) {
            out += QChar(static_cast<char16_t>(c));
            continue;
        }
        if (c == L't') {
            while (i + 1 < f.size() && f[i + 1] == L't')
                ++i;
            out += QStringLiteral("AP");
            continue;
        }
        if (c == L'g') {
            continue;  // era: not shown
        }
        out += QChar(static_cast<char16_t>(c));
    }
    return out;
}

QDateTimeEdit* Editor(WndData* d) { return qobject_cast<QDateTimeEdit*>(d->widget.data()); }

// The whole time is kept here: the editor shows only the parts its format
// names, and the program reads back what it set.
struct PickerState : ControlState {
    QDateTime value;
    // The program's range. The toolkit pins an editor whose format shows no
    // date to the date it holds, so its own range is not the picker's.
    QDateTime lo{QDate(1752, 9, 14), QTime(0, 0)};
    QDateTime hi{QDate(9999, 12, 31), QTime(23, 59, 59)};
};

PickerState* PickerSt(WndData* d) { return static_cast<PickerState*>(d->state.get()); }

bool ShowsDate(const QDateTimeEdit* e) { return (e->displayedSections() & QDateTimeEdit::DateSections_Mask) != 0; }

// The kept value into the editor: all of it where the format shows a date,
// else its time of day on the date the toolkit pinned.
void ShowValue(WndData* d, QDateTimeEdit* e)
{
    const QSignalBlocker block(e);
    const PickerState* st = PickerSt(d);
    if (ShowsDate(e)) {
        e->setDateTimeRange(st->lo, st->hi);
        e->setDateTime(st->value);
    } else {
        e->setTime(st->value.time());
    }
}

QString DefaultFormat(DWORD style)
{
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return QStringLiteral("HH:mm:ss");
    if ((style & DTS_LONGDATEFORMAT) != 0)
        return QStringLiteral("yyyy'/'MM'/'dd dddd");
    return QStringLiteral("yyyy'/'MM'/'dd");
}

}  // namespace

QWidget* CreateDateTime(WndData* d, QWidget* parent)
{
    const HWND h = d->handle;
    auto state = std::make_unique<PickerState>();
    const QDateTime now = QDateTime::currentDateTime();
    state->value = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    d->state = std::move(state);
    auto* e = new QDateTimeEdit(PickerSt(d)->value, parent);
    e->setDisplayFormat(DefaultFormat(d->style));
    e->setCalendarPopup((d->style & DTS_UPDOWN) == 0 && (d->style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT);
    e->setDateTimeRange(PickerSt(d)->lo, PickerSt(d)->hi);
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, [h, e](const QDateTime& t) {
        WndData* x = Data(h);
        if (x == nullptr || !x->state)
            return;
        // An editor of the time alone changes the time alone.
        QDateTime& value = PickerSt(x)->value;
        value = ShowsDate(e) ? t : QDateTime(value.date(), t.time());
        NMDATETIMECHANGE nm{};
        nm.dwFlags = GDT_VALID;
        ToSystem(value, nm.st);
        SendNotify(x, &nm.nmhdr, DTN_DATETIMECHANGE);
    });
    return e;
}

LRESULT DateTimeProc(WndData* d, UINT msg, WPARAM w, LPARAM l, bool& handled)
{
    handled = true;
    QDateTimeEdit* e = Editor(d);
    if (e == nullptr || !d->state) {
        handled = false;
        return 0;
    }
    switch (msg) {
    case DTM_GETSYSTEMTIME: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(l);
        if (st == nullptr)
            return GDT_ERROR;
        ToSystem(PickerSt(d)->value, *st);
        return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
        if (static_cast<int>(w) == GDT_NONE)
            return (d->style & DTS_SHOWNONE) != 0;
        auto* st = reinterpret_cast<const SYSTEMTIME*>(l);
        if (st == nullptr)
            return FALSE;
        const QDateTime t = FromSystem(*st);
        if (!t.isValid() || t < PickerSt(d)->lo || t > PickerSt(d)->hi)
            return FALSE;
        PickerSt(d)->value = t;
        ShowValue(d, e);
        return TRUE;
    }
    case DTM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(l);
        if (st == nullptr)
            return FALSE;
        PickerState* state = PickerSt(d);
        if ((w & GDTR_MIN) != 0)
            state->lo = FromSystem(st[0]);
        if ((w & GDTR_MAX) != 0)
            state->hi = FromSystem(st[1]);
        if (state->hi < state->lo)
            state->hi = state->lo;
        state->value = std::clamp(state->value, state->lo, state->hi);
        ShowValue(d, e);
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(l);
        if (st == nullptr)
            return 0;
        ToSystem(PickerSt(d)->lo, st[0]);
        ToSystem(PickerSt(d)->hi, st[1]);
        return GDTR_MIN | GDTR_MAX;
    }
    case DTM_SETFORMAT: {
        {
            const QSignalBlocker block(e);
            e->setDisplayFormat(l != 0 ? ToQtFormat(reinterpret_cast<LPCWSTR>(l)) : DefaultFormat(d->style));
        }
        ShowValue(d, e);
        return TRUE;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        handled = false;
        return 0;
    }
}

}  // namespace kvwin
