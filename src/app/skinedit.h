#pragma once

#include "clicktracker.h"

#include <QLineEdit>

class QKeyEvent;

/// A borderless edit line of the skin. It reports the keyboard focus arriving and leaving
/// (not when another window merely becomes active or a popup opens) and clicks, and it
/// offers only the clipboard commands it is given: nothing can be pasted into it. A
/// read-only line shows the beginning of every new text, however long.
class SkinEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Clipboard { CopyOnly, CopyAndCut };

    /// The line is drawn in the skin's bold font, `fontPixels` high, set before the text so
    /// that the text is laid out once, in that font.
    SkinEdit(const QString &name, int fontPixels, const QString &text, Clipboard clipboard, QWidget *parent);

    /// Takes no text from an input method, dead key or compose sequence: those bypass
    /// the key filter, and a time field holds digits only.
    void setDigitsOnly();

Q_SIGNALS:
    void entered();
    void left();
    void clicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Clipboard m_clipboard;
    ClickTracker m_click;
    bool m_digitsOnly = false;
    /// Between entered() and left(): the focus is in the line as far as its handlers know.
    bool m_entered = false;
};

/// Whether a change of keyboard focus counts as entering or leaving a control. Switching
/// to another window or opening a popup leaves the focused control where it was.
[[nodiscard]] bool isRealFocusChange(Qt::FocusReason reason);

/// Keys that move the cursor, select or delete in an edit line, whatever character the
/// window system gives them (X11 gives Delete the character 0x7F).
[[nodiscard]] bool isEditingKey(const QKeyEvent *event);
