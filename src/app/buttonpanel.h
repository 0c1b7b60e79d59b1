#pragma once

#include "alarmsound.h"
#include "hoverstate.h"

#include <QObject>

#include <array>

class PictureButton;
class QWidget;

/// The twelve picture buttons of the skin: it places them on the window, decides their
/// looks through a HoverState, keeps overlapping ones stacked by what they show, and asks
/// for each button's command through commandRequested(). The buttons are the window's own
/// children, so they stack, draw and read to a screen reader as its other controls do.
class ButtonPanel : public QObject
{
    Q_OBJECT
public:
    using Button = core::HoverState::Button;

    /// `latches` tell a reset which lamps still apply.
    ButtonPanel(core::HoverState::Latches latches, QWidget *window);

    /// Every control created after the buttons stays above them; `lowest` is the first.
    void keepBelow(QWidget *lowest) { m_above = lowest; }

    [[nodiscard]] const core::HoverState &hoverState() const { return m_hover; }

public Q_SLOTS:
    void setLamp(Button button, bool lit);
    void setSoundLamp(AlarmSound::Lamp lamp, bool lit);
    /// Puts out a button's lit and pressed looks; it lights again once the pointer has
    /// been over the background.
    void putOut(Button button);
    /// The pointer moved over the window's background.
    void backgroundMoved() { m_hover.backgroundMoved(); }
    /// Puts every button back to rest, keeping the lamps that still apply.
    void resetLooks() { m_hover.reset(); }

Q_SIGNALS:
    /// A button was clicked, or pressed by a screen reader.
    void commandRequested(Button button);

private:
    void restack();

    std::array<PictureButton *, core::HoverState::buttonCount> m_buttons{};
    core::HoverState m_hover;
    QWidget *m_above = nullptr;
};
