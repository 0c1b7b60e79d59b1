/*
 * Builds and runs the frameless info window: a background picture, rows of text, two web links, a
 * logo and a close box. The constructor creates and connects the controls, but the caller must
 * still run layoutControls, then setGermanTexts if wanted, then showInFront. Presses and moves on
 * the background and the text labels feed one shared drag helper. An off-window button holds the
 * keyboard focus, and an event filter on it turns Enter and Escape into closing. Closing only
 * hides the window.
 */
#include "infowindow.h"

#include "infolabel.h"

#include "picturebutton.h"
#include "picturewidget.h"
#include "shell.h"
#include "skin.h"
#include "skinaccessible.h"
#include "windowsystem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace info {

// One value for the whole program, not one per window. showInfo sets it before it fills in the
// texts, and logoClicked reads it again at the click.
QString currentLanguage;

namespace {

constexpr int normalTextPixels = 12;
constexpr int smallTextPixels = 10;
// Without a set duration Qt derives a tool tip's time from the length of its text; this keeps it
// up for 25 seconds.
constexpr int hintDurationMs = 25000;

// Key_Return is the main key and Key_Enter the one on the number pad, so both are needed.
bool isClosingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

// ---- InfoWindow --------------------------------------------------------------------

InfoWindow::InfoWindow(const platform::Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
{
    installSkinAccessibility();
    setObjectName(QStringLiteral("InfoWindow"));
    setWindowIcon(skin::applicationIcon());
    // Light grey shows only where the background picture is missing.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(p);
    setAutoFillBackground(true);
    // The same size as the background picture gets in layoutControls; change the two together.
    resize(454, 446);
    // The controls must exist before connectHandlers, which connects to their pointers.
    createControls();
    connectHandlers();
}

// Creation order matters: Qt stacks later children above earlier ones. The background therefore
// comes first, and the links and the logo come after the texts whose areas overlap them.
void InfoWindow::createControls()
{
    m_backgroundPicture = new PictureWidget(QStringLiteral("backgroundPicture"), this);
    m_backgroundPicture->setPicture(skin::picture(QStringLiteral("info/background.jpg")));
    m_closeBox = new PictureWidget(QStringLiteral("closeBox"), this);
    m_closeBox->setPicture(skin::picture(QStringLiteral("info/close.gif")));
    m_backgroundPicture->setAccessible(PictureWidget::Accessible::Hidden);
    m_closeBox->setAccessible(PictureWidget::Accessible::Button);
    // The close box is only a picture, so a screen reader has no text to read out but this name.
    m_closeBox->setAccessibleName(tr("Close"));

    // The name becomes the label's object name. Setting the caption here also sizes the label, but
    // its place comes later from layoutControls.
    const auto text = [this](const char *name, int pixels, const QString &caption) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Text, pixels, this);
        label->setCaption(caption);
        return label;
    };
    // The English texts are the window's own, translated like every other; showInfo
    // replaces them with the German ones for "Deutsch".
    m_moreInfoLabel = text("moreInfoLabel", normalTextPixels, tr("More information here:"));
    m_step1Line2 = text("step1Line2", normalTextPixels,
                        tr("    the Tunetick or choose the Eject button (1)"));
    m_step1Line3 = text("step1Line3", normalTextPixels,
                        tr("    to select which music should play at the end"));
    m_step1Line4 = text("step1Line4", normalTextPixels, tr("    of the countdown!"));
    m_step1Line1 = text("step1Line1", normalTextPixels,
                        tr("1. Move a MP3 music file per Drag&Drop on"));
    m_step2Line1 = text("step2Line1", normalTextPixels,
                        tr("2. To adjust the time that runs down use the"));
    m_step2Line2 = text("step2Line2", normalTextPixels,
                        tr("    +5,+1,-5,-1 buttons (2) or enter the"));
    m_step2Line3 = text("step2Line3", normalTextPixels,
                        tr("    minutes and seconds directly in the time"));
    m_step2Line4 = text("step2Line4", normalTextPixels,
                        tr("    area (3) or click on this button (4) to choose "));
    m_step2Line5 = text("step2Line5", normalTextPixels,
                        tr("    the excact point of time at when the "));
    m_step2Line6 = text("step2Line6", normalTextPixels, tr("    countdown should end!"));
    m_step3Line1 = text("step3Line1", normalTextPixels,
                        tr("3. The Timer will countdown until it reaches"));
    m_step3Line2 = text("step3Line2", normalTextPixels,
                        tr("    zero. Then the music will play. That's all!"));
    m_vantiroLine1 = text("vantiroLine1", smallTextPixels,
                          tr("MP3-BriskoTimer is an official Plugin of the popular"));
    m_vantiroLine2 = text("vantiroLine2", smallTextPixels,
                          tr("Vantiro Organizers. Please visit"));
    m_vantiroLine3 = text("vantiroLine3", smallTextPixels, tr("and test it for free!"));
    m_vantiroLine4 = text("vantiroLine4", smallTextPixels,
                          tr("Vantiro is a helpful, fast-access systems tray"));
    m_vantiroLine5 = text("vantiroLine5", smallTextPixels,
                          tr("tool for making and storing quick notes."));

