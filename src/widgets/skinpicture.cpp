/*
 * Applies the setup shared by the skin's picture widgets and installs the accessibility factory on
 * the way.
 */
#include "skinpicture.h"
#include "skinaccessible.h"

#include <QWidget>

void prepareSkinPicture(QWidget *widget, const QString &name)
{
    widget->setObjectName(name);
    widget->setMouseTracking(true);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setFocusPolicy(Qt::NoFocus);
    installSkinAccessibility();
}
