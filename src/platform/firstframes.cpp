/*
 * Each check runs from a zero timer on the context's thread: with no visible but unexposed
 * top-level window left, the callback runs; otherwise it moves into a watcher on one such window,
 * which starts a new check after an expose event or its timeout.
 */
#include "firstframes.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace platform {

void afterFirstFrames(QObject *context, std::function<void()> then)
{
    QTimer::singleShot(0, context, [context, then = std::move(then)]() mutable {
        QWindow *waiting = nullptr;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            const QWindowList windows = QGuiApplication::topLevelWindows();
            const auto undrawn = [](const QWindow *w) { return w->isVisible() && !w->isExposed(); };
            if (const auto it = std::find_if(windows.cbegin(), windows.cend(), undrawn); it != windows.cend())
                waiting = *it;
        }
        if (!waiting) {
            then();
            return;
        }
        // The window is drawn as its expose event is handled; look again after that.
        class ExposeWatch : public QObject
        {
        public:
            ExposeWatch(QWindow *window, QObject *context, std::function<void()> then)
                : QObject(window), m_context(context), m_then(std::move(then))
            {
                window->installEventFilter(this);
                QTimer::singleShot(2000, this, [this] { lookAgain(); });
            }
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Expose)
                    lookAgain();
                // Not consumed, so the window still gets the expose and draws before the new
                // check's timer fires.
                return false;
            }

        private:
            void lookAgain()
            {
                if (m_then && m_context)
                    afterFirstFrames(m_context, std::move(m_then));
                // An expose and the timer can both get here, or a second expose before the
                // deferred deletion; the cleared callback keeps a later call from starting another
                // check.
                m_then = nullptr;
                // Deferred, since this can run inside the watcher's own event filter.
                deleteLater();
            }
            QPointer<QObject> m_context;
            std::function<void()> m_then;
        };
        new ExposeWatch(waiting, context, std::move(then));
    });
}

} // namespace platform
