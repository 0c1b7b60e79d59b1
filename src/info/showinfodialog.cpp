/*
 * Builds and runs a frameless, picture-backed window of short instructions with two web links and
 * a clickable logo. The constructor creates the controls with English texts and then connects
 * their signals; layoutControls gives them their pixel positions, and setGermanTexts swaps
 * captions, addresses and hints in place. Labels turn raw mouse events into signals, which the
 * dialog uses to drag the window, open a page or park the keyboard focus on a button outside the
 * visible area. The logo is three stacked pictures whose visibility follows the mouse. Enter and
 * Escape close the window by way of either the key handler or an event filter.
 */
#include "showinfodialog.h"

#include "picturewidget.h"
#include "shell.h"
#include "skin.h"
#include "windowsystem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace info {

// One value shared by all dialogs, since it lives in the namespace and not in the object. The
// logo's click handler reads it at the moment of the click.
QString infoLanguage;

namespace {

constexpr int normalTextPixels = 12;
constexpr int smallTextPixels = 10;
// In milliseconds, so a hint stays up for 25 seconds.
constexpr int hintDurationMs = 25000;

const QColor textColour{0, 0, 0};
const QColor linkColour{0, 0, 255};
const QColor hotLinkColour{255, 0, 0};

// Sizes are in pixels, not points, because the labels sit at fixed pixel positions over a picture
// and must not grow with the screen's resolution setting. The second family is the fallback where
// the first is not installed.
QFont labelFont(int pixelSize, bool underline)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are listed.
bool isClosingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

// ---- InfoLabel --------------------------------------------------------------------------

InfoLabel::InfoLabel(const QString &name, Kind kind, int pixelSize, QWidget *parent)
    : QLabel(parent)
    , m_kind(kind)
{
    setObjectName(name);
    // Plain text keeps Qt from guessing that a caption is markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setFont(labelFont(pixelSize, kind == Kind::Link));
    setTextColour(kind == Kind::Link ? linkColour : textColour);
    if (kind == Kind::Link)
        setCursor(Qt::PointingHandCursor);
}

// Resizes the label to its new text but leaves its position alone, so captions can change after
// the layout is done.
void InfoLabel::setCaption(const QString &text)
{
    setText(text);
    adjustSize();
}

// Width and height are minimums: the label grows when its text needs more room, so no font cuts
// off a line. Asked for 278 by 12 with a text that needs 290 by 15, it becomes 290 by 15; a text
// needing 200 by 12 leaves it at 278 by 12.
void InfoLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    const QSize needed = sizeHint();
    resize(std::max(width, needed.width()), std::max(height, needed.height()));
}

void InfoLabel::setTextColour(const QColor &colour)
{
    // palette() gives read-only access, so a copy is changed and set back. WindowText is the role
    // QLabel draws its text with.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

// Both kinds record the press so that the release can be judged as a click, but only text labels
// announce it. A press on a link therefore never starts a window drag.
void InfoLabel::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    if (m_kind == Kind::Text)
        Q_EMIT mousePressed(event->button(), event->position().toPoint());
}

// Only a text label with a button held reports a drag. Otherwise the event is ignored, which lets
// Qt offer it to the parent widget.
void InfoLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || m_kind != Kind::Text) {
        event->ignore();
        return;
    }
    Q_EMIT mouseDragged(event->position().toPoint(), event->buttons());
}

// The click is decided on release by m_click, which saw the press earlier; a release it does not
// accept emits nothing.
void InfoLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        Q_EMIT clicked();
}

void InfoLabel::enterEvent(QEnterEvent *event)
{
    if (m_kind == Kind::Link)
        setTextColour(hotLinkColour);
    QLabel::enterEvent(event);
}

void InfoLabel::leaveEvent(QEvent *event)
{
    if (m_kind == Kind::Link)
        setTextColour(linkColour);
    QLabel::leaveEvent(event);
}

// ---- TShowInfoDialog --------------------------------------------------------------------

