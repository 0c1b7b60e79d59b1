#include "infowindow.h"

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

QString currentLanguage;

namespace {

constexpr int normalTextPixels = 12;
constexpr int smallTextPixels = 10;
constexpr int hintDurationMs = 25000;

const QColor textColour{0, 0, 0};
const QColor linkColour{0, 0, 255};
const QColor hotLinkColour{255, 0, 0};

QFont labelFont(int pixelSize, bool underline)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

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
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setFont(labelFont(pixelSize, kind == Kind::Link));
    setTextColour(kind == Kind::Link ? linkColour : textColour);
    if (kind == Kind::Link)
        setCursor(Qt::PointingHandCursor);
}

void InfoLabel::setCaption(const QString &text)
{
    setText(text);
    adjustSize();
}

void InfoLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    const QSize needed = sizeHint();
    resize(std::max(width, needed.width()), std::max(height, needed.height()));
}

void InfoLabel::setTextColour(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void InfoLabel::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    if (m_kind == Kind::Text)
        Q_EMIT mousePressed(event->button(), event->position().toPoint());
}

void InfoLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || m_kind != Kind::Text) {
        event->ignore();
        return;
    }
    Q_EMIT mouseDragged(event->position().toPoint(), event->buttons());
}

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
    resize(454, 446);
    createControls();
    connectHandlers();
}

void InfoWindow::createControls()
{
    backgroundPicture = new PictureWidget(QStringLiteral("backgroundPicture"), this);
    backgroundPicture->setPicture(skin::picture(QStringLiteral("info/background.jpg")));
    closeBox = new PictureWidget(QStringLiteral("closeBox"), this);
    closeBox->setPicture(skin::picture(QStringLiteral("info/close.gif")));
    backgroundPicture->setAccessible(PictureWidget::Accessible::Hidden);
    closeBox->setAccessible(PictureWidget::Accessible::Button);
    closeBox->setAccessibleName(QStringLiteral("Close"));

    const auto text = [this](const char *name, int pixels, const QString &caption) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Text, pixels, this);
        label->setCaption(caption);
        return label;
    };
    // The English texts are the window's own; showInfo replaces them for German.
    moreInfoLabel = text("moreInfoLabel", normalTextPixels, QStringLiteral("More information here:"));
    step1Line2 = text("step1Line2", normalTextPixels,
                     QStringLiteral("    the Tunetick or choose the Eject button (1)"));
    step1Line3 = text("step1Line3", normalTextPixels,
                     QStringLiteral("    to select which music should play at the end"));
    step1Line4 = text("step1Line4", normalTextPixels, QStringLiteral("    of the countdown!"));
    step1Line1 = text("step1Line1", normalTextPixels,
                     QStringLiteral("1. Move a MP3 music file per Drag&Drop on"));
    step2Line1 = text("step2Line1", normalTextPixels,
                     QStringLiteral("2. To adjust the time that runs down use the"));
    step2Line2 = text("step2Line2", normalTextPixels,
                     QStringLiteral("    +5,+1,-5,-1 buttons (2) or enter the"));
    step2Line3 = text("step2Line3", normalTextPixels,
                     QStringLiteral("    minutes and seconds directly in the time"));
    step2Line4 = text("step2Line4", normalTextPixels,
                     QStringLiteral("    area (3) or click on this button (4) to choose "));
    step2Line5 = text("step2Line5", normalTextPixels,
                     QStringLiteral("    the excact point of time at when the "));
    step2Line6 = text("step2Line6", normalTextPixels, QStringLiteral("    countdown should end!"));
    step3Line1 = text("step3Line1", normalTextPixels,
                     QStringLiteral("3. The Timer will countdown until it reaches"));
    step3Line2 = text("step3Line2", normalTextPixels,
                     QStringLiteral("    zero. Then the music will play. That's all!"));
    vantiroLine1 = text("vantiroLine1", smallTextPixels,
                           QStringLiteral("MP3-BriskoTimer is an official Plugin of the popular"));
    vantiroLine2 = text("vantiroLine2", smallTextPixels,
                           QStringLiteral("Vantiro Organizers. Please visit"));
    vantiroLine3 = text("vantiroLine3", smallTextPixels, QStringLiteral("and test it for free!"));
    vantiroLine4 = text("vantiroLine4", smallTextPixels,
                           QStringLiteral("Vantiro is a helpful, fast-access systems tray"));
    vantiroLine5 = text("vantiroLine5", smallTextPixels,
                           QStringLiteral("tool for making and storing quick notes."));

    const auto link = [this](const char *name, int pixels, const QUrl &url) {
        auto *label = new InfoLabel(QLatin1StringView(name), InfoLabel::Kind::Link, pixels, this);
        label->setCaption(url.toString());
        label->setLink(url);
        return label;
    };
    vantiroLink = link("vantiroLink", smallTextPixels, m_services.web.siblingEnglish);
    productLink = link("productLink", normalTextPixels, m_services.web.productEnglish);

    const auto logo = [this](const char *name, const char *picture) {
        auto *w = new PictureWidget(QLatin1StringView(name), this);
        w->setPicture(skin::picture(QLatin1StringView(picture)));
        w->setToolTipDuration(hintDurationMs);
        return w;
    };
    vantiroLogoNormal = logo("vantiroLogoNormal", "info/logo_normal.jpg");
    vantiroLogoHover = logo("vantiroLogoHover", "info/logo_hover.jpg");
    vantiroLogoActive = logo("vantiroLogoActive", "info/logo_active.jpg");
    vantiroLogoHover->hide();
    vantiroLogoActive->hide();
    vantiroLogoNormal->setAccessible(PictureWidget::Accessible::Button);
    vantiroLogoHover->setAccessible(PictureWidget::Accessible::Hidden);
    vantiroLogoActive->setAccessible(PictureWidget::Accessible::Hidden);
    vantiroLink->setToolTipDuration(hintDurationMs);
    setSiblingHint(u"Visit " + m_services.web.siblingEnglish.toString());

    focusSink = new QPushButton(QStringLiteral("."), this);
    focusSink->setObjectName(QStringLiteral("focusSink"));
    focusSink->setGeometry(496, 264, 19, 17);
    focusSink->installEventFilter(this);
}

