/*
 * Describes the skin to screen readers. A factory registered with Qt picks an interface by class
 * name for skinned windows, pictures and picture buttons. The window's interface filters the child
 * widgets, which is where hidden pictures drop out, and the picture interfaces supply a role and a
 * press action. Such a press ends in the widget's press(), which emits the same clicked() signal
 * as the mouse.
 */
#include "skinaccessible.h"

#include "picturebutton.h"
#include "picturewidget.h"

#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QMenu>

namespace {

bool isAccessibleChild(const QWidget *child)
{
    // Child widgets that are windows of their own, menus and focus frames are no parts of this
    // window's content.
    if (child->isWindow() || qobject_cast<const QMenu *>(child) || qobject_cast<const QFocusFrame *>(child))
        return false;
    // Drawing aids of the skin (the egg's edge) are nothing a screen reader could name.
    if (child->property("skinDecoration").toBool())
        return false;
    // The cast gives null for anything but a PictureWidget, and such a child counts; a picture
    // counts unless it is marked hidden.
    const auto *picture = qobject_cast<const PictureWidget *>(child);
    return !picture || picture->accessible() != PictureWidget::Accessible::Hidden;
}

/// A window without the pictures that stand for nothing of their own.
class SkinWindowAccessible final : public QAccessibleWidget
{
public:
    explicit SkinWindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    // childCount(), child() and indexOfChild() all go through children(), so that counts and
    // indexes agree on the same filtered list. It is built anew on each call and follows widgets
    // that come, go or become hidden.
    int childCount() const override { return int(children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QWidgetList list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // A filtered child, or an object that is no widget and casts to null, is not in the list
        // and gives -1.
        return int(children().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    [[nodiscard]] QWidgetList children() const
    {
        QWidgetList list;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && isAccessibleChild(w))
                list.append(w);
        }
        return list;
    }
};

/// A picture as a push button or a graphic.
class PictureAccessible final : public QAccessibleWidget
{
public:
    explicit PictureAccessible(PictureWidget *picture)
        : QAccessibleWidget(picture, QAccessible::Graphic)
    {
    }

    QAccessible::Role role() const override
    {
        // Read from the widget each time, since setAccessible() may be called after this interface
        // was made; the role passed to the constructor is overridden by this answer.
        const auto *picture = static_cast<const PictureWidget *>(widget());
        return picture->accessible() == PictureWidget::Accessible::Button ? QAccessible::Button
                                                                          : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        if (role() == QAccessible::Button)
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // A graphic offers no press here, so the action name is checked together with the role.
        if (role() == QAccessible::Button && actionName == pressAction())
            static_cast<PictureWidget *>(widget())->press();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

/// A picture button: one push button whatever look it shows.
class PictureButtonAccessible final : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            static_cast<PictureButton *>(widget())->press();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// Qt asks with the object's own class name first and then with those of its base classes, so
// classes derived from the two picture types get these interfaces too. A null answer lets the
// search go on.
QAccessibleInterface *skinAccessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == u"PictureWidget")
        return new PictureAccessible(static_cast<PictureWidget *>(object));
    if (className == u"PictureButton")
        return new PictureButtonAccessible(static_cast<PictureButton *>(object));
    // Reached for a window only when no class between it and QWidget has an interface
    // of its own: the skinned windows, not dialogs or menus.
    auto *widget = static_cast<QWidget *>(object);
    if (className == u"QWidget" && widget->isWindow())
        return new SkinWindowAccessible(widget);
    return nullptr;
}

} // namespace

void installSkinAccessibility()
{
    // The initializer of a static local runs once, so the factory is registered a single time
    // however many skin widgets call this.
    static const bool installed = [] {
        QAccessible::installFactory(&skinAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