TShowInfoDialog::TShowInfoDialog(const platform::Services &services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_services(services)
{
    setObjectName(QStringLiteral("ShowInfoDialog"));
    setWindowIcon(skin::applicationIcon());
    // Light grey shows only where the background picture is missing.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(p);
    setAutoFillBackground(true);
    resize(454, 446);
    // The controls must exist before the handlers are connected, because connectHandlers uses the
    // pointers set here.
    createControls();
    connectHandlers();
}

// Creation order matters: Qt stacks a later child above an earlier sibling. The background picture
// comes first so that it lies behind everything, and the links come after the texts so that no
// text label covers them.
void TShowInfoDialog::createControls()
{
    imgInfo = new PictureWidget(QStringLiteral("imgInfo"), this);
    imgInfo->setPicture(skin::picture(QStringLiteral("info/background.jpg")));
    imgExit = new PictureWidget(QStringLiteral("imgExit"), this);
    imgExit->setPicture(skin::picture(QStringLiteral("info/close.gif")));

    // The leading spaces in the captions indent continuation lines under their numbered first
    // line.
    const auto text = [this](const char *name, int pixels, const QString &caption) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Text, pixels, this);
        label->setCaption(caption);
        return label;
    };
    // The English texts are the window's own; ShowInfo replaces them for German.
    llbInfo4 = text("llbInfo4", normalTextPixels, QStringLiteral("More information here:"));
    llbInfo12 = text("llbInfo12", normalTextPixels,
                     QStringLiteral("    the Tunetick or choose the Eject button (1)"));
    llbInfo13 = text("llbInfo13", normalTextPixels,
                     QStringLiteral("    to select which music should play at the end"));
    llbInfo14 = text("llbInfo14", normalTextPixels, QStringLiteral("    of the countdown!"));
    llbInfo11 = text("llbInfo11", normalTextPixels,
                     QStringLiteral("1. Move a MP3 music file per Drag&Drop on"));
    llbInfo21 = text("llbInfo21", normalTextPixels,
                     QStringLiteral("2. To adjust the time that runs down use the"));
    llbInfo22 = text("llbInfo22", normalTextPixels,
                     QStringLiteral("    +5,+1,-5,-1 buttons (2) or enter the"));
    llbInfo23 = text("llbInfo23", normalTextPixels,
                     QStringLiteral("    minutes and seconds directly in the time"));
    llbInfo24 = text("llbInfo24", normalTextPixels,
                     QStringLiteral("    area (3) or click on this button (4) to choose "));
    llbInfo25 = text("llbInfo25", normalTextPixels,
                     QStringLiteral("    the excact point of time at when the "));
    llbInfo26 = text("llbInfo26", normalTextPixels, QStringLiteral("    countdown should end!"));
    llbInfo31 = text("llbInfo31", normalTextPixels,
                     QStringLiteral("3. The Timer will countdown until it reaches"));
    llbInfo32 = text("llbInfo32", normalTextPixels,
                     QStringLiteral("    zero. Then the music will play. That's all!"));
    llbVantiroInfo1 = text("llbVantiroInfo1", smallTextPixels,
                           QStringLiteral("MP3-BriskoTimer is an official Plugin of the popular"));
    llbVantiroInfo2 = text("llbVantiroInfo2", smallTextPixels,
                           QStringLiteral("Vantiro Organizers. Please visit"));
    llbVantiroInfo3 = text("llbVantiroInfo3", smallTextPixels, QStringLiteral("and test it for free!"));
    llbVantiroInfo4 = text("llbVantiroInfo4", smallTextPixels,
                           QStringLiteral("Vantiro is a helpful, fast-access systems tray"));
    llbVantiroInfo5 = text("llbVantiroInfo5", smallTextPixels,
                           QStringLiteral("tool for making and storing quick notes."));

    // The address is stored twice: the caption is what the user reads, the link is what a click
    // opens. Whoever changes one must change the other.
    const auto link = [this](const char *name, int pixels, const QUrl &url) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Link, pixels, this);
        label->setCaption(url.toString());
        label->setLink(url);
        return label;
    };
    llbVantiroLink = link("llbVantiroLink", smallTextPixels, m_services.web.siblingEnglish);
    lblTunetickLink = link("lblTunetickLink", normalTextPixels, m_services.web.productEnglish);

    const auto logo = [this](const char *name, const char *picture) {
        auto *w = new PictureWidget(QLatin1StringView(name), this);
        w->setPicture(skin::picture(QLatin1StringView(picture)));
        w->setToolTipDuration(hintDurationMs);
        return w;
    };
    btnVantiroIconNormal = logo("btnVantiroIconNormal", "info/logo_normal.jpg");
    btnVantiroIconHover = logo("btnVantiroIconHover", "info/logo_hover.jpg");
    btnVantiroIconActive = logo("btnVantiroIconActive", "info/logo_active.jpg");
    // Only the normal picture shows at first; the other two lie above it and appear when the mouse
    // calls for them.
    btnVantiroIconHover->hide();
    btnVantiroIconActive->hide();
    llbVantiroLink->setToolTipDuration(hintDurationMs);
    setSiblingHint(u"Visit " + m_services.web.siblingEnglish.toString());

    btnDummy = new QPushButton(QStringLiteral("."), this);
    btnDummy->setObjectName(QStringLiteral("btnDummy"));
    // The left edge at 496 is beyond the window's width of 454, so the button can hold the focus
    // without being seen. It must not be hidden instead, since a hidden widget cannot take the
    // focus.
    btnDummy->setGeometry(496, 264, 19, 17);
    btnDummy->installEventFilter(this);
}

