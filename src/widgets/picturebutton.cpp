/*
 * Draws a skin button from up to three pictures and turns mouse events into signals. The mouse
 * handlers change no look themselves: looks change through setLookShown(), which repaints and
 * emits topLookChanged() when another look comes out on top. The topmost look decides the picture,
 * the hint and the signals for moves and presses, and through stackKey() the button's place when
 * stackPictureButtons() orders overlapping buttons.
 */
#include "picturebutton.h"
#include "skinpicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

PictureButton::PictureButton(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    prepareSkinPicture(this, name);
}

void PictureButton::setPictures(const QPixmap &normal, std::function<QPixmap()> hover,
                                std::function<QPixmap()> active)
{
    // Pictures decoded from an earlier set are dropped here, while the shown looks and the ranks
    // stay as they were.
    m_pixmaps = {normal, QPixmap(), QPixmap()};
    m_loads = {nullptr, std::move(hover), std::move(active)};
    update();
}

const QPixmap &PictureButton::picture(Look look) const
{
    const int i = index(look);
    // A loader runs once and is then cleared, even if it returned a null pixmap, so a failed
    // decode is not tried again at each paint.
    if (m_loads[i]) {
        m_pixmaps[i] = m_loads[i]();
        m_loads[i] = nullptr;
    }
    return m_pixmaps[i];
}

void PictureButton::setLookShown(Look look, bool shown)
{
    if (look == Look::Normal || m_shown[index(look)] == shown)
        return;
    const Look before = topLook();
    m_shown[index(look)] = shown;
    // Lighting a button whose pressed look shows changes the flag but nothing visible, so there is
    // no repaint and no signal.
    if (topLook() == before)
        return;
    update();
    Q_EMIT topLookChanged();
}

bool PictureButton::isLookShown(Look look) const
{
    return m_shown[index(look)];
}

PictureButton::Look PictureButton::topLook() const
{
    if (m_shown[index(Look::Active)])
        return Look::Active;
    return m_shown[index(Look::Hover)] ? Look::Hover : Look::Normal;
}

int PictureButton::stackKey() const
{
    const int look = index(topLook());
    // The look outweighs the rank: a lit button of rank 5 gets 1 * 1000 + 5 = 1005, above a
    // resting one of rank 999 and below any pressed one from 2000 up. Ranks must stay within 0 to
    // 999 for this to hold.
    return look * 1000 + m_ranks[look];
}

void PictureButton::setHint(const QString &text, int durationMs)
{
    m_hint = text;
    m_hintDuration = durationMs;
}

bool PictureButton::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || m_hint.isEmpty())
        return QWidget::event(event);
    // Only the lit look has a hint; elsewhere the window below may show its own.
    if (topLook() != Look::Hover) {
        // An ignored tool tip event travels on to the parent widget.
        event->ignore();
        return false;
    }
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_hint, this, QRect(), m_hintDuration);
    return true;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    // The looks share one outline, so the topmost covers the others entirely.
    const QPixmap &pixmap = picture(topLook());
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap);
}

void PictureButton::mouseMoveEvent(QMouseEvent *)
{
    if (topLook() == Look::Normal)
        Q_EMIT restingLookMoved();
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    if (topLook() == Look::Hover)
        Q_EMIT litLookPressed();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        Q_EMIT clicked();
}

void stackPictureButtons(QList<PictureButton *> buttons, QWidget *above)
{
    // The sort is stable, so buttons with equal keys keep the order of the list.
    std::stable_sort(buttons.begin(), buttons.end(), [](const PictureButton *a, const PictureButton *b) {
        return a->stackKey() < b->stackKey();
    });
    // Each goes just below `above`, so over the one placed before it.
    for (PictureButton *button : std::as_const(buttons))
        button->stackUnder(above);
}
