// Which looks of the picture buttons show as the pointer moves and presses, and which
// lamps outlast a reset.
#include "hoverstate.h"

#include <QList>
#include <QTest>

using Button = core::HoverState::Button;
using Look = core::HoverState::Look;

Q_DECLARE_METATYPE(Button)

namespace {

struct Change
{
    Button button;
    Look look;
    bool visible;
    friend bool operator==(const Change &, const Change &) = default;
};

constexpr Button allButtons[] = {Button::MinusOne, Button::MinusFive, Button::PlusOne,
                                 Button::PlusFive, Button::Play,      Button::Stop,
                                 Button::Pause,    Button::OpenMP3,   Button::Minimize,
                                 Button::Exit,     Button::SetTime,   Button::Help};

// A hover state wired to switchable latches and a log of every reported change.
struct Fixture
{
    bool paused = false;
    bool playing = false;
    bool selectingTime = false;
    QList<Change> changes;
    core::HoverState state{
        {[this] { return paused; }, [this] { return playing; }, [this] { return selectingTime; }},
        [this](Button b, Look l, bool visible) { changes.append({b, l, visible}); }};

    [[nodiscard]] QList<Button> shown(Look look) const
    {
        QList<Button> result;
        for (Button b : allButtons) {
            if (state.isVisible(b, look))
                result.append(b);
        }
        return result;
    }
    [[nodiscard]] QList<Change> takeChanges() { return std::exchange(changes, {}); }
};

} // namespace

class TestHoverState : public QObject
{
    Q_OBJECT

private slots:
    void shouldLightOneButtonAtATime();
    void shouldShowThePressedLookUntilTheNextReset();
    void shouldKeepLatchedLampsThroughResets_data();
    void shouldKeepLatchedLampsThroughResets();
    void shouldLightTheOpenButtonWithoutTouchingTags();
    void shouldShowTwoHoverImagesAfterTheOpenButton();
    void shouldWaitForTheBackgroundAfterMinimize();
};

void TestHoverState::shouldLightOneButtonAtATime()
{
    Fixture f;
    f.state.backgroundMoved(); // nothing lit, nothing due
    QVERIFY(f.takeChanges().isEmpty());

    f.state.normalMoved(Button::MinusOne);
    QCOMPARE(f.takeChanges(), (QList<Change>{{Button::MinusOne, Look::Hover, true}}));
    QVERIFY(f.state.tag(Button::MinusOne));
    QVERIFY(f.state.hoverActive());

    // Further moves over the same button do nothing.
    f.state.normalMoved(Button::MinusOne);
    QVERIFY(f.takeChanges().isEmpty());

    // On to -5: the reset puts out -1, then -5 lights.
    f.state.normalMoved(Button::MinusFive);
    QCOMPARE(f.takeChanges(), (QList<Change>{{Button::MinusOne, Look::Hover, false},
                                             {Button::MinusFive, Look::Hover, true}}));
    QVERIFY(!f.state.tag(Button::MinusOne));

    // And back: -1 lights again because the reset cleared its tag.
    f.state.normalMoved(Button::MinusOne);
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::MinusOne});

    f.state.backgroundMoved();
    QVERIFY(f.shown(Look::Hover).isEmpty());
    QVERIFY(!f.state.hoverActive());
    for (Button b : allButtons)
        QVERIFY(!f.state.tag(b));
}

void TestHoverState::shouldShowThePressedLookUntilTheNextReset()
{
    Fixture f;
    // Pressed (with any mouse button) and released outside: no command, but the look stays.
    f.state.normalMoved(Button::PlusFive);
    f.state.hoverPressed(Button::PlusFive);
    QCOMPARE(f.shown(Look::Active), QList<Button>{Button::PlusFive});
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::PlusFive});

    f.state.backgroundMoved();
    QVERIFY(f.shown(Look::Active).isEmpty());
    QVERIFY(f.shown(Look::Hover).isEmpty());
}

void TestHoverState::shouldKeepLatchedLampsThroughResets_data()
{
    QTest::addColumn<Button>("button");
    QTest::newRow("pause while paused") << Button::Pause;
    QTest::newRow("play while playing") << Button::Play;
    QTest::newRow("target time while selecting") << Button::SetTime;
}