void TShowInfoDialog::connectHandlers()
{
    connect(imgInfo, &PictureWidget::mousePressed, this,
            [this](Qt::MouseButton, Qt::MouseButtons, QPoint pos) { imgInfoMouseDown(imgInfo, pos); });
    // Moving over the background does two jobs: it ends the logo's highlight and carries on a drag
    // begun on the picture.
    connect(imgInfo, &PictureWidget::mouseMoved, this, [this](QPoint pos, Qt::MouseButtons buttons) {
        imgInfoMouseMove();
        m_drag.follow(imgInfo, pos, buttons);
    });
    connect(imgExit, &PictureWidget::clicked, this, &TShowInfoDialog::imgExitClick);

    for (InfoLabel *label : textLabels()) {
        // Each lambda copies the label pointer, so the drag code knows which widget the position
        // is relative to.
        connect(label, &InfoLabel::mousePressed, this,
                [this, label](Qt::MouseButton, QPoint pos) { mmoTextMouseDown(label, pos); });
        connect(label, &InfoLabel::mouseDragged, this,
                [this, label](QPoint pos, Qt::MouseButtons buttons) { m_drag.follow(label, pos, buttons); });
        connect(label, &InfoLabel::clicked, this, &TShowInfoDialog::mmoTextClick);
    }
    for (InfoLabel *label : {llbVantiroLink, lblTunetickLink}) {
        // The link is read at the click, not now, so setGermanTexts can replace it without
        // connecting again.
        connect(label, &InfoLabel::clicked, this,
                [this, label] { m_services.shell->openUrl(label->link()); });
    }

    // All three pictures share one click handler, because whichever lies on top receives the
    // mouse. Qt sends the release to the widget that got the press, so a press on the hover
    // picture still ends there after the active one has covered it.
    for (PictureWidget *w : {btnVantiroIconNormal, btnVantiroIconHover, btnVantiroIconActive})
        connect(w, &PictureWidget::clicked, this, &TShowInfoDialog::btnVantiroIconNormalClick);
    connect(btnVantiroIconNormal, &PictureWidget::mouseMoved, this,
            &TShowInfoDialog::btnVantiroIconNormalMouseMove);
    connect(btnVantiroIconHover, &PictureWidget::mousePressed, this,
            &TShowInfoDialog::btnVantiroIconHoverMouseDown);
}

// The labels that drag the window and park the focus when clicked. The two links are left out
// because they open a page instead; a new text label must be added here to behave like the rest.
QList<InfoLabel *> TShowInfoDialog::textLabels() const
{
    return {llbInfo11,       llbInfo12,       llbInfo13,       llbInfo14,       llbInfo21,
            llbInfo22,       llbInfo23,       llbInfo24,       llbInfo25,       llbInfo26,
            llbInfo31,       llbInfo32,       llbInfo4,        llbVantiroInfo1, llbVantiroInfo2,
            llbVantiroInfo3, llbVantiroInfo4, llbVantiroInfo5};
}

