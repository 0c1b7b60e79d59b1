#pragma once

// The info window's controls, found by their object names, so tests depend on what the
// window shows and not on how it keeps its controls.

#include "picturebutton.h"
#include "picturewidget.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace infoui {

template <class T = QWidget>
T *child(const QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

inline QLabel *label(const QWidget *window, const QString &name)
{
    return child<QLabel>(window, name);
}

inline PictureWidget *backgroundPicture(const QWidget *window)
{
    return child<PictureWidget>(window, QStringLiteral("backgroundPicture"));
}

inline PictureButton *vantiroLogo(const QWidget *window)
{
    return child<PictureButton>(window, QStringLiteral("vantiroLogo"));
}

inline QPushButton *focusSink(const QWidget *window)
{
    return child<QPushButton>(window, QStringLiteral("focusSink"));
}

} // namespace infoui
