#include "infodialog.h"

#include "hints.h"
#include "placement.h"
#include "infowindow.h"
#include "windowsystem.h"

#include <QApplication>
#include <QList>
#include <QPointer>

#include <utility>

namespace info {

namespace {

/// Every info window ever opened. They have no parent and live until the program ends.
QList<QPointer<InfoWindow>> &allWindows()
{
    static QList<QPointer<InfoWindow>> windows;
    return windows;
}

void keepUntilQuit(InfoWindow *window)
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
    const QList<QPointer<InfoWindow>> windows = std::exchange(allWindows(), {});
    for (const QPointer<InfoWindow> &w : windows)
        delete w.data();
}

QString userLanguage()
{
    //: The language name showInfo takes. "Deutsch" selects the German texts and web
    //: addresses; any other name the English addresses and the texts as translated.
    return QCoreApplication::translate("info::InfoWindow", "English");
}

void showInfo(const QString &language, const platform::Services &services)
{
    auto *window = new InfoWindow(services);
    keepUntilQuit(window);
    currentLanguage = language;
    applyHintSettings();
    window->layoutControls();
    window->move(core::centredPlacement(services.windows->primaryScreen().size(), window->size()));
    window->setWindowTitle(QCoreApplication::translate("info::InfoWindow", "Info"));
    if (currentLanguage == u"Deutsch")
        window->setGermanTexts();
    window->showInFront();
}

} // namespace info