void TShowInfoDialog::layoutControls()
{
    imgInfo->setGeometry(0, 0, 454, 446);
    // The window takes its size from the background picture's geometry, so that must be set first.
    resize(imgInfo->size());
    imgExit->setGeometry(428, 5, 21, 21);
    btnVantiroIconNormal->setGeometry(363, 339, 77, 90);
    // Both variants copy the normal logo's rectangle, so the picture changes without shifting.
    btnVantiroIconHover->setGeometry(btnVantiroIconNormal->geometry());
    btnVantiroIconActive->setGeometry(btnVantiroIconNormal->geometry());

    llbInfo11->setBounds(10, 38, 278, 12);
    llbInfo12->setBounds(10, 52, 278, 12);
    llbInfo13->setBounds(10, 66, 278, 12);
    llbInfo14->setBounds(10, 80, 278, 12);
    // These labels are 81 high but only 14 apart, so they overlap: this one spans 109 to 190 while
    // the next starts at 123. The texts stay on separate rows because each is aligned to the top
    // of its label.
    llbInfo21->setBounds(10, 109, 278, 81);
    llbInfo22->setBounds(10, 123, 278, 81);
    llbInfo23->setBounds(10, 137, 278, 81);
    llbInfo24->setBounds(10, 151, 278, 81);
    llbInfo25->setBounds(10, 165, 278, 81);
    llbInfo26->setBounds(10, 179, 278, 81);
    llbInfo31->setBounds(10, 208, 278, 34);
    llbInfo32->setBounds(10, 222, 278, 34);
    llbInfo4->setBounds(15, 254, 159, 19);
    lblTunetickLink->setBounds(181, 254, 131, 16);
    llbVantiroLink->setBounds(24, 393, 140, 16);
    llbVantiroInfo1->setBounds(24, 369, 360, 12);
    llbVantiroInfo2->setBounds(24, 381, 360, 12);
    llbVantiroInfo3->setBounds(155, 393, 360, 12);
    llbVantiroInfo4->setBounds(24, 405, 360, 12);
    llbVantiroInfo5->setBounds(24, 417, 360, 12);
    // Must follow the placing of the link and of llbVantiroInfo3, since it reads the position of
    // both.
    placeTextAfterSiblingLink();
}

void TShowInfoDialog::placeTextAfterSiblingLink()
{
    // The line reads "<address> and test it for free!". The text starts at 155, which
    // suits a short address; a longer one pushes it right rather than under the link.
    const int linkEnd = llbVantiroLink->x() + llbVantiroLink->sizeHint().width();
    // One space in the link's own font separates the address from the text. With the link at 24, a
    // width of 150 and a space of 4, the text moves to 178; with a width of 100 the sum is 128, so
    // it stays at 155.
    const int gap = llbVantiroLink->fontMetrics().horizontalAdvance(u' ');
    llbVantiroInfo3->move(std::max(155, linkEnd + gap), llbVantiroInfo3->y());
}

// Replaces the English texts on the existing controls. It may run before or after layoutControls,
// because setBounds measures the current text and both methods finish by placing the text behind
// the link.
void TShowInfoDialog::setGermanTexts()
{
    llbInfo11->setCaption(QStringLiteral("1. Ziehen Sie per Drag & Drop eine MP3-Datei"));
    llbInfo12->setCaption(QStringLiteral("    auf den Tunetick oder betätigen Sie den"));
    llbInfo13->setCaption(QStringLiteral("    \"Eject-Knopf\" (1) und wählen Sie eine"));
    llbInfo14->setCaption(QStringLiteral("    MP3-Datei aus!"));
    llbInfo21->setCaption(QStringLiteral("2. Um die Zeit einzustellen, benutzen Sie die"));
    llbInfo22->setCaption(QStringLiteral("    +5,+1,-5,-1 Knöpfe (2) oder tippen Sie die"));
    llbInfo23->setCaption(QStringLiteral("    gewünschten Minuten und Sekunden direkt"));
    llbInfo24->setCaption(QStringLiteral("    ins Zeit-Feld (3) ein, oder wechseln Sie"));
    llbInfo25->setCaption(QStringLiteral("    über diesen Knopf (4) in die Zeiteinstellung"));
    llbInfo26->setCaption(QStringLiteral("    um die exakte Uhrzeit auszuwählen!"));
    llbInfo31->setCaption(QStringLiteral("3. Sobald die Zeit abgelaufen ist, wird die"));
    llbInfo32->setCaption(QStringLiteral("    Musik abgespielt. Das ist alles!"));
    llbInfo4->setCaption(QStringLiteral("Mehr Informationen hier:"));
    lblTunetickLink->setCaption(m_services.web.productGerman.toString());
    lblTunetickLink->setLink(m_services.web.productGerman);
    llbVantiroLink->setCaption(m_services.web.siblingGerman.toString());
    llbVantiroLink->setLink(m_services.web.siblingGerman);
    llbVantiroInfo1->setCaption(QStringLiteral("Der MP3-BriskoTimer ist ein offizielles Plugin des"));
    llbVantiroInfo2->setCaption(QStringLiteral("Vantiro Organizers. Besuchen Sie"));
    llbVantiroInfo3->setCaption(QStringLiteral("und testen Sie kostenlos das"));
    llbVantiroInfo4->setCaption(QStringLiteral("geniale und preisgekrönte Tool zum Verwalten von"));
    llbVantiroInfo5->setCaption(QStringLiteral("Notizen, Terminen und Adressen."));
    // The German address can differ in length from the English one, so the text behind it is
    // placed again.
    placeTextAfterSiblingLink();
    setSiblingHint(m_services.web.siblingGerman.toString() + u" besuchen");
}

