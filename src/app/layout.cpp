// The skin: every control at its place, in the stacking order that decides which one a
// mouse event reaches, and the window cut to an ellipse.
#include "mainwindow.h"
#include "picturewidget.h"
#include "skin.h"
#include "skinedit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

namespace {

using Button = TFormBriskoTimer::Button;

struct ButtonInfo
{
    const char *name;      ///< control name between "btn" and the look
    const char *skinName;  ///< picture file name in the skin
    QRect bounds;
};

// In the order of the Button enumeration.
constexpr ButtonInfo buttonInfo[] = {
    {"MinusOne", "minus1", {22, 181, 50, 53}},   {"MinusFive", "minus5", {11, 132, 56, 55}},
    {"PlusOne", "plus1", {116, 181, 50, 53}},    {"PlusFive", "plus5", {122, 132, 56, 56}},
    {"Play", "play", {79, 167, 32, 56}},         {"Stop", "stop", {100, 130, 26, 39}},
    {"Pause", "pause", {63, 130, 26, 39}},       {"OpenMP3", "open", {85, 124, 18, 25}},
    {"Minimize", "minimize", {73, 11, 21, 15}}, {"Exit", "exit", {94, 11, 21, 16}},
    {"SetTime", "settime", {46, 125, 17, 20}},  {"Help", "help", {128, 125, 17, 20}},
};

const ButtonInfo &info(Button b)
{
    return buttonInfo[static_cast<int>(b)];
}

QFont tahomaBold(int pixels)
{
    QFont font;
    // Tahoma where installed (fonts-wine ships a compatible one), else a close sans.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Liberation Sans")});
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

PictureWidget *TFormBriskoTimer::picture(Button button, int look) const
{
    const PictureButton &b = m_buttons[static_cast<int>(button)];
    return look == 0 ? b.normal : (look == 1 ? b.hover : b.active);
}

void TFormBriskoTimer::createControls()
{
    setObjectName(QStringLiteral("FormBriskoTimer"));
    setWindowTitle(QStringLiteral("MP3 Brisko Timer"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The timer usually sits beside the window being worked in: its hints show without
    // clicking it first.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, Qt::gray);
    setPalette(windowPalette);
    QFont windowFont;
    windowFont.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    windowFont.setPixelSize(13);
    setFont(windowFont);
    move(1505, 37);

    // Children stack in creation order, each above those created before it.
    imgForm = new PictureWidget(QStringLiteral("imgForm"), this);
    imgBackgroundBlink = new PictureWidget(QStringLiteral("imgBackgroundBlink"), this);
    imgBackgroundBlink->hide();

    const auto create = [this](Button b, int look) {
        static const char *const lookNames[] = {"Normal", "Hover", "Active"};
        const QString name = u"btn" + QLatin1StringView(info(b).name) + QLatin1StringView(lookNames[look]);
        auto *w = new PictureWidget(name, this);
        PictureButton &pb = m_buttons[static_cast<int>(b)];
        (look == 0 ? pb.normal : (look == 1 ? pb.hover : pb.active)) = w;
        if (look != 0)
            w->hide();
    };
    using B = Button;
    for (B b : {B::PlusOne, B::PlusFive, B::Stop, B::OpenMP3, B::Pause, B::Play, B::MinusOne,
                B::MinusFive, B::Minimize, B::Exit, B::SetTime, B::Help})
        create(b, 0);
    for (B b : {B::OpenMP3, B::Stop, B::Pause, B::Minimize, B::Exit, B::Play, B::PlusFive,
                B::PlusOne, B::MinusFive, B::MinusOne, B::SetTime, B::Help})
        create(b, 1);
    for (B b : {B::Minimize, B::Exit, B::Pause, B::Stop, B::OpenMP3, B::Play, B::PlusFive,
                B::PlusOne, B::MinusFive, B::MinusOne, B::Help, B::SetTime})
        create(b, 2);

    using C = SkinEdit::Clipboard;
    edtTimeSeconds = new SkinEdit(QStringLiteral("edtTimeSeconds"), QStringLiteral("00"), C::CopyAndCut, this);
    mplMediaPlayer = new QWidget(this);
    mplMediaPlayer->setObjectName(QStringLiteral("mplMediaPlayer"));
    mplMediaPlayer->setFocusPolicy(Qt::StrongFocus);
    mplMediaPlayer->setGeometry(366, 282, 29, 28);
    edtSecondTextLine = new SkinEdit(QStringLiteral("edtSecondTextLine"), txtSelectMP3, C::CopyOnly, this);
    edtFirstTextLine = new SkinEdit(QStringLiteral("edtFirstTextLine"), QStringLiteral("Brisko!"), C::CopyOnly, this);
    edtTimeMinutes = new SkinEdit(QStringLiteral("edtTimeMinutes"), QStringLiteral("000"), C::CopyAndCut, this);
    edtTimeColon = new SkinEdit(QStringLiteral("edtTimeColon"), QStringLiteral(":"), C::CopyOnly, this);
    cmbEndTimeComboBox = new QComboBox(this);
    cmbEndTimeComboBox->setObjectName(QStringLiteral("cmbEndTimeComboBox"));
    cbtTimeSelectionOkay = new QPushButton(QStringLiteral("OK"), this);
    cbtTimeSelectionOkay->setObjectName(QStringLiteral("cbtTimeSelectionOkay"));
    cbtTerminVerschieben = new QPushButton(QStringLiteral("Remind me later!"), this);
    cbtTerminVerschieben->setObjectName(QStringLiteral("cbtTerminVerschieben"));
    edtHinweiseLabel = new SkinEdit(QStringLiteral("edtHinweiseLabel"), txtSelectTime, C::CopyOnly, this);

    const QFont big = tahomaBold(18);
    const QFont small = tahomaBold(10);
    for (SkinEdit *e : {edtTimeMinutes, edtTimeColon, edtTimeSeconds})
        e->setFont(big);
    for (SkinEdit *e : {edtFirstTextLine, edtSecondTextLine, edtHinweiseLabel}) {
        e->setFont(small);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    edtTimeMinutes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtTimeColon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edtTimeSeconds->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (SkinEdit *e : {edtTimeColon, edtFirstTextLine, edtSecondTextLine, edtHinweiseLabel}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    edtTimeMinutes->setFocusPolicy(Qt::StrongFocus);
    edtTimeSeconds->setFocusPolicy(Qt::StrongFocus);
    edtTimeMinutes->setToolTip(QStringLiteral("Minutes"));
    edtTimeSeconds->setToolTip(QStringLiteral("Seconds"));
    edtFirstTextLine->hide();
    edtHinweiseLabel->hide();
    setAlarmColours(false);

    cmbEndTimeComboBox->setEditable(true);
    cmbEndTimeComboBox->setInsertPolicy(QComboBox::NoInsert);
    cmbEndTimeComboBox->setMaxVisibleItems(14);
    cmbEndTimeComboBox->setFont(small);
    cmbEndTimeComboBox->setAcceptDrops(false);
    cmbEndTimeComboBox->lineEdit()->setAcceptDrops(false);
    cmbEndTimeComboBox->view()->setFont(small);
    cmbEndTimeComboBox->hide();
    cbtTimeSelectionOkay->setFont(small);
    cbtTerminVerschieben->setFont(small);
    cbtTerminVerschieben->hide();

    // The keyboard's way through the window: only the sink, the combo box, the time
    // fields and the two push buttons are tab stops.
    setTabOrder(mplMediaPlayer, cmbEndTimeComboBox);
    setTabOrder(cmbEndTimeComboBox, edtTimeMinutes);
    setTabOrder(edtTimeMinutes, edtTimeSeconds);
    setTabOrder(edtTimeSeconds, cbtTimeSelectionOkay);
    setTabOrder(cbtTimeSelectionOkay, cbtTerminVerschieben);

    tmrCountdown = new QTimer(this);
    tmrCountdown->setObjectName(QStringLiteral("tmrCountdown"));
    tmrCountdown->setInterval(1);
    // Ticks aim at the moment the shown count changes; a coarse timer may come early.
    tmrCountdown->setTimerType(Qt::PreciseTimer);
    tmrFirstStart = new QTimer(this);
    tmrFirstStart->setObjectName(QStringLiteral("tmrFirstStart"));
    tmrFirstStart->setInterval(1);
}

void TFormBriskoTimer::layoutControls()
{
    imgForm->setGeometry(0, 0, 188, 242);
    setFixedSize(imgForm->size());
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        PictureButton &b = m_buttons[i];
        b.normal->setGeometry(buttonInfo[i].bounds);
        b.hover->setGeometry(b.normal->geometry());
        b.active->setGeometry(b.normal->geometry());
    }
    cbtTerminVerschieben->setGeometry(37, 50, 115, 24);
    edtTimeMinutes->setGeometry(56, 49, 34, 21);
    edtTimeColon->setGeometry(91, 49, 7, 21);
    edtTimeSeconds->setGeometry(100, 49, 24, 21);
    edtFirstTextLine->setGeometry(44, 74, 100, 10);
    edtSecondTextLine->setGeometry(44, 79, 100, 11);
    cmbEndTimeComboBox->setGeometry(57, 50, 75, 20);
    cbtTimeSelectionOkay->setGeometry(79, 76, 32, 16);
    edtHinweiseLabel->setGeometry(57, 36, 75, 13);
    imgBackgroundBlink->setGeometry(33, 38, 122, 70);
    setMask(QRegion(8, 1, width() - 6 - 8, height() - 1, QRegion::Ellipse));
}

void TFormBriskoTimer::loadSkin()
{
    imgForm->setPicture(skin::picture(QStringLiteral("main/form.gif")));
    // What shows only at the alarm or under the pointer is decoded when it first shows.
    imgBackgroundBlink->setPicture([] { return skin::picture(QStringLiteral("main/blink.gif")); });
    static const char *const looks[] = {"normal", "hover", "active"};
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        for (int look = 0; look < 3; ++look) {
            const QString path = u"main/" + QLatin1StringView(buttonInfo[i].skinName) + u'_'
                                 + QLatin1StringView(looks[look]) + u".gif";
            PictureWidget *w = picture(static_cast<Button>(i), look);
            if (look == 0)
                w->setPicture(skin::picture(path));
            else
                w->setPicture([path] { return skin::picture(path); });
        }
    }
    setWindowIcon(skin::applicationIcon());
}
