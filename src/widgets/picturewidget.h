#pragma once

#include <QPixmap>
#include <QWidget>

/// A skin picture: drawn at its natural size from the top-left corner, clipped to the
/// widget, transparent where the picture is. It takes every mouse event inside its
/// rectangle (transparent pixels do not pass events through) and reports moves without
/// any enter or leave logic.
class PictureWidget : public QWidget
{
    Q_OBJECT
public:
    PictureWidget(const QString &name, QWidget *parent);

    void setPicture(const QPixmap &pixmap);
    [[nodiscard]] const QPixmap &picture() const { return m_pixmap; }

Q_SIGNALS:
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void mousePressed(Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);
    /// Left button pressed and released inside the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    bool m_leftDown = false;
};
