// The skin: every control at its place, in the stacking order that decides which one a
// mouse event reaches, and the window cut to an ellipse.
#include "timerwindow.h"
#include "picturebutton.h"
#include "picturewidget.h"
#include "skin.h"
#include "skinaccessible.h"
#include "skinedit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

#include <algorithm>

namespace {

using Button = TimerWindow::Button;

struct ButtonInfo
{
    const char *name;      ///< control name: the button, then "Button" and the look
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

void TimerWindow::createControls()
{
    // Before anything a screen reader may ask about, the window itself included.
    installSkinAccessibility();
    setObjectName(QStringLiteral("TimerWindow"));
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
    m_backgroundPicture = new PictureWidget(QStringLiteral("backgroundPicture"), this);
    m_blinkPicture = new PictureWidget(QStringLiteral("blinkPicture"), this);
    m_blinkPicture->hide();
    m_backgroundPicture->setAccessible(PictureWidget::Accessible::Hidden);
    m_blinkPicture->setAccessible(PictureWidget::Accessible::Hidden);

    // Where buttons overlap, a pressed look lies above every lit one and a lit one above
    // every resting one; within a look the buttons keep the skin's order (later above).
    using B = Button;
    const B normalOrder[] = {B::PlusOne, B::PlusFive, B::Stop, B::OpenMP3, B::Pause, B::Play,
                             B::MinusOne, B::MinusFive, B::Minimize, B::Exit, B::SetTime, B::Help};
    const B hoverOrder[] = {B::OpenMP3, B::Stop, B::Pause, B::Minimize, B::Exit, B::Play,
                            B::PlusFive, B::PlusOne, B::MinusFive, B::MinusOne, B::SetTime, B::Help};
    const B activeOrder[] = {B::Minimize, B::Exit, B::Pause, B::Stop, B::OpenMP3, B::Play,
                             B::PlusFive, B::PlusOne, B::MinusFive, B::MinusOne, B::Help, B::SetTime};
    const auto rank = [](const B (&order)[core::HoverState::buttonCount], B b) {
        return int(std::find(std::begin(order), std::end(order), b) - std::begin(order));
    };
    for (B b : normalOrder) {
        QString name = QLatin1StringView(info(b).name) + u"Button";
        name[0] = name[0].toLower();
        auto *button = new PictureButton(name, this);
        button->setStackRanks(rank(normalOrder, b), rank(hoverOrder, b), rank(activeOrder, b));
        m_buttons[static_cast<int>(b)] = button;
    }

    using C = SkinEdit::Clipboard;
    m_secondsField = new SkinEdit(QStringLiteral("secondsField"), QStringLiteral("00"), C::CopyAndCut, this);
    m_focusSink = new QWidget(this);
    m_focusSink->setObjectName(QStringLiteral("focusSink"));
    m_focusSink->setFocusPolicy(Qt::StrongFocus);
    m_focusSink->setGeometry(366, 282, 29, 28);
    m_soundLine = new SkinEdit(QStringLiteral("soundLine"), selectMp3Text, C::CopyOnly, this);
    m_reminderLine = new SkinEdit(QStringLiteral("reminderLine"), QStringLiteral("Brisko!"), C::CopyOnly, this);
    m_minutesField = new SkinEdit(QStringLiteral("minutesField"), QStringLiteral("000"), C::CopyAndCut, this);
    m_colonField = new SkinEdit(QStringLiteral("colonField"), QStringLiteral(":"), C::CopyOnly, this);
    m_targetTimeBox = new QComboBox(this);
    m_targetTimeBox->setObjectName(QStringLiteral("targetTimeBox"));
    m_targetTimeOkButton = new QPushButton(QStringLiteral("OK"), this);
    m_targetTimeOkButton->setObjectName(QStringLiteral("targetTimeOkButton"));
    m_remindLaterButton = new QPushButton(QStringLiteral("Remind me later!"), this);
    m_remindLaterButton->setObjectName(QStringLiteral("remindLaterButton"));
    m_hintLine = new SkinEdit(QStringLiteral("hintLine"), selectTimeText, C::CopyOnly, this);

    const QFont big = tahomaBold(18);
    const QFont small = tahomaBold(10);
    for (SkinEdit *e : {m_minutesField, m_colonField, m_secondsField})
        e->setFont(big);
    for (SkinEdit *e : {m_reminderLine, m_soundLine, m_hintLine}) {
        e->setFont(small);
        e->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_minutesField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_colonField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_secondsField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (SkinEdit *e : {m_colonField, m_reminderLine, m_soundLine, m_hintLine}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
    }
    m_minutesField->setFocusPolicy(Qt::StrongFocus);
    m_secondsField->setFocusPolicy(Qt::StrongFocus);
    m_minutesField->setDigitsOnly();
    m_secondsField->setDigitsOnly();
    m_minutesField->setToolTip(QStringLiteral("Minutes"));
    m_secondsField->setToolTip(QStringLiteral("Seconds"));
    // What a screen reader calls each line: the hint where there is one.
    m_minutesField->setAccessibleName(QStringLiteral("Minutes"));
    m_secondsField->setAccessibleName(QStringLiteral("Seconds"));
    m_colonField->setAccessibleName(QStringLiteral("Time separator"));
    m_reminderLine->setAccessibleName(QStringLiteral("Reminder"));
    m_soundLine->setAccessibleName(QStringLiteral("Sound file"));
    m_hintLine->setAccessibleName(QStringLiteral("Hint"));
    m_targetTimeBox->setAccessibleName(QStringLiteral("Target time"));
    m_focusSink->setAccessibleName(QStringLiteral("Timer"));
    m_reminderLine->hide();
    m_hintLine->hide();
    setAlarmColours(false);

    m_targetTimeBox->setEditable(true);
    m_targetTimeBox->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the time: completing "12:3" from the list to 12:30 would
    // parse a time nobody typed. Picking from the list still works.
    m_targetTimeBox->setCompleter(nullptr);
    m_targetTimeBox->setMaxVisibleItems(14);
    m_targetTimeBox->setFont(small);
    m_targetTimeBox->setAcceptDrops(false);
    m_targetTimeBox->lineEdit()->setAcceptDrops(false);
    m_targetTimeBox->view()->setFont(small);
    m_targetTimeBox->hide();
    m_targetTimeOkButton->setFont(small);
    m_remindLaterButton->setFont(small);
    m_remindLaterButton->hide();

    // The keyboard's way through the window: only the sink, the combo box, the time
    // fields and the two push buttons are tab stops.
    setTabOrder(m_focusSink, m_targetTimeBox);
    setTabOrder(m_targetTimeBox, m_minutesField);
    setTabOrder(m_minutesField, m_secondsField);
    setTabOrder(m_secondsField, m_targetTimeOkButton);
    setTabOrder(m_targetTimeOkButton, m_remindLaterButton);
    // First in the tab order, the sink holds the focus when the window is first activated.
    m_focusSink->setFocus(Qt::OtherFocusReason);

    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("countdownTimer"));
    m_countdownTimer->setInterval(1);
    // Ticks aim at the moment the shown count changes; a coarse timer may come early.
    m_countdownTimer->setTimerType(Qt::PreciseTimer);
    m_startUpTimer = new QTimer(this);
    m_startUpTimer->setObjectName(QStringLiteral("startUpTimer"));
    m_startUpTimer->setInterval(1);
}

void TimerWindow::layoutControls()
{
    m_backgroundPicture->setGeometry(0, 0, 188, 242);
    setFixedSize(m_backgroundPicture->size());
    for (int i = 0; i < core::HoverState::buttonCount; ++i)
        m_buttons[i]->setGeometry(buttonInfo[i].bounds);
    m_remindLaterButton->setGeometry(37, 50, 115, 24);
    m_minutesField->setGeometry(56, 49, 34, 21);
    m_colonField->setGeometry(91, 49, 7, 21);
    m_secondsField->setGeometry(100, 49, 24, 21);
    m_reminderLine->setGeometry(44, 74, 100, 10);
    m_soundLine->setGeometry(44, 79, 100, 11);
    m_targetTimeBox->setGeometry(57, 50, 75, 20);
    m_targetTimeOkButton->setGeometry(79, 76, 32, 16);
    m_hintLine->setGeometry(57, 36, 75, 13);
    m_blinkPicture->setGeometry(33, 38, 122, 70);
    setMask(QRegion(8, 1, width() - 6 - 8, height() - 1, QRegion::Ellipse));
}

void TimerWindow::loadSkin()
{
    m_backgroundPicture->setPicture(skin::picture(QStringLiteral("main/form.gif")));
    // What shows only at the alarm or under the pointer is decoded when it first shows.
    m_blinkPicture->setPicture([] { return skin::picture(QStringLiteral("main/blink.gif")); });
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        const auto path = [i](const char *look) -> QString {
            return u"main/" + QLatin1StringView(buttonInfo[i].skinName) + u'_' + QLatin1StringView(look) + u".gif";
        };
        m_buttons[i]->setPictures(skin::picture(path("normal")),
                                  [path = path("hover")] { return skin::picture(path); },
                                  [path = path("active")] { return skin::picture(path); });
    }
    setWindowIcon(skin::applicationIcon());
}
