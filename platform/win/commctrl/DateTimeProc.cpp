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
};

PickerState* PickerSt(WndData* d) { return static_cast<PickerState*>(d->state.get()); }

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
    e->setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    e->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, [h](const QDateTime& t) {
        WndData* x = Data(h);
        if (x == nullptr || !x->state)
            return;
        PickerSt(x)->value = t;
        NMDATETIMECHANGE nm{};
        nm.dwFlags = GDT_VALID;
        ToSystem(t, nm.st);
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
        if (!t.isValid() || t < e->minimumDateTime() || t > e->maximumDateTime())
            return FALSE;
        const QSignalBlocker block(e);
        PickerSt(d)->value = t;
        e->setDateTime(t);
        return TRUE;
    }
    case DTM_SETRANGE: {
        auto* st = reinterpret_cast<const SYSTEMTIME*>(l);
        if (st == nullptr)
            return FALSE;
        const QSignalBlocker block(e);
        if ((w & GDTR_MIN) != 0)
            e->setMinimumDateTime(FromSystem(st[0]));
        if ((w & GDTR_MAX) != 0)
            e->setMaximumDateTime(FromSystem(st[1]));
        PickerSt(d)->value = std::clamp(PickerSt(d)->value, e->minimumDateTime(), e->maximumDateTime());
        return TRUE;
    }
    case DTM_GETRANGE: {
        auto* st = reinterpret_cast<SYSTEMTIME*>(l);
        if (st == nullptr)
            return 0;
        ToSystem(e->minimumDateTime(), st[0]);
        ToSystem(e->maximumDateTime(), st[1]);
        return GDTR_MIN | GDTR_MAX;
    }
    case DTM_SETFORMAT: {
        const QSignalBlocker block(e);
        e->setDisplayFormat(l != 0 ? ToQtFormat(reinterpret_cast<LPCWSTR>(l)) : DefaultFormat(d->style));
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
