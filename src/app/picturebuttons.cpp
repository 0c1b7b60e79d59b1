// The picture buttons: lit under the pointer, pressed on a button down, put back to rest
// as the pointer moves on; play, pause and target time keep their lamps while they apply.
#include "mainwindow.h"
#include "picturewidget.h"
#include "skinedit.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using Button = TFormBriskoTimer::Button;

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

constexpr int hintDuration = 25000;

} // namespace

void TFormBriskoTimer::connectPictureButtons()
{
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        const auto b = static_cast<Button>(i);
        const PictureButton &pb = m_buttons[i];
        if (b == Button::OpenMP3)
            connect(pb.normal, &PictureWidget::mouseMoved, this, [this] { m_hover.openMoved(); });
        else
            connect(pb.normal, &PictureWidget::mouseMoved, this, [this, b] { normalMouseMove(b); });
        connect(pb.hover, &PictureWidget::mousePressed, this, [this, b] { m_hover.hoverPressed(b); });
        for (PictureWidget *w : {pb.normal, pb.hover, pb.active}) {
            connect(w, &PictureWidget::clicked, this, [this, b] { runButtonCommand(b); });
            w->setAccessibleName(QLatin1StringView(accessibleNameOf(b)));
        }
        if (const char *hint = hintOf(b)) {
            pb.hover->setToolTip(QLatin1StringView(hint));
            pb.hover->setToolTipDuration(hintDuration);
        }
    }
    edtTimeMinutes->setToolTipDuration(hintDuration);
    edtTimeSeconds->setToolTipDuration(hintDuration);

    for (PictureWidget *background : {imgForm, imgBackgroundBlink}) {
        connect(background, &PictureWidget::mouseMoved, this,
                [this, background](QPoint pos, Qt::MouseButtons buttons) {
                    m_drag.follow(background, pos, buttons);
                    imgFormMouseMove();
                });
        connect(background, &PictureWidget::mousePressed, this,
                [this, background](Qt::MouseButton, Qt::MouseButtons buttons, QPoint pos) {
                    FormMouseDown(buttons, background, pos);
                });
    }

    connect(edtTimeMinutes, &SkinEdit::entered, this, &TFormBriskoTimer::edtTimeMinutesEnter);
    connect(edtTimeMinutes, &SkinEdit::left, this, &TFormBriskoTimer::edtTimeMinutesExit);
    connect(edtTimeMinutes, &SkinEdit::clicked, this, &TFormBriskoTimer::edtTimeMinutesClick);
    connect(edtTimeSeconds, &SkinEdit::entered, this, &TFormBriskoTimer::edtTimeSecondsEnter);
    connect(edtTimeSeconds, &SkinEdit::left, this, &TFormBriskoTimer::edtTimeSecondsExit);
    connect(edtTimeSeconds, &SkinEdit::clicked, this, &TFormBriskoTimer::edtTimeSecondsClick);
    connect(edtTimeColon, &SkinEdit::clicked, this, &TFormBriskoTimer::cbtSelectTimeclick);
    connect(edtFirstTextLine, &SkinEdit::clicked, this, &TFormBriskoTimer::moveFocusToSink);
    connect(edtSecondTextLine, &SkinEdit::clicked, this, &TFormBriskoTimer::btnOpenMP3NormalClick);
    connect(cbtTerminVerschieben, &QPushButton::clicked, this, &TFormBriskoTimer::cbtSelectTimeclick);
    connect(cbtTimeSelectionOkay, &QPushButton::clicked, this, &TFormBriskoTimer::cbtTimeSelectionOkayClick);

    // Every control that can hold the focus shows its keys to the window first.
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtTimeMinutes, edtTimeSeconds, edtTimeColon, edtFirstTextLine, edtSecondTextLine,
             edtHinweiseLabel, cmbEndTimeComboBox, cbtTimeSelectionOkay, cbtTerminVerschieben,
             mplMediaPlayer})
        w->installEventFilter(this);
}

void TFormBriskoTimer::applyLook(Button button, Look look, bool visible)
{
    const PictureButton &pb = m_buttons[static_cast<int>(button)];
    (look == Look::Hover ? pb.hover : pb.active)->setVisible(visible);
}

void TFormBriskoTimer::normalMouseMove(Button button)
{
    m_hover.normalMoved(button);
}

void TFormBriskoTimer::setLamp(Button button, bool visible)
{
    m_hover.setVisible(button, Look::Active, visible);
}

void TFormBriskoTimer::examineVisibleObjects()
{
    m_hover.reset();
}

void TFormBriskoTimer::imgFormMouseMove()
{
    m_hover.backgroundMoved();
}

void TFormBriskoTimer::runButtonCommand(Button button)
{
    switch (button) {
    case Button::MinusOne: btnMinusOneNormalClick(); break;
    case Button::MinusFive: btnMinusFiveNormalClick(); break;
    case Button::PlusOne: btnPlusOneNormalClick(); break;
    case Button::PlusFive: btnPlusFiveNormalClick(); break;
    case Button::Play: btnPlayNormalClick(); break;
    case Button::Pause: btnPauseNormalClick(); break;
    case Button::Stop: btnStopNormalClick(); break;
    case Button::OpenMP3: btnOpenMP3NormalClick(); break;
    case Button::Minimize: mnuMinimizeClick(); break;
    case Button::Exit: mnuExitClick(); break;
    case Button::SetTime: btnSetTimeClick(); break;
    case Button::Help: mnuInfoClick(); break;
    }
}
