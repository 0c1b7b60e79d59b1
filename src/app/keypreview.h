#pragma once

#include <QObject>

#include <functional>

class QWidget;

/// Shows every key to the window before the control that has the focus sees it (the
/// controls' own rules come after), and the window's own keys too: once each, so that a
/// key a control showed first and then passed on to the window counts once.
class KeyPreview final : public QObject
{
public:
    KeyPreview(QWidget *window, std::function<void(int key)> onKey);

    /// Lets the window see `control`'s keys first. Watched last, after the control's own
    /// filters, it runs before them.
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(int key)> m_onKey;
    /// The key a control showed last, until it is over. A key event often reuses the
    /// address of the last one: each delivery to a control is a new key.
    QEvent *m_previewed = nullptr;
};
