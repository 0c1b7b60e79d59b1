// The picture buttons: lit under the pointer, pressed on a button down, put back to rest
// as the pointer moves on; play, pause and target time keep their lamps while they apply.
#include "timerwindow.h"
#include "picturebutton.h"
#include "picturewidget.h"
#include "skinedit.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using Button = TimerWindow::Button;

// Null means the button gets no hint. accessibleNameOf() must then name it itself, as it does for
// Play, Pause and Stop.
const char *hintOf(Button b)
{
    switch (b) {
    case Button::MinusOne: return "Reduce countdown time one minute";
    case Button::MinusFive: return "Reduce countdown time five minutes";
    case Button::PlusOne: return "Add one minute to countdown time";
    case Button::PlusFive: return "Add five minutes to countdown time";
    case Button::OpenMP3: return "Choose a MP3 track";
    case Button::Minimize: return "Minimize";
    case Button::Exit: return "Exit";
    case Button::SetTime: return "Select Target Time";
    case Button::Help: return "Info";
    case Button::Play: case Button::Pause: case Button::Stop: return nullptr;
    }
    // Reached only by a value outside the enumeration. With no default label above, a compiler can
    // warn when a new button lacks its case.
    return nullptr;
}

/// What a screen reader calls the button: its hint, or its command where it has none.
const char *accessibleNameOf(Button b)
{
    switch (b) {
    case Button::Play: return "Play";
    case Button::Pause: return "Pause";
    case Button::Stop: return "Stop";
    default: return hintOf(b);
    }
}

// In milliseconds, so a hint stays for up to 25 seconds.
constexpr int hintDuration = 25000;

} // namespace

// Needs the controls from createControls(), so the constructor calls it afterwards. The loop index
// doubles as the Button value, which is also how m_buttons is filled.
void TimerWindow::connectPictureButtons()
{
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        const auto b = static_cast<Button>(i);
        PictureButton *button = m_buttons[i];
        // The resting OpenMP3 button has its own rule in m_hover, so it skips normalMouseMove(),
        // which serves the others.
        if (b == Button::OpenMP3)
            connect(button, &PictureButton::restingLookMoved, this, [this] { m_hover.openMoved(); });
        else
            connect(button, &PictureButton::restingLookMoved, this, [this, b] { normalMouseMove(b); });
        // The press changes only the look; the command hangs on the separate clicked signal below.
        connect(button, &PictureButton::litLookPressed, this, [this, b] { m_hover.hoverPressed(b); });
        connect(button, &PictureButton::clicked, this, [this, b] { runButtonCommand(b); });
        connect(button, &PictureButton::topLookChanged, this, &TimerWindow::restackButtons);
        button->setAccessibleName(QLatin1StringView(accessibleNameOf(b)));
        if (const char *hint = hintOf(b))
            button->setHint(QLatin1StringView(hint), hintDuration);
    }
    m_minutesField->setToolTipDuration(hintDuration);
    m_secondsField->setToolTipDuration(hintDuration);

    // While it shows, the blink picture covers the middle of the background, so both get the same
    // handlers. The lambdas capture the pointer by value because they run long after the loop
    // variable is gone.
    for (PictureWidget *background : {m_backgroundPicture, m_blinkPicture}) {
        connect(background, &PictureWidget::mouseMoved, this,
                [this, background](QPoint pos, Qt::MouseButtons buttons) {
                    m_drag.follow(*m_services.windows, background, pos, buttons);
                    backgroundMoved();
                });
        connect(background, &PictureWidget::mousePressed, this,
                [this, background](Qt::MouseButton, Qt::MouseButtons buttons, QPoint pos) {
                    backgroundPressed(buttons, background, pos);
                });
    }

    // Enter and leave work as a pair: entering stops the countdown and notes the field's value,
    // leaving applies a changed value and starts the countdown again. With "12" noted, typing 15
    // while the seconds show 30 sets 15 * 60 + 30 = 930 seconds. Without the leave connection the
    // countdown would stay stopped.
    connect(m_minutesField, &SkinEdit::entered, this, &TimerWindow::enterMinutes);
    connect(m_minutesField, &SkinEdit::left, this, &TimerWindow::leaveMinutes);
    connect(m_minutesField, &SkinEdit::clicked, this, &TimerWindow::selectMinutesText);
    connect(m_secondsField, &SkinEdit::entered, this, &TimerWindow::enterSeconds);
    connect(m_secondsField, &SkinEdit::left, this, &TimerWindow::leaveSeconds);
    connect(m_secondsField, &SkinEdit::clicked, this, &TimerWindow::selectSecondsText);
    connect(m_colonField, &SkinEdit::clicked, this, &TimerWindow::startTargetSelection);
    // Clicking the read-only reminder gives the focus away at once, so no caret stays in it.
    connect(m_reminderLine, &SkinEdit::clicked, this, &TimerWindow::moveFocusToSink);
    connect(m_soundLine, &SkinEdit::clicked, this, &TimerWindow::chooseSoundFile);
    connect(m_remindLaterButton, &QPushButton::clicked, this, &TimerWindow::startTargetSelection);
    connect(m_targetTimeOkButton, &QPushButton::clicked, this, &TimerWindow::confirmTargetTime);

    // Every control that can hold the focus shows its keys to the window first.
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_minutesField, m_secondsField, m_colonField, m_reminderLine, m_soundLine,
             m_hintLine, m_targetTimeBox, m_targetTimeOkButton, m_remindLaterButton,
             m_focusSink})
        w->installEventFilter(this);
}

