#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

/// Whether a window is on the screen: shown, not minimised, and exposed. Window managers
/// hide a window for "show desktop" or on another virtual desktop by unmapping it, which
/// Qt reports as the window no longer being exposed. A window on the screen is told
/// before its first frame is drawn, so that the frame can be made current.
class CountdownVisibility final : public QObject
{
    Q_OBJECT
public:
    explicit CountdownVisibility(QWidget *window);

    [[nodiscard]] bool isShown() const { return m_shown; }

Q_SIGNALS:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchHandle();
    void update();

    QWidget *m_window;
    QPointer<QWindow> m_handle;
    bool m_shown = false;
};
