#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QComboBox;
class QPushButton;
class QWidget;

namespace platform {
class Clock;
class Dialogs;
} // namespace platform

/// Counting down to a clock time: the box that offers the coming quarter hours or takes
/// a typed time, its OK button, and the confirmation that accepts the time or refuses it
/// with a message.
class TargetTimePicker : public QObject
{
    Q_OBJECT
public:
    TargetTimePicker(platform::Clock *clock, platform::Dialogs *dialogs, QWidget *window);

    /// From begin() to the end of confirm(): the count is being chosen.
    [[nodiscard]] bool isActive() const { return m_active; }
    /// Whether the box and its OK button show.
    [[nodiscard]] bool isOpen() const;

    void begin() { m_active = true; }
    /// Shows the box with the keyboard focus in it, starting at the current time.
    void open();

public Q_SLOTS:
    /// Takes the time in the box: accepted() or a refusal, then closing() and closed().
    void confirm();

Q_SIGNALS:
    void accepted(std::int32_t remainingSeconds, const QString &minutesText, const QString &secondsText);
    /// The box is about to close: what it covered may show again.
    void closing();
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Writes the box's time back in its normal form.
    void normalizeText();

    platform::Clock *m_clock;
    platform::Dialogs *m_dialogs;
    QWidget *m_window;
    QComboBox *m_box;
    QPushButton *m_okButton;
    QString m_startText;
    bool m_active = false;
    bool m_confirming = false;
};