void TestHoverState::shouldKeepLatchedLampsThroughResets()
{
    QFETCH(Button, button);
    Fixture f;
    bool &latch = button == Button::Pause ? f.paused
                  : button == Button::Play ? f.playing
                                            : f.selectingTime;

    // The command lights its lamp and sets the state the lamp stands for.
    f.state.normalMoved(button);
    f.state.hoverPressed(button);
    latch = true;
    // Every other lamp is up as well: only the latched one may survive.
    for (Button b : allButtons)
        f.state.setVisible(b, Look::Active, true);

    f.state.backgroundMoved();
    QVERIFY(f.shown(Look::Hover).isEmpty());
    QCOMPARE(f.shown(Look::Active), QList<Button>{button});

    // Hovering elsewhere resets too, and the lamp still stays.
    f.state.normalMoved(Button::Help);
    f.state.normalMoved(Button::Exit);
    QCOMPARE(f.shown(Look::Active), QList<Button>{button});

    // Once the state is over, the next reset takes the lamp down.
    latch = false;
    f.changes.clear();
    f.state.backgroundMoved();
    QCOMPARE(f.takeChanges(), (QList<Change>{{Button::Exit, Look::Hover, false},
                                             {button, Look::Active, false}}));

    // Without any latches wired in, nothing survives.
    core::HoverState unwired;
    unwired.setVisible(button, Look::Active, true);
    unwired.reset();
    QVERIFY(!unwired.isVisible(button, Look::Active));
}

void TestHoverState::shouldLightTheOpenButtonWithoutTouchingTags()
{
    Fixture f;
    f.state.normalMoved(Button::Pause);
    f.changes.clear();

    // Straight from pause onto open: its neighbours go out, in this order; no reset runs.
    f.state.openMoved();
    QCOMPARE(f.takeChanges(), (QList<Change>{{Button::OpenMP3, Look::Hover, true},
                                             {Button::Pause, Look::Hover, false}}));
    QVERIFY(f.state.tag(Button::Pause));
    QVERIFY(!f.state.tag(Button::OpenMP3));
    QVERIFY(f.state.hoverActive());

    // Back onto pause: its tag is still set, so nothing lights.
    f.state.normalMoved(Button::Pause);
    QVERIFY(f.takeChanges().isEmpty());
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::OpenMP3});

    // Crossing the background resets everything, the open button included.
    f.state.backgroundMoved();
    QVERIFY(f.shown(Look::Hover).isEmpty());
    f.state.normalMoved(Button::Pause);
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::Pause});
}

void TestHoverState::shouldShowTwoHoverImagesAfterTheOpenButton()
{
    Fixture f;
    f.state.openMoved();
    QVERIFY(!f.state.hoverActive());

    // No reset is due, so the background leaves the open button lit...
    f.state.backgroundMoved();
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::OpenMP3});

    // ...and another button lights beside it.
    f.state.normalMoved(Button::Help);
    QCOMPARE(f.shown(Look::Hover), (QList<Button>{Button::OpenMP3, Button::Help}));

    f.state.backgroundMoved();
    QVERIFY(f.shown(Look::Hover).isEmpty());
}

void TestHoverState::shouldWaitForTheBackgroundAfterMinimize()
{
    Fixture f;
    f.state.normalMoved(Button::Minimize);
    f.state.hoverPressed(Button::Minimize);
    // The minimize command puts out its own looks, leaving tag and pending reset alone.
    f.state.setVisible(Button::Minimize, Look::Hover, false);
    f.state.setVisible(Button::Minimize, Look::Active, false);
    QVERIFY(f.state.tag(Button::Minimize));
    QVERIFY(f.state.hoverActive());

    // After restoring, hovering over minimize lights nothing yet.
    f.state.normalMoved(Button::Minimize);
    QVERIFY(f.shown(Look::Hover).isEmpty());

    f.changes.clear();
    f.state.backgroundMoved();
    QVERIFY(f.takeChanges().isEmpty()); // the reset only clears tag and flag
    QVERIFY(!f.state.tag(Button::Minimize));
    QVERIFY(!f.state.hoverActive());

    f.state.normalMoved(Button::Minimize);
    QCOMPARE(f.shown(Look::Hover), QList<Button>{Button::Minimize});
}

QTEST_GUILESS_MAIN(TestHoverState)
#include "tst_hoverstate.moc"