    // The address is both the visible caption and the stored target, so a change of one needs a
    // change of the other, as in setGermanTexts.
    const auto link = [this](const char *name, int pixels, const QUrl &url) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Link, pixels, this);
        label->setCaption(url.toString());
        label->setLink(url);
        return label;
    };
    // The links lie above the tall text labels: step2Line6 reaches from y 179 to at least 260 and
    // would otherwise cover the upper part of productLink at 254 and take its clicks.
    m_vantiroLink = link("vantiroLink", smallTextPixels, m_services.web.siblingEnglish);
    m_productLink = link("productLink", normalTextPixels, m_services.web.productEnglish);

    // Overlaps the right end of vantiroLine1, which spans x 24 to 384 while the logo starts at
    // 363. Being created later, the logo gets the mouse there.
    m_vantiroLogo = new PictureButton(QStringLiteral("vantiroLogo"), this);
    m_vantiroLogo->setPictures(
        skin::picture(QStringLiteral("info/logo_normal.jpg")),
        [] { return skin::picture(QStringLiteral("info/logo_hover.jpg")); },
        [] { return skin::picture(QStringLiteral("info/logo_active.jpg")); });
    // A tool tip and not a lit-only hint: the logo's address shows in every look.
    m_vantiroLogo->setToolTipDuration(hintDurationMs);
    m_vantiroLink->setToolTipDuration(hintDurationMs);
    setSiblingHint(tr("Visit %1").arg(m_services.web.siblingEnglish.toString()));

    // Exists only to hold the keyboard focus. At x 496 it lies outside the 454 pixel wide window,
    // so it is never seen, yet it counts as shown and can be focused.
    m_focusSink = new QPushButton(QStringLiteral("."), this);
    m_focusSink->setObjectName(QStringLiteral("focusSink"));
    m_focusSink->setGeometry(496, 264, 19, 17);
    // Lets eventFilter see key presses before the button handles them itself.
    m_focusSink->installEventFilter(this);
}

