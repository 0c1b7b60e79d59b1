#pragma once

#include "clicktracker.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

/// A skin picture: drawn at its natural size from the top-left corner, clipped to the
/// widget, transparent where the picture is. It takes every mouse event inside its
/// rectangle (transparent pixels do not pass events through) and reports moves without
/// any enter or leave logic.
class PictureWidget : public QWidget
{
    Q_OBJECT
public:
    PictureWidget(const QString &name, QWidget *parent);

    /// What a screen reader sees of the picture: a push button whose press does what a
    /// click does, a graphic, or nothing (a backdrop, or the lit or pressed look of a
    /// button whose resting look stands for it).
    enum class Accessible { Graphic, Button, Hidden };
    void setAccessible(Accessible as) { m_accessible = as; }
    [[nodiscard]] Accessible accessible() const { return m_accessible; }
    /// Does what a click does, for a screen reader's press.
    void press() { Q_EMIT clicked(); }

    void setPicture(const QPixmap &pixmap);
    /// A picture decoded only when first needed: most looks of a skin never show in a
    /// session, and decoding them all would slow every start.
    void setPicture(std::function<QPixmap()> load);
    [[nodiscard]] const QPixmap &picture() const;

Q_SIGNALS:
    /// The pointer moved; `globalPos` is where the event put it on the screen.
    void mouseMoved(QPoint globalPos, Qt::MouseButtons buttons);
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);
    /// Left button pressed and released inside the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    mutable QPixmap m_pixmap;
    mutable std::function<QPixmap()> m_load;
    ClickTracker m_click;
    Accessible m_accessible = Accessible::Graphic;
};
