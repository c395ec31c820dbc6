#pragma once
// The widget of a window, held weakly: it reads as null once the toolkit has
// deleted the widget (with its parent, say) before the window data goes.

#include <memory>

class QWidget;
template <class T>
class QPointer;

namespace kvwin {

class WidgetRef {
public:
    WidgetRef();
    WidgetRef(const WidgetRef&) = delete;
    WidgetRef& operator=(const WidgetRef&) = delete;
    ~WidgetRef();

    WidgetRef& operator=(QWidget* w);
    QWidget* data() const;
    operator QWidget*() const { return data(); }
    QWidget* operator->() const { return data(); }

private:
    std::unique_ptr<QPointer<QWidget>> m_p;  // one per window
};

}  // namespace kvwin