void TShowInfoDialog::setSiblingHint(const QString &hint)
{
    // Qt shows the hint of the widget under the mouse, so each logo picture needs the same one as
    // the link. The casts give the braced list a single element type, which the loop requires.
    for (QWidget *w : {static_cast<QWidget *>(btnVantiroIconNormal),
                       static_cast<QWidget *>(btnVantiroIconHover),
                       static_cast<QWidget *>(btnVantiroIconActive),
                       static_cast<QWidget *>(llbVantiroLink)})
        w->setToolTip(hint);
}

// ---- closing ------------------------------------------------------------------------------

void TShowInfoDialog::FormKeyDown(int key)
{
    if (isClosingKey(key))
        closeDialog();
}

void TShowInfoDialog::closeDialog()
{
    // Hides only: the window lives on until the program ends.
    close();
}

void TShowInfoDialog::imgExitClick()
{
    closeDialog();
}

// Catches closing keys that reach the window itself; those pressed while btnDummy has the focus
// are taken earlier by eventFilter.
void TShowInfoDialog::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event->key());
    QWidget::keyPressEvent(event);
}

bool TShowInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Enter and Escape before the focused control does.
    if (watched == btnDummy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isClosingKey(key)) {
            FormKeyDown(key);
            // Returning true ends the event here. Otherwise the key could pass through the button
            // to keyPressEvent and run FormKeyDown a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- dragging -----------------------------------------------------------------------------

void TShowInfoDialog::imgInfoMouseDown(QWidget *source, QPoint localPos)
{
    // The position is relative to the pressed widget, so that widget is passed along with it.
    m_drag.start(*m_services.windows, source, localPos);
}

// Drags the window like the background does, and also moves the focus to the button outside the
// window so that no visible control shows it.
void TShowInfoDialog::mmoTextMouseDown(QWidget *source, QPoint localPos)
{
    m_drag.start(*m_services.windows, source, localPos);
    btnDummy->setFocus(Qt::OtherFocusReason);
}

void TShowInfoDialog::mmoTextClick()
{
    btnDummy->setFocus(Qt::OtherFocusReason);
}

// ---- the logo -----------------------------------------------------------------------------

void TShowInfoDialog::imgInfoMouseMove()
{
    // Hiding the upper two pictures uncovers the normal logo. This runs when the mouse moves on
    // the background, which is how leaving the logo is noticed.
    btnVantiroIconHover->hide();
    btnVantiroIconActive->hide();
}

void TShowInfoDialog::btnVantiroIconNormalMouseMove()
{
    // The hover picture now covers the normal one and receives the mouse from here on, which is
    // why the press handler is connected to it.
    btnVantiroIconHover->show();
}

void TShowInfoDialog::btnVantiroIconHoverMouseDown()
{
    btnVantiroIconActive->show();
}

void TShowInfoDialog::btnVantiroIconNormalClick()
{
    // The match is exact: "Deutsch" opens the German page, and any other value the English one.
    // The choice follows the shared language, not the texts this window shows.
    const bool german = infoLanguage == u"Deutsch";
    m_services.shell->openUrl(german ? m_services.web.siblingGerman : m_services.web.siblingEnglish);
}

} // namespace info