void InfoWindow::connectHandlers()
{
    // The unnamed parameter is the set of buttons held; only the one that went down matters for
    // starting a drag.
    connect(m_backgroundPicture, &PictureWidget::mousePressed, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) {
                backgroundPressed(m_backgroundPicture, pos, button);
            });
    connect(m_backgroundPicture, &PictureWidget::mouseMoved, this,
            [this](QPoint globalPos, Qt::MouseButtons buttons) {
                // Moving over the background means the pointer has left the logo, so its lit
                // pictures go out whether or not a drag is going on.
                backgroundMoved();
                // Passes the same widget as the press did, so the drag helper can match the two.
                m_drag.follow(*m_services.windows, m_backgroundPicture, globalPos, buttons);
            });
    connect(m_closeBox, &PictureWidget::clicked, this, &InfoWindow::closeBoxClicked);

    for (InfoLabel *label : textLabels()) {
        // The label pointer is captured by value; a reference to the loop variable would dangle
        // once the loop ends.
        connect(label, &InfoLabel::mousePressed, this,
                [this, label](Qt::MouseButton button, QPoint pos) { textPressed(label, pos, button); });
        connect(label, &InfoLabel::mouseDragged, this,
                [this, label](QPoint globalPos, Qt::MouseButtons buttons) {
                    m_drag.follow(*m_services.windows, label, globalPos, buttons);
                });
        connect(label, &InfoLabel::clicked, this, &InfoWindow::textClicked);
    }
    for (InfoLabel *label : {m_vantiroLink, m_productLink}) {
        // The address is read at the click, not now, so the German one set later by setGermanTexts
        // is opened without connecting again.
        connect(label, &InfoLabel::clicked, this,
                [this, label] { m_services.shell->openUrl(label->link()); });
    }

    connect(m_vantiroLogo, &PictureButton::clicked, this, &InfoWindow::logoClicked);
    connect(m_vantiroLogo, &PictureButton::restingLookMoved, this, &InfoWindow::logoHovered);
    connect(m_vantiroLogo, &PictureButton::litLookPressed, this, &InfoWindow::logoPressed);
}

// Lists the labels that drag the window and return the focus. A new text label must be added here,
// or it will do neither; the links are left out because a click on them opens an address.
QList<InfoLabel *> InfoWindow::textLabels() const
{
    return {m_step1Line1,   m_step1Line2,   m_step1Line3,   m_step1Line4,   m_step2Line1,
            m_step2Line2,   m_step2Line3,   m_step2Line4,   m_step2Line5,   m_step2Line6,
            m_step3Line1,   m_step3Line2,   m_moreInfoLabel, m_vantiroLine1, m_vantiroLine2,
            m_vantiroLine3, m_vantiroLine4, m_vantiroLine5};
}

// Places everything at fixed pixel positions. Captions must already be set, since setBounds widens
// a label to fit its text.
void InfoWindow::layoutControls()
{
    m_backgroundPicture->setGeometry(0, 0, 454, 446);
    resize(m_backgroundPicture->size());
    m_closeBox->setGeometry(428, 5, 21, 21);
    m_vantiroLogo->setGeometry(363, 339, 77, 90);

    m_step1Line1->setBounds(10, 38, 278, 12);
    m_step1Line2->setBounds(10, 52, 278, 12);
    m_step1Line3->setBounds(10, 66, 278, 12);
    m_step1Line4->setBounds(10, 80, 278, 12);
    // The rows of this step are 14 pixels apart but at least 81 high, so they overlap. That does
    // no harm to the drag, as each text label handles the mouse in the same way.
    m_step2Line1->setBounds(10, 109, 278, 81);
    m_step2Line2->setBounds(10, 123, 278, 81);
    m_step2Line3->setBounds(10, 137, 278, 81);
    m_step2Line4->setBounds(10, 151, 278, 81);
    m_step2Line5->setBounds(10, 165, 278, 81);
    m_step2Line6->setBounds(10, 179, 278, 81);
    m_step3Line1->setBounds(10, 208, 278, 34);
    m_step3Line2->setBounds(10, 222, 278, 34);
    m_moreInfoLabel->setBounds(15, 254, 159, 19);
    // Shares its row with moreInfoLabel, which introduces the address.
    m_productLink->setBounds(181, 254, 131, 16);
    m_vantiroLink->setBounds(24, 393, 140, 16);
    m_vantiroLine1->setBounds(24, 369, 360, 12);
    m_vantiroLine2->setBounds(24, 381, 360, 12);
    m_vantiroLine3->setBounds(155, 393, 360, 12);
    m_vantiroLine4->setBounds(24, 405, 360, 12);
    m_vantiroLine5->setBounds(24, 417, 360, 12);
    // Has to follow the bounds of both vantiroLink and vantiroLine3, because it reads the position
    // of the one and corrects that of the other.
    placeTextAfterSiblingLink();
}

