#pragma once

#include <array>
#include <functional>

namespace core {

/// The looks of the twelve picture buttons. Each button is three pictures stacked at one
/// place: Normal (always shown), Hover (lit while the pointer is over it) and Active
/// (pressed; for play, pause and target time also a lamp that outlasts a reset).
///
/// This class only decides which pictures show; it knows nothing of widgets. Every
/// change of a Hover or Active picture is reported through the change callback, once,
/// and only when the visibility really changes.
class HoverState
{
public:
    enum class Button {
        MinusOne, MinusFive, PlusOne, PlusFive, Play, Stop, Pause, OpenMP3, Minimize, Exit,
        SetTime, Help
    };
    enum class Look { Hover, Active };
    static constexpr int buttonCount = 12;

    /// What a reset needs to know about the rest of the program.
    struct Latches
    {
        std::function<bool()> playerPaused;
        std::function<bool()> playerPlaying;
        std::function<bool()> timeSelectionActive;
    };
    using ChangeHandler = std::function<void(Button, Look, bool visible)>;

    explicit HoverState(Latches latches = {}, ChangeHandler onChange = {});

    /// The pointer moved over a button's Normal picture (not the open button's).
    void normalMoved(Button button);
    /// The pointer moved over the open button's Normal picture: light it and put out its
    /// neighbours, without touching tags or the pending reset.
    void openMoved();
    /// A mouse button went down on a lit Hover picture.
    void hoverPressed(Button button);
    /// The pointer moved over the background (or the blink overlay).
    void backgroundMoved();
    /// Puts every button back to rest, keeping the lamps that still apply.
    void reset();

    void setVisible(Button button, Look look, bool visible);
    [[nodiscard]] bool isVisible(Button button, Look look) const;
    [[nodiscard]] bool tag(Button button) const { return m_tag[index(button)]; }
    [[nodiscard]] bool hoverActive() const { return m_hoverActive; }

private:
    static constexpr int index(Button b) { return static_cast<int>(b); }

    Latches m_latches;
    ChangeHandler m_onChange;
    std::array<bool, buttonCount> m_hover{};
    std::array<bool, buttonCount> m_active{};
    std::array<bool, buttonCount> m_tag{};
    bool m_hoverActive = false;
};

} // namespace core
