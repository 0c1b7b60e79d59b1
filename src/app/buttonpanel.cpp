/*
 * Builds the skin's buttons from a table and lets a HoverState decide which looks they show.
 * Pointer signals from a button go into the HoverState, which calls back to show or hide a hover
 * or active look; a button whose top look changes then has the whole set restacked. Clicks bypass
 * this and leave as commandRequested(), while lamps come in through setLamp() and setSoundLamp().
 * The table and m_buttons are both indexed by the Button value.
 */
#include "buttonpanel.h"
#include "picturebutton.h"
#include "skin.h"
#include "skinstyle.h"

#include <QWidget>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using B = ButtonPanel::Button;
using Look = core::HoverState::Look;

struct ButtonInfo
{
    const char *name;      ///< object name, before "Button"
    const char *skinName;  ///< picture file name in the skin
    QRect bounds;
    const char *hint;      ///< shown while lit, and what a screen reader calls the button
};

// In the order of the Button enumeration. Play, pause and stop have no hint: a screen
// reader calls them by their command.
constexpr ButtonInfo buttonInfo[] = {
    {"minusOne", "minus1", {22, 181, 50, 53},
     QT_TRANSLATE_NOOP("ButtonPanel", "Reduce countdown time one minute")},
    {"minusFive", "minus5", {11, 132, 56, 55},
     QT_TRANSLATE_NOOP("ButtonPanel", "Reduce countdown time five minutes")},
    {"plusOne", "plus1", {116, 181, 50, 53},
     QT_TRANSLATE_NOOP("ButtonPanel", "Add one minute to countdown time")},
    {"plusFive", "plus5", {122, 132, 56, 56},
     QT_TRANSLATE_NOOP("ButtonPanel", "Add five minutes to countdown time")},
    {"play", "play", {79, 167, 32, 56}, nullptr},
    {"stop", "stop", {100, 130, 26, 39}, nullptr},
    {"pause", "pause", {63, 130, 26, 39}, nullptr},
    {"openMP3", "open", {85, 124, 18, 25}, QT_TRANSLATE_NOOP("ButtonPanel", "Choose a MP3 track")},
    {"minimize", "minimize", {73, 11, 21, 15}, QT_TRANSLATE_NOOP("ButtonPanel", "Minimize")},
    {"exit", "exit", {94, 11, 21, 16}, QT_TRANSLATE_NOOP("ButtonPanel", "Exit")},
    {"setTime", "settime", {46, 125, 17, 20}, QT_TRANSLATE_NOOP("ButtonPanel", "Select Target Time")},
    {"help", "help", {128, 125, 17, 20}, QT_TRANSLATE_NOOP("ButtonPanel", "Info")},
};

// Returns the source text, which the constructor passes to tr(). The three cases are needed
// because the default would return the null hint of play, pause and stop.
const char *accessibleNameOf(B b)
{
    switch (b) {
    case B::Play: return QT_TRANSLATE_NOOP("ButtonPanel", "Play");
    case B::Pause: return QT_TRANSLATE_NOOP("ButtonPanel", "Pause");
    case B::Stop: return QT_TRANSLATE_NOOP("ButtonPanel", "Stop");
    default: return buttonInfo[static_cast<int>(b)].hint;
    }
}

/// Where buttons overlap, a pressed look lies above every lit one and a lit one above
/// every resting one; within a look the buttons keep the skin's order (later above).
constexpr B normalOrder[] = {B::PlusOne, B::PlusFive, B::Stop, B::OpenMP3, B::Pause, B::Play,
                             B::MinusOne, B::MinusFive, B::Minimize, B::Exit, B::SetTime, B::Help};
constexpr B hoverOrder[] = {B::OpenMP3, B::Stop, B::Pause, B::Minimize, B::Exit, B::Play,
                            B::PlusFive, B::PlusOne, B::MinusFive, B::MinusOne, B::SetTime, B::Help};
// Open and pause share the area from x 85 to 88 and y 130 to 148: pause comes later in the two
// orders above and covers open there, but when both are pressed open comes later and covers pause.
constexpr B activeOrder[] = {B::Minimize, B::Exit, B::Pause, B::Stop, B::OpenMP3, B::Play,
                             B::PlusFive, B::PlusOne, B::MinusFive, B::MinusOne, B::Help, B::SetTime};

