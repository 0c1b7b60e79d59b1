/*
 * Keeps a flag for each button's Hover and Active picture and turns pointer events into changes of
 * these flags. Every change goes through setVisible, which filters out repeats before it calls the
 * handler. A button's tag marks that its hover has been handled, and m_hoverActive that a reset is
 * due; reset clears both.
 */
#include "hoverstate.h"

#include <utility>

namespace core {

using B = HoverState::Button;
using L = HoverState::Look;

HoverState::HoverState(Latches latches, ChangeHandler onChange)
    : m_latches(std::move(latches))
    , m_onChange(std::move(onChange))
{
}

void HoverState::setVisible(Button button, Look look, bool visible)
{
    bool &slot = look == L::Hover ? m_hover[index(button)] : m_active[index(button)];
    if (slot == visible)
        return;
    // Stored before the callback, so a handler that asks isVisible already gets the new state.
    slot = visible;
    if (m_onChange)
        m_onChange(button, look, visible);
}

bool HoverState::isVisible(Button button, Look look) const
{
    return look == L::Hover ? m_hover[index(button)] : m_active[index(button)];
}

void HoverState::normalMoved(Button button)
{
    // Further moves over the same button stop here; otherwise each would reset and light it again.
    if (m_tag[index(button)])
        return;
    // Must come before the two assignments below, since reset clears the flag and the tags.
    if (m_hoverActive)
        reset();
    m_hoverActive = true;
    m_tag[index(button)] = true;
    setVisible(button, L::Hover, true);
}

void HoverState::openMoved()
{
    setVisible(B::OpenMP3, L::Hover, true);
    for (B neighbour : {B::Pause, B::Stop, B::Play, B::SetTime})
        setVisible(neighbour, L::Hover, false);
}

void HoverState::hoverPressed(Button button)
{
    setVisible(button, L::Active, true);
}

void HoverState::backgroundMoved()
{
    if (m_hoverActive)
        reset();
}

void HoverState::reset()
{
    for (B b : {B::Minimize, B::Exit, B::Pause, B::Stop, B::Play, B::OpenMP3, B::MinusOne,
                B::MinusFive, B::PlusOne, B::PlusFive, B::SetTime, B::Help}) {
        setVisible(b, L::Hover, false);
        m_tag[index(b)] = false;
    }
    setVisible(B::Minimize, L::Active, false);
    setVisible(B::Exit, L::Active, false);
    // A lamp stays only if its latch is set and returns true; without a latch it goes out like the
    // others.
    if (!(m_latches.playerPaused && m_latches.playerPaused()))
        setVisible(B::Pause, L::Active, false);
    setVisible(B::Stop, L::Active, false);
    if (!(m_latches.playerPlaying && m_latches.playerPlaying()))
        setVisible(B::Play, L::Active, false);
    for (B b : {B::OpenMP3, B::MinusOne, B::MinusFive, B::PlusOne, B::PlusFive, B::Help})
        setVisible(b, L::Active, false);
    if (!(m_latches.timeSelectionActive && m_latches.timeSelectionActive()))
        setVisible(B::SetTime, L::Active, false);
    m_hoverActive = false;
}

} // namespace core