// Measures the link by its sizeHint, not its width, as setBounds makes it at least 140 wide even
// for a shorter address. With a text of 120 and a space of 4, 24 + 120 + 4 = 148 and the line
// stays at 155; with a text of 200 it moves to 228.
void InfoWindow::placeTextAfterSiblingLink()
{
    // The line reads "<address> and test it for free!". The text starts at 155, which
    // suits a short address; a longer one pushes it right rather than under the link.
    const int linkEnd = m_vantiroLink->x() + m_vantiroLink->sizeHint().width();
    const int gap = m_vantiroLink->fontMetrics().horizontalAdvance(u' ');
    // Only x is corrected; the row stays as layoutControls set it.
    m_vantiroLine3->move(std::max(155, linkEnd + gap), m_vantiroLine3->y());
}

// Runs after layoutControls: setCaption refits each label but leaves its position alone, so the
// rows stay in place. The texts are plain literals and do not pass through tr(), so a loaded
// translation cannot alter them.
void InfoWindow::setGermanTexts()
{
    m_step1Line1->setCaption(QStringLiteral("1. Ziehen Sie per Drag & Drop eine MP3-Datei"));
    // Four leading spaces indent the continuation rows under the text that follows the step
    // number.
    m_step1Line2->setCaption(QStringLiteral("    auf den Tunetick oder betätigen Sie den"));
    m_step1Line3->setCaption(QStringLiteral("    \"Eject-Knopf\" (1) und wählen Sie eine"));
    m_step1Line4->setCaption(QStringLiteral("    MP3-Datei aus!"));
    m_step2Line1->setCaption(QStringLiteral("2. Um die Zeit einzustellen, benutzen Sie die"));
    m_step2Line2->setCaption(QStringLiteral("    +5,+1,-5,-1 Knöpfe (2) oder tippen Sie die"));
    m_step2Line3->setCaption(QStringLiteral("    gewünschten Minuten und Sekunden direkt"));
    m_step2Line4->setCaption(QStringLiteral("    ins Zeit-Feld (3) ein, oder wechseln Sie"));
    m_step2Line5->setCaption(QStringLiteral("    über diesen Knopf (4) in die Zeiteinstellung"));
    m_step2Line6->setCaption(QStringLiteral("    um die exakte Uhrzeit auszuwählen!"));
    m_step3Line1->setCaption(QStringLiteral("3. Sobald die Zeit abgelaufen ist, wird die"));
    m_step3Line2->setCaption(QStringLiteral("    Musik abgespielt. Das ist alles!"));
    m_moreInfoLabel->setCaption(QStringLiteral("Mehr Informationen hier:"));
    m_productLink->setCaption(m_services.web.productGerman.toString());
    // Caption and target are separate, so both are switched; with the caption alone the label
    // would still open the English address.
    m_productLink->setLink(m_services.web.productGerman);
    m_vantiroLink->setCaption(m_services.web.siblingGerman.toString());
    m_vantiroLink->setLink(m_services.web.siblingGerman);
    m_vantiroLine1->setCaption(QStringLiteral("Der MP3-BriskoTimer ist ein offizielles Plugin des"));
    m_vantiroLine2->setCaption(QStringLiteral("Vantiro Organizers. Besuchen Sie"));
    m_vantiroLine3->setCaption(QStringLiteral("und testen Sie kostenlos das"));
    m_vantiroLine4->setCaption(QStringLiteral("geniale und preisgekrönte Tool zum Verwalten von"));
    m_vantiroLine5->setCaption(QStringLiteral("Notizen, Terminen und Adressen."));
    // The German address may differ in length, so the text behind it is placed again, after the
    // new caption is set.
    placeTextAfterSiblingLink();
    setSiblingHint(m_services.web.siblingGerman.toString() + u" besuchen");
}