void InfoWindow::connectHandlers()
{
    connect(backgroundPicture, &PictureWidget::mousePressed, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) {
                backgroundPressed(backgroundPicture, pos, button);
            });
    connect(backgroundPicture, &PictureWidget::mouseMoved, this, [this](QPoint pos, Qt::MouseButtons buttons) {
        backgroundMoved();
        m_drag.follow(*m_services.windows, backgroundPicture, pos, buttons);
    });
    connect(closeBox, &PictureWidget::clicked, this, &InfoWindow::closeBoxClicked);

    for (InfoLabel *label : textLabels()) {
        connect(label, &InfoLabel::mousePressed, this,
                [this, label](Qt::MouseButton button, QPoint pos) { textPressed(label, pos, button); });
        connect(label, &InfoLabel::mouseDragged, this,
                [this, label](QPoint pos, Qt::MouseButtons buttons) {
                    m_drag.follow(*m_services.windows, label, pos, buttons);
                });
        connect(label, &InfoLabel::clicked, this, &InfoWindow::textClicked);
    }
    for (InfoLabel *label : {vantiroLink, productLink}) {
        connect(label, &InfoLabel::clicked, this,
                [this, label] { m_services.shell->openUrl(label->link()); });
    }

    for (PictureWidget *w : {vantiroLogoNormal, vantiroLogoHover, vantiroLogoActive})
        connect(w, &PictureWidget::clicked, this, &InfoWindow::logoClicked);
    connect(vantiroLogoNormal, &PictureWidget::mouseMoved, this,
            &InfoWindow::logoHovered);
    connect(vantiroLogoHover, &PictureWidget::mousePressed, this,
            &InfoWindow::logoPressed);
}

QList<InfoLabel *> InfoWindow::textLabels() const
{
    return {step1Line1,       step1Line2,       step1Line3,       step1Line4,       step2Line1,
            step2Line2,       step2Line3,       step2Line4,       step2Line5,       step2Line6,
            step3Line1,       step3Line2,       moreInfoLabel,        vantiroLine1, vantiroLine2,
            vantiroLine3, vantiroLine4, vantiroLine5};
}

void InfoWindow::layoutControls()
{
    backgroundPicture->setGeometry(0, 0, 454, 446);
    resize(backgroundPicture->size());
    closeBox->setGeometry(428, 5, 21, 21);
    vantiroLogoNormal->setGeometry(363, 339, 77, 90);
    vantiroLogoHover->setGeometry(vantiroLogoNormal->geometry());
    vantiroLogoActive->setGeometry(vantiroLogoNormal->geometry());

    step1Line1->setBounds(10, 38, 278, 12);
    step1Line2->setBounds(10, 52, 278, 12);
    step1Line3->setBounds(10, 66, 278, 12);
    step1Line4->setBounds(10, 80, 278, 12);
    step2Line1->setBounds(10, 109, 278, 81);
    step2Line2->setBounds(10, 123, 278, 81);
    step2Line3->setBounds(10, 137, 278, 81);
    step2Line4->setBounds(10, 151, 278, 81);
    step2Line5->setBounds(10, 165, 278, 81);
    step2Line6->setBounds(10, 179, 278, 81);
    step3Line1->setBounds(10, 208, 278, 34);
    step3Line2->setBounds(10, 222, 278, 34);
    moreInfoLabel->setBounds(15, 254, 159, 19);
    productLink->setBounds(181, 254, 131, 16);
    vantiroLink->setBounds(24, 393, 140, 16);
    vantiroLine1->setBounds(24, 369, 360, 12);
    vantiroLine2->setBounds(24, 381, 360, 12);
    vantiroLine3->setBounds(155, 393, 360, 12);
    vantiroLine4->setBounds(24, 405, 360, 12);
    vantiroLine5->setBounds(24, 417, 360, 12);
    placeTextAfterSiblingLink();
}

