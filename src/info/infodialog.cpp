#include "infodialog.h"

#include "hints.h"
#include "placement.h"
#include "showinfodialog.h"
#include "windowsystem.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace info {

namespace {

/// Every info window ever opened. They have no parent and live until the program ends.
QList<QPointer<TShowInfoDialog>> &allWindows()
{
    static QList<QPointer<TShowInfoDialog>> windows;
    return windows;
}

void keepUntilQuit(TShowInfoDialog *window)
{
    static const bool deleteAtQuit = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &deleteInfoWindows);
        return true;
    }();
    Q_UNUSED(deleteAtQuit);
    allWindows().append(window);
}

} // namespace

void deleteInfoWindows()
{
    const QList<QPointer<TShowInfoDialog>> windows = std::exchange(allWindows(), {});
    for (const QPointer<TShowInfoDialog> &w : windows)
        delete w.data();
}

void ShowInfo(const QString &language, const platform::Services &services)
{
    auto *window = new TShowInfoDialog(services);
    keepUntilQuit(window);
    infoLanguage = language;
    applyHintSettings();
    window->layoutControls();
    window->move(core::centredPlacement(services.windows->primaryScreen().size(), window->size()));
    window->setWindowTitle(QStringLiteral("Info"));
    if (infoLanguage == u"Deutsch")
        window->setGermanTexts();
    window->show();
    services.windows->keepOffTaskbar(window);
    window->btnDummy->move(window->btnDummy->pos() + QPoint(5000, 0));
    window->raise();
    window->activateWindow();
    window->btnDummy->setFocus(Qt::OtherFocusReason);
}

} // namespace info