// Gives the place in the order, 0 being the lowest: OpenMP3 gets 3 at rest, 0 when lit and 4 when
// pressed. The parameter is a reference to an array of exactly buttonCount entries, so an order
// with a button too few or too many does not compile.
int rankIn(const B (&order)[core::HoverState::buttonCount], B b)
{
    return int(std::find(std::begin(order), std::end(order), b) - std::begin(order));
}

} // namespace

ButtonPanel::ButtonPanel(core::HoverState::Latches latches, QWidget *window)
    : QObject(window)
    , m_hover(std::move(latches), [this](B b, Look look, bool visible) {
        // m_buttons holds null pointers until the constructor's body fills it, so the HoverState
        // must not report a look before that.
        m_buttons[static_cast<int>(b)]->setLookShown(
            look == Look::Hover ? PictureButton::Look::Hover : PictureButton::Look::Active, visible);
    })
{
    setObjectName(QStringLiteral("buttonPanel"));
    // Children stack in creation order: the skin's order is the resting one.
    for (B b : normalOrder) {
        const ButtonInfo &info = buttonInfo[static_cast<int>(b)];
        auto *button = new PictureButton(QLatin1StringView(info.name) + u"Button", window);
        button->setGeometry(info.bounds);
        const auto path = [&info](const char *look) -> QString {
            return u"main/" + QLatin1StringView(info.skinName) + u'_' + QLatin1StringView(look) + u".gif";
        };
        // The resting picture is fetched now, the other two are handed over as functions. Each
        // keeps its own copy of its path, such as main/plus5_hover.gif, because the local helper
        // is gone at the end of the loop turn.
        button->setPictures(skin::picture(path("normal")),
                            [path = path("hover")] { return skin::picture(path); },
                            [path = path("active")] { return skin::picture(path); });
        button->setStackRanks(rankIn(normalOrder, b), rankIn(hoverOrder, b), rankIn(activeOrder, b));
        button->setAccessibleName(tr(accessibleNameOf(b)));
        if (info.hint)
            button->setHint(tr(info.hint), skinHintDuration);
        m_buttons[static_cast<int>(b)] = button;
    }

    // Connected in a second pass, when every entry of m_buttons is set, because restack() hands on
    // the whole array.
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        const auto b = static_cast<B>(i);
        PictureButton *button = m_buttons[i];
        if (b == B::OpenMP3)
            connect(button, &PictureButton::restingLookMoved, this, [this] { m_hover.openMoved(); });
        else
            connect(button, &PictureButton::restingLookMoved, this, [this, b] { m_hover.normalMoved(b); });
        connect(button, &PictureButton::litLookPressed, this, [this, b] { m_hover.hoverPressed(b); });
        connect(button, &PictureButton::clicked, this, [this, b] { Q_EMIT commandRequested(b); });
        connect(button, &PictureButton::topLookChanged, this, &ButtonPanel::restack);
    }
}

void ButtonPanel::setLamp(Button button, bool lit)
{
    m_hover.setVisible(button, Look::Active, lit);
}

void ButtonPanel::setSoundLamp(AlarmSound::Lamp lamp, bool lit)
{
    // Mapped by name because the two enumerations differ in order: pause is 1 among the lamps but
    // 6 among the buttons, where stop comes before it.
    switch (lamp) {
    case AlarmSound::Lamp::Play: setLamp(B::Play, lit); break;
    case AlarmSound::Lamp::Pause: setLamp(B::Pause, lit); break;
    case AlarmSound::Lamp::Stop: setLamp(B::Stop, lit); break;
    case AlarmSound::Lamp::Open:
        setLamp(B::OpenMP3, lit);
        // Lit before the dialog takes over the event loop.
        if (lit)
            m_buttons[static_cast<int>(B::OpenMP3)]->repaint();
        break;
    }
}

void ButtonPanel::putOut(Button button)
{
    m_hover.setVisible(button, Look::Active, false);
    m_hover.setVisible(button, Look::Hover, false);
}

void ButtonPanel::restack()
{
    // A control named through keepBelow() takes effect here, at the next change of a top look.
    stackPictureButtons({m_buttons.begin(), m_buttons.end()}, m_above);
}
