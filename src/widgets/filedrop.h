#pragma once

#include <QStringList>

#include <functional>

class QWidget;

/// Takes local files dropped on `window` and hands their paths to `dropped`; a web
/// address is never taken for a file. Drops come once the window accepts them
/// (QWidget::setAcceptDrops).
void takeFileDrops(QWidget *window, std::function<void(const QStringList &paths)> dropped);
