#pragma once

#include "services.h"
#include "windowdrag.h"

#include <QString>
#include <QWidget>

class PictureButton;
class PictureWidget;
class QPushButton;

namespace info {

class InfoLabel;

/// The language of the latest showInfo call. Every open info window reads it when its
/// logo is clicked, so all of them follow the latest call.
extern QString currentLanguage;

/// The info window: a frameless, skinned window that explains the timer in three
/// steps, links to the product's page and advertises the sibling product Vantiro.
///
/// showInfo (infodialog.h) creates, fills and shows it. Its controls are private;
/// tests find them by their object names.
class InfoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit InfoWindow(const platform::Services &services);

    /// Places every control and sizes the window to its background picture.
    void layoutControls();
    /// The German texts, link addresses and hints.
    void setGermanTexts();
    /// Shows the window off the taskbar, in front and active, with the keyboard focus
    /// parked on a control no one sees.
    void showInFront();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    [[nodiscard]] QList<InfoLabel *> textLabels() const;
    void setSiblingHint(const QString &hint);
    void placeTextAfterSiblingLink();

    void handleKey(int key);
    void closeWindow();
    void closeBoxClicked();
    void backgroundPressed(QWidget *source, QPoint localPos, Qt::MouseButton button);
    void backgroundMoved();
    void textPressed(QWidget *source, QPoint localPos, Qt::MouseButton button);
    void textClicked();
    void logoClicked();
    void logoHovered();
    void logoPressed();

    platform::Services m_services;
    /// Dragging by hand where the window manager does not move the window.
    WindowDrag m_drag{this};

    // Controls, in stacking order (later above earlier).
    PictureWidget *m_backgroundPicture = nullptr;
    PictureWidget *m_closeBox = nullptr;
    InfoLabel *m_moreInfoLabel = nullptr;
    InfoLabel *m_step1Line2 = nullptr;
    InfoLabel *m_step1Line3 = nullptr;
    InfoLabel *m_step1Line4 = nullptr;
    InfoLabel *m_step1Line1 = nullptr;
    InfoLabel *m_step2Line1 = nullptr;
    InfoLabel *m_step2Line2 = nullptr;
    InfoLabel *m_step2Line3 = nullptr;
    InfoLabel *m_step2Line4 = nullptr;
    InfoLabel *m_step2Line5 = nullptr;
    InfoLabel *m_step2Line6 = nullptr;
    InfoLabel *m_step3Line1 = nullptr;
    InfoLabel *m_step3Line2 = nullptr;
    InfoLabel *m_vantiroLine1 = nullptr;
    InfoLabel *m_vantiroLine2 = nullptr;
    InfoLabel *m_vantiroLine3 = nullptr;
    InfoLabel *m_vantiroLine4 = nullptr;
    InfoLabel *m_vantiroLine5 = nullptr;
    InfoLabel *m_vantiroLink = nullptr;
    InfoLabel *m_productLink = nullptr;
    PictureButton *m_vantiroLogo = nullptr;
    /// Holds the keyboard focus, far outside the window, so no visible control shows it.
    QPushButton *m_focusSink = nullptr;
};

} // namespace info
