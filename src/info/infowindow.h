#pragma once

#include "clicktracker.h"
#include "services.h"
#include "windowdrag.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class PictureWidget;
class QPushButton;

namespace info {

/// The language of the latest showInfo call. Every open info window reads it when its
/// logo is clicked, so all of them follow the latest call.
extern QString currentLanguage;

/// A one-line label of the info window: transparent, plain text drawn from its top-left
/// corner, sized to its text. A text label reports presses and clicks; a link label is
/// blue and underlined, turns red under the pointer and reports clicks only.
class InfoLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Kind { Text, Link };

    InfoLabel(const QString &name, Kind kind, int pixelSize, QWidget *parent);

    /// New text; the label fits itself to it.
    void setCaption(const QString &text);
    /// Left, top and first extent. The label still grows to show its whole text, as
    /// the pixel widths of the available fonts differ.
    void setBounds(int left, int top, int width, int height);

    void setLink(const QUrl &url) { m_link = url; }
    [[nodiscard]] const QUrl &link() const { return m_link; }
    [[nodiscard]] Kind kind() const { return m_kind; }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, QPoint pos);
    /// The pointer moved while a button was held after a press on this label.
    void mouseDragged(QPoint pos, Qt::MouseButtons buttons);
    /// Left button pressed and released over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setTextColour(const QColor &colour);

    Kind m_kind;
    QUrl m_link;
    ClickTracker m_click;
};

/// The info window: a frameless, skinned window that explains the timer in three
/// steps, links to the product's page and advertises the sibling product Vantiro.
///
/// showInfo (infodialog.h) creates, fills and shows it. Controls and handlers are
/// public and carry the names of the controls and events they serve, so tests can
/// find and drive them.
class InfoWindow : public QWidget
{
    Q_OBJECT
public:
    explicit InfoWindow(const platform::Services &services);

    // ---- controls, in stacking order (later above earlier) --------------------------
    PictureWidget *backgroundPicture = nullptr;
    PictureWidget *closeBox = nullptr;
    InfoLabel *moreInfoLabel = nullptr;
    InfoLabel *step1Line2 = nullptr;
    InfoLabel *step1Line3 = nullptr;
    InfoLabel *step1Line4 = nullptr;
    InfoLabel *step1Line1 = nullptr;
    InfoLabel *step2Line1 = nullptr;
    InfoLabel *step2Line2 = nullptr;
    InfoLabel *step2Line3 = nullptr;
    InfoLabel *step2Line4 = nullptr;
    InfoLabel *step2Line5 = nullptr;
    InfoLabel *step2Line6 = nullptr;
    InfoLabel *step3Line1 = nullptr;
    InfoLabel *step3Line2 = nullptr;
    InfoLabel *vantiroLine1 = nullptr;
    InfoLabel *vantiroLine2 = nullptr;
    InfoLabel *vantiroLine3 = nullptr;
    InfoLabel *vantiroLine4 = nullptr;
    InfoLabel *vantiroLine5 = nullptr;
    InfoLabel *vantiroLink = nullptr;
    InfoLabel *productLink = nullptr;
    PictureWidget *vantiroLogoNormal = nullptr;
    PictureWidget *vantiroLogoHover = nullptr;
    PictureWidget *vantiroLogoActive = nullptr;
    /// Holds the keyboard focus, far outside the window, so no visible control shows it.
    QPushButton *focusSink = nullptr;

    // ---- what showInfo asks of the window -------------------------------------------
    /// Places every control and sizes the window to its background picture.
    void layoutControls();
    /// The German texts, link addresses and hints.
    void setGermanTexts();

    // ---- handlers ---------------------------------------------------------------------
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectHandlers();
    [[nodiscard]] QList<InfoLabel *> textLabels() const;
    void setSiblingHint(const QString &hint);
    void placeTextAfterSiblingLink();

    platform::Services m_services;
    /// Dragging by hand where the window manager does not move the window.
    WindowDrag m_drag{this};
};

} // namespace info