void InfoWindow::placeTextAfterSiblingLink()
{
    // The line reads "<address> and test it for free!". The text starts at 155, which
    // suits a short address; a longer one pushes it right rather than under the link.
    const int linkEnd = vantiroLink->x() + vantiroLink->sizeHint().width();
    const int gap = vantiroLink->fontMetrics().horizontalAdvance(u' ');
    vantiroLine3->move(std::max(155, linkEnd + gap), vantiroLine3->y());
}

void InfoWindow::setGermanTexts()
{
    step1Line1->setCaption(QStringLiteral("1. Ziehen Sie per Drag & Drop eine MP3-Datei"));
    step1Line2->setCaption(QStringLiteral("    auf den Tunetick oder betätigen Sie den"));
    step1Line3->setCaption(QStringLiteral("    \"Eject-Knopf\" (1) und wählen Sie eine"));
    step1Line4->setCaption(QStringLiteral("    MP3-Datei aus!"));
    step2Line1->setCaption(QStringLiteral("2. Um die Zeit einzustellen, benutzen Sie die"));
    step2Line2->setCaption(QStringLiteral("    +5,+1,-5,-1 Knöpfe (2) oder tippen Sie die"));
    step2Line3->setCaption(QStringLiteral("    gewünschten Minuten und Sekunden direkt"));
    step2Line4->setCaption(QStringLiteral("    ins Zeit-Feld (3) ein, oder wechseln Sie"));
    step2Line5->setCaption(QStringLiteral("    über diesen Knopf (4) in die Zeiteinstellung"));
    step2Line6->setCaption(QStringLiteral("    um die exakte Uhrzeit auszuwählen!"));
    step3Line1->setCaption(QStringLiteral("3. Sobald die Zeit abgelaufen ist, wird die"));
    step3Line2->setCaption(QStringLiteral("    Musik abgespielt. Das ist alles!"));
    moreInfoLabel->setCaption(QStringLiteral("Mehr Informationen hier:"));
    productLink->setCaption(m_services.web.productGerman.toString());
    productLink->setLink(m_services.web.productGerman);
    vantiroLink->setCaption(m_services.web.siblingGerman.toString());
    vantiroLink->setLink(m_services.web.siblingGerman);
    vantiroLine1->setCaption(QStringLiteral("Der MP3-BriskoTimer ist ein offizielles Plugin des"));
    vantiroLine2->setCaption(QStringLiteral("Vantiro Organizers. Besuchen Sie"));
    vantiroLine3->setCaption(QStringLiteral("und testen Sie kostenlos das"));
    vantiroLine4->setCaption(QStringLiteral("geniale und preisgekrönte Tool zum Verwalten von"));
    vantiroLine5->setCaption(QStringLiteral("Notizen, Terminen und Adressen."));
    placeTextAfterSiblingLink();
    setSiblingHint(m_services.web.siblingGerman.toString() + u" besuchen");
}

void InfoWindow::setSiblingHint(const QString &hint)
{
    for (QWidget *w : {static_cast<QWidget *>(vantiroLogoNormal),
                       static_cast<QWidget *>(vantiroLogoHover),
                       static_cast<QWidget *>(vantiroLogoActive),
                       static_cast<QWidget *>(vantiroLink)})
        w->setToolTip(hint);
    vantiroLogoNormal->setAccessibleName(hint);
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

void InfoWindow::keyPressEvent(QKeyEvent *event)
{
    handleKey(event->key());
    QWidget::keyPressEvent(event);
}

bool InfoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees Enter and Escape before the focused control does.
    if (watched == focusSink && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isClosingKey(key)) {
            handleKey(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- dragging -----------------------------------------------------------------------------

// Any button drags the info window, each until it comes up again.
void InfoWindow::backgroundPressed(QWidget *source, QPoint localPos, Qt::MouseButton button)
{
    m_drag.press(source, localPos, button);
}

void InfoWindow::textPressed(QWidget *source, QPoint localPos, Qt::MouseButton button)
{
    m_drag.press(source, localPos, button);
    focusSink->setFocus(Qt::OtherFocusReason);
}

void InfoWindow::textClicked()
{
    focusSink->setFocus(Qt::OtherFocusReason);
}

// ---- the logo -----------------------------------------------------------------------------

void InfoWindow::backgroundMoved()
{
    vantiroLogoHover->hide();
    vantiroLogoActive->hide();
}

void InfoWindow::logoHovered()
{
    vantiroLogoHover->show();
}

void InfoWindow::logoPressed()
{
    vantiroLogoActive->show();
}

void InfoWindow::logoClicked()
{
    const bool german = currentLanguage == u"Deutsch";
    m_services.shell->openUrl(german ? m_services.web.siblingGerman : m_services.web.siblingEnglish);
}

} // namespace info