// The callback m_hover was given in the constructor. It translates between two separate Look
// enumerations, and whatever is not Hover counts as Active.
void TimerWindow::applyLook(Button button, Look look, bool visible)
{
    m_buttons[static_cast<int>(button)]->setLookShown(
        look == Look::Hover ? PictureButton::Look::Hover : PictureButton::Look::Active, visible);
}

// Runs whenever a button reports a new top look, because the stacking ranks differ between the
// resting, lit and pressed looks. m_secondsField marks the upper limit as the first control
// createControls() makes after the buttons.
void TimerWindow::restackButtons()
{
    // The controls created after the buttons stay above them.
    stackPictureButtons({m_buttons.begin(), m_buttons.end()}, m_secondsField);
}

void TimerWindow::normalMouseMove(Button button)
{
    m_hover.normalMoved(button);
}

// A lamp is the button's Active look. It is set through m_hover and not on the PictureButton
// itself, so that the looks have one owner.
void TimerWindow::setLamp(Button button, bool visible)
{
    m_hover.setVisible(button, Look::Active, visible);
}

void TimerWindow::resetButtonLooks()
{
    m_hover.reset();
}

void TimerWindow::backgroundMoved()
{
    m_hover.backgroundMoved();
}

// The plus and minus commands check for themselves whether a target time is being selected and
// then do nothing, so no test is needed here. Taking five minutes from 200 seconds gives 0, not a
// negative count.
void TimerWindow::runButtonCommand(Button button)
{
    switch (button) {
    case Button::MinusOne: takeOneMinute(); break;
    case Button::MinusFive: takeFiveMinutes(); break;
    case Button::PlusOne: addOneMinute(); break;
    case Button::PlusFive: addFiveMinutes(); break;
    case Button::Play: playClicked(); break;
    case Button::Pause: pauseClicked(); break;
    case Button::Stop: stopClicked(); break;
    case Button::OpenMP3: chooseSoundFile(); break;
    case Button::Minimize: minimize(); break;
    // Ends in close(), so the button saves the settings on the same path as any other way of
    // closing the window.
    case Button::Exit: exitProgram(); break;
    case Button::SetTime: targetTimeButtonClicked(); break;
    case Button::Help: showInfo(); break;
    }
}
