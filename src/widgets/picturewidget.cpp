#include "picturewidget.h"
#include "skinpicture.h"

#include <QMouseEvent>
#include <QPainter>

PictureWidget::PictureWidget(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    prepareSkinPicture(this, name);
}

void PictureWidget::setPicture(const QPixmap &pixmap)
{
    m_load = nullptr;
    m_pixmap = pixmap;
    update();
}

void PictureWidget::setPicture(std::function<QPixmap()> load)
{
    m_load = std::move(load);
    m_pixmap = QPixmap();
    update();
}

const QPixmap &PictureWidget::picture() const
{
    if (m_load) {
        m_pixmap = m_load();
        m_load = nullptr;
    }
    return m_pixmap;
}

void PictureWidget::paintEvent(QPaintEvent *event)
{
    const QPixmap &pixmap = picture();
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    // A rectangle at a time: where controls that paint themselves whole are left out, the
    // region has many, and Qt would blend the picture through such a clip on extra threads.
    for (const QRect &rect : event->region()) {
        painter.setClipRect(rect);
        painter.drawPixmap(0, 0, pixmap);
    }
}

void PictureWidget::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->globalPosition().toPoint(), event->buttons());
}

void PictureWidget::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    Q_EMIT mousePressed(event->button(), event->buttons(), event->position().toPoint());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        Q_EMIT clicked();
}
