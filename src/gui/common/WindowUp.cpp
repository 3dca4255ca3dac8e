#include "gui/common/WindowUp.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace quorvalen::gui {

namespace {

// Long enough for a busy window manager to map and activate a window.
constexpr int LongestWait = 1500;
// After the activation: a window manager may restack the window's group (a dialog and its main
// window) just after it gave the focus.
constexpr int SettleTime = 150;

// Lives on the window until it is active or the wait is over, then runs the task once.
class ActivationWaiter final : public QObject
{
public:
    ActivationWaiter(QWidget& window, std::function<void()> then)
        : QObject(&window)
        , m_then(std::move(then))
    {
        window.installEventFilter(this);
        QTimer::singleShot(LongestWait, this, &ActivationWaiter::finish);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            QTimer::singleShot(SettleTime, this, &ActivationWaiter::finish);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        if (m_then) {
            const std::function<void()> then = std::move(m_then);
            m_then = nullptr;
            deleteLater();
            then();
        }
    }

    std::function<void()> m_then;
};

} // namespace

void whenWindowIsUp(QWidget& window, std::function<void()> then)
{
    if (!window.isVisible() || window.isActiveWindow()) {
        then();
        return;
    }
    new ActivationWaiter(window, std::move(then));
}

} // namespace quorvalen::gui
