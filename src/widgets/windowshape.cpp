/*
 * Keeps a window's shape in a child object of that window, found again by its object name and
 * deleted with the window. Setting a shape creates this child or updates the existing one, whose
 * event filter masks each new native window.
 */
#include "windowshape.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

/// Gives the shape to the native window whenever Qt makes one for the widget.
class ShapeKeeper final : public QObject
{
    Q_OBJECT
public:
    ShapeKeeper(QWidget *window, const QRegion &shape)
        : QObject(window)
        , m_shape(shape)
    {
        setObjectName(QStringLiteral("windowShape"));
        window->installEventFilter(this);
        // A native window that already exists sends no WinIdChange for this, so it is masked here.
        apply(window);
    }

    void setShape(QWidget *window, const QRegion &shape)
    {
        m_shape = shape;
        apply(window);
    }

    [[nodiscard]] const QRegion &shape() const { return m_shape; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WinIdChange)
            apply(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    void apply(QWidget *window) const
    {
        // Null before the native window exists; m_shape then waits for WinIdChange.
        if (QWindow *handle = window->windowHandle())
            handle->setMask(m_shape);
    }

    QRegion m_shape;
};

ShapeKeeper *keeperOf(const QWidget *window)
{
    // A recursive search could return the keeper of a dialog parented to this window.
    return window->findChild<ShapeKeeper *>(QStringLiteral("windowShape"), Qt::FindDirectChildrenOnly);
}

} // namespace

void setWindowShape(QWidget *window, const QRegion &shape)
{
    Q_ASSERT(window->isWindow());
    if (ShapeKeeper *keeper = keeperOf(window))
        keeper->setShape(window, shape);
    else
        new ShapeKeeper(window, shape);
}

QRegion windowShape(const QWidget *window)
{
    const ShapeKeeper *keeper = keeperOf(window);
    return keeper ? keeper->shape() : QRegion();
}

#include "windowshape.moc"
