#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class QColor;
class QWidget;
class SkinEdit;

/// The minutes and seconds fields, the colon between them and the hint line above. It
/// shows the count, and takes a count typed into the fields: entering a field holds the
/// countdown, leaving it applies what was typed (when it is a new number) and lets the
/// countdown go on.
class TimeEntry : public QObject
{
    Q_OBJECT
public:
    static QString selectTimeText() { return tr("Select Time:"); }
    static QString enterMinutesText() { return tr("Enter Minutes:"); }
    static QString enterSecondsText() { return tr("Enter Seconds:"); }

    explicit TimeEntry(QWidget *window);

    /// Shows a count of seconds as minutes and seconds.
    void showSeconds(std::int32_t seconds);
    void setTexts(const QString &minutes, const QString &seconds);
    void setMinutesText(const QString &minutes);
    /// The fields as the tray's tooltip shows them: minutes, ":", seconds.
    [[nodiscard]] QString shownTime() const;

    void setFieldsShown(bool shown);
    void setColours(const QColor &base, const QColor &text);
    /// Shows a hint that stays until released, whatever the fields do meanwhile.
    void holdHint(const QString &text);
    void releaseHint();

Q_SIGNALS:
    /// The keyboard focus entered a field: the countdown waits.
    void editingStarted();
    /// A field was left with a new count typed into it.
    void valueSet(std::int32_t seconds);
    /// A field was left: the countdown goes on.
    void editingFinished();
    /// Return was pressed in a field: the focus leaves it.
    void doneWithFocus();
    void colonClicked();
    /// The minutes or seconds changed, typed or shown.
    void textChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enter(const SkinEdit *field, std::int32_t &valueOnEnter, const QString &hint);
    void leaveMinutes();
    void leaveSeconds();
    /// Applies minutes * 60 + seconds when both are given, then ends the editing.
    void leave(std::optional<std::int32_t> minutes, std::optional<std::int32_t> seconds);

    SkinEdit *m_minutesField;
    SkinEdit *m_colonField;
    SkinEdit *m_secondsField;
    SkinEdit *m_hintLine;
    std::int32_t m_minutesOnEnter = 0;
    std::int32_t m_secondsOnEnter = 0;
    bool m_hintHeld = false;
};
