#pragma once

#include "clicktracker.h"

#include <QLineEdit>

/// A borderless edit line of the skin. It reports the keyboard focus arriving and leaving
/// (not when another window merely becomes active or a popup opens) and clicks, and it
/// offers only the clipboard commands it is given: nothing can be pasted into it.
class SkinEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Clipboard { CopyOnly, CopyAndCut };

    SkinEdit(const QString &name, const QString &text, Clipboard clipboard, QWidget *parent);

Q_SIGNALS:
    void entered();
    void left();
    void clicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Clipboard m_clipboard;
    ClickTracker m_click;
};

/// Whether a change of keyboard focus counts as entering or leaving a control. Switching
/// to another window or opening a popup leaves the focused control where it was.
[[nodiscard]] bool isRealFocusChange(Qt::FocusReason reason);
