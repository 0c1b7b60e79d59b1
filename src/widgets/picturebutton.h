#pragma once

#include "clicktracker.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

/// A skin button: one picture for each of its looks (resting, lit under the pointer,
/// pressed), drawn at its natural size from the top-left corner. Only the topmost shown
/// look draws, and it decides what the pointer does: moves over the resting look and
/// presses on the lit one are reported, clicks on any look. The pressed look doubles as
/// the button's lamp. To a screen reader it is one push button whatever it shows.
class PictureButton : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Normal, Hover, Active };

    PictureButton(const QString &name, QWidget *parent);

    /// The resting picture is drawn at once; the other two are decoded when first shown,
    /// as most looks of a skin never show in a session.
    void setPictures(const QPixmap &normal, std::function<QPixmap()> hover,
                     std::function<QPixmap()> active);
    [[nodiscard]] const QPixmap &picture(Look look) const;

    /// Shows or hides the lit or the pressed look; the resting look always shows.
    void setLookShown(Look look, bool shown);
    [[nodiscard]] bool isLookShown(Look look) const;
    /// The look that draws and takes the pointer.
    [[nodiscard]] Look topLook() const;
    /// Where the button lies among overlapping ones: every shown pressed look above every
    /// lit one, every lit one above every resting one, and within a look by `rank`.
    void setStackRanks(int normal, int hover, int active) { m_ranks = {normal, hover, active}; }
    [[nodiscard]] int stackKey() const;

    /// The hint that shows while the button is lit (a hint and not a tool tip, so that
    /// it stays out of what a screen reader reads). A button without one shows its tool
    /// tip, if it has one, whatever look it shows.
    void setHint(const QString &text, int durationMs);

    /// Does what a click does, for a screen reader's press.
    void press() { Q_EMIT clicked(); }

Q_SIGNALS:
    /// The pointer moved over the resting look.
    void restingLookMoved();
    /// A mouse button went down on the lit look.
    void litLookPressed();
    /// Left button pressed and released inside the button.
    void clicked();
    /// The topmost shown look changed: the buttons may need restacking.
    void topLookChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int index(Look look) { return static_cast<int>(look); }

    mutable std::array<QPixmap, 3> m_pixmaps;
    mutable std::array<std::function<QPixmap()>, 3> m_loads;
    std::array<bool, 3> m_shown{true, false, false};
    std::array<int, 3> m_ranks{};
    QString m_hint;
    int m_hintDuration = -1;
    ClickTracker m_click;
};

/// Stacks overlapping buttons by their looks and ranks, all just below `above`.
void stackPictureButtons(QList<PictureButton *> buttons, QWidget *above);
