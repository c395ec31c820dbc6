/*
 * Holds a widget through a QPointer on the heap, so data() gives null once the widget is deleted.
 */
#include <QPointer>
#include <QWidget>

#include "platform/win/WidgetRef.h"

namespace kvwin {

WidgetRef::WidgetRef() : m_p(std::make_unique<QPointer<QWidget>>()) {}

WidgetRef::~WidgetRef() = default;

WidgetRef& WidgetRef::operator=(QWidget* w)
{
    *m_p = w;
    return *this;
}

QWidget* WidgetRef::data() const { return m_p->data(); }

}  // namespace kvwin