// Keeps the hint of logo and link the same, and is called again when the language changes.
void InfoWindow::setSiblingHint(const QString &hint)
{
    // The casts give the braced list a single element type, which the loop needs as the two
    // widgets are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(m_vantiroLogo), static_cast<QWidget *>(m_vantiroLink)})
        w->setToolTip(hint);
    // The logo shows no text and takes the hint as its spoken name; the link already has its
    // address as text.
    m_vantiroLogo->setAccessibleName(hint);
}

// Meant to run once the controls are placed and the final texts set, as the last step of showInfo.
void InfoWindow::showInFront()
{
    show();
    m_services.windows->keepOffTaskbar(this);
    // Moves the focus button further out, from x 496 to 5496 on the first call. The shift is
    // relative, so another call would add 5000 more.
    m_focusSink->move(m_focusSink->pos() + QPoint(5000, 0));
    m_services.windows->bringToFront(this);
    // With the focus here, Enter and Escape reach eventFilter and close the window.
    m_focusSink->setFocus(Qt::OtherFocusReason);
}

// ---- closing ------------------------------------------------------------------------------

void InfoWindow::handleKey(int key)
{
    if (isClosingKey(key))
        closeWindow();
}

void InfoWindow::closeWindow()
{
    // Hides only: the window lives on until the program ends.
    close();
}

void InfoWindow::closeBoxClicked()
{
    closeWindow();
}

// Serves keys that reach the window itself; those pressed on the focus button are caught earlier
// by eventFilter.
void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    handleKey(event->key());
    QWidget::keyPressEvent(event);
}

bool InfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Enter and Escape before the focused control does.
    if (watched == m_focusSink && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isClosingKey(key)) {
            handleKey(key);
            // Stops the key here, so neither the button nor keyPressEvent handles it a second
            // time. Other keys go on as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- dragging -----------------------------------------------------------------------------

// Any button drags the info window, each until it comes up again.
void InfoWindow::backgroundPressed(QWidget *source, QPoint localPos, Qt::MouseButton button)
{
    // The position counts from the corner of the pressed widget, not of the window, so the widget
    // is passed along with it.
    m_drag.press(source, localPos, button);
}

void InfoWindow::textPressed(QWidget *source, QPoint localPos, Qt::MouseButton button)
{
    m_drag.press(source, localPos, button);
    // Takes the focus back at the press, so the closing keys work during a drag as well.
    m_focusSink->setFocus(Qt::OtherFocusReason);
}

void InfoWindow::textClicked()
{
    m_focusSink->setFocus(Qt::OtherFocusReason);
}

// ---- the logo -----------------------------------------------------------------------------

void InfoWindow::backgroundMoved()
{
    // In this class nothing else puts the logo's pictures out: a lit or pressed look lasts until
    // the pointer moves over the background.
    m_vantiroLogo->setLookShown(PictureButton::Look::Hover, false);
    m_vantiroLogo->setLookShown(PictureButton::Look::Active, false);
}

void InfoWindow::logoHovered()
{
    m_vantiroLogo->setLookShown(PictureButton::Look::Hover, true);
}

void InfoWindow::logoPressed()
{
    // Hover is left on, so both looks are set until backgroundMoved clears them together.
    m_vantiroLogo->setLookShown(PictureButton::Look::Active, true);
}

void InfoWindow::logoClicked()
{
    // The comparison is exact and case-sensitive; any other name opens the English address. Unlike
    // the link labels, the logo stores no address of its own.
    const bool german = currentLanguage == u"Deutsch";
    m_services.shell->openUrl(german ? m_services.web.siblingGerman : m_services.web.siblingEnglish);
}

} // namespace info
