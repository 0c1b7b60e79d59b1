// The picture buttons' three looks, driven by real pointer moves and presses on the
// window: the topmost visible picture under the pointer gets them.
#include "windowinput.h"

#include <QAccessible>

using namespace input;

namespace {

// Asks about the Hover look alone. Whether the Active look shows is a separate question, so a
// button can be unlit and still pressed, as the pause and target time lamps are.
bool lit(const TimerWindow &w, Button b)
{
    return ui::pictureButton(w, b)->isLookShown(PictureButton::Look::Hover);
}

bool pressed(const TimerWindow &w, Button b)
{
    return ui::pictureButton(w, b)->isLookShown(PictureButton::Look::Active);
}

/// The buttons whose Hover picture shows.
QList<Button> litButtons(const TimerWindow &w)
{
    // Filled by rising button index, not in the order the buttons lit, so a test that expects two
    // lit buttons has to list them in the order of the enum.
    QList<Button> result;
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        if (lit(w, static_cast<Button>(i)))
            result.append(static_cast<Button>(i));
    }
    return result;
}

// Points that only one Normal picture covers.
const QPoint onMinusOne{47, 210};
const QPoint onMinusFive{30, 165};
const QPoint onPlusFive{160, 165};
// Also used shifted by (2, 2), so (72, 162) has to stay on the Pause picture too if this point is
// changed.
const QPoint onPause{70, 160};
const QPoint onOpen{95, 135};

} // namespace

// Every test, and every data row, builds its own WindowFixture, so no lit look, tag or count
// carries over from one to the next.
class TestPictureButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pointerReachesTheTopmostPicture_data();
    void pointerReachesTheTopmostPicture();
    void litHoverPictureCoversTheButtonsBelow();
    void movingAcrossButtonsLightsOneAtATime();
    void everyLookOfAButtonRunsItsCommand();
    void pressAndReleaseOutsideRunsNoCommand();
    void rightPressShowsThePressedLookOnly();
    void pauseLampSurvivesAReset();
    void targetTimeLampStaysWhileSelecting();
    void pauseThenOpenThenPauseLightsNothingUntilTheBackground();
    void openButtonLightsAlongsideAnother();
    void minimiseThenRestore();
    void screenReadersSeeOnePushButtonPerButton();
    void pressActionRunsTheCommand_data();
    void pressActionRunsTheCommand();
};

void TestPictureButtons::pointerReachesTheTopmostPicture_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Button>("button");

    // Each point lies where two Normal pictures overlap, and the button expected to light is the
    // one on top. The Stop point comes back in litHoverPictureCoversTheButtonsBelow, where +5 gets
    // it instead.
    QTest::newRow("stop over +5") << QPoint(124, 150) << Button::Stop;
    QTest::newRow("pause over open") << QPoint(87, 140) << Button::Pause;
    QTest::newRow("target time over -5") << QPoint(50, 140) << Button::SetTime;
}

void TestPictureButtons::pointerReachesTheTopmostPicture()
{
    QFETCH(QPoint, point);
    QFETCH(Button, button);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, point);
    QCOMPARE(litButtons(w), QList<Button>{button});
    QVERIFY(ui::buttonPanel(w)->hoverState().hoverActive());
}

void TestPictureButtons::litHoverPictureCoversTheButtonsBelow()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, onPlusFive);
    QCOMPARE(litButtons(w), QList<Button>{Button::PlusFive});
    // The +5 Hover picture lies above every Normal one and ignores moves.
    moveTo(w, QPoint(124, 150));
    // The same point (124, 150) lights Stop when nothing is lit yet. Here the restacked +5 picture
    // takes the move.
    QCOMPARE(litButtons(w), QList<Button>{Button::PlusFive});
    // A tag can be set on a button that is not lit, so this checks more than the line above: Stop
    // did not register the pointer at all.
    QVERIFY(!ui::buttonPanel(w)->hoverState().tag(Button::Stop));
}

void TestPictureButtons::movingAcrossButtonsLightsOneAtATime()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, onMinusOne);
    QCOMPARE(litButtons(w), QList<Button>{Button::MinusOne});
    moveTo(w, onMinusFive);
    QCOMPARE(litButtons(w), QList<Button>{Button::MinusFive});
    // Going straight from one button to the next, without crossing the background, must also clear
    // the old tag. With the tag left set, the return to -1 below would light nothing.
    QVERIFY(!ui::buttonPanel(w)->hoverState().tag(Button::MinusOne));
    moveTo(w, onMinusOne + QPoint(3, 3));
    QCOMPARE(litButtons(w), QList<Button>{Button::MinusOne});
    moveTo(w, background);
    QVERIFY(litButtons(w).isEmpty());
    QVERIFY(!ui::buttonPanel(w)->hoverState().hoverActive());
}

// Starting from 720 seconds, three clicks on +1 give 780, 840 and 900, so each click counts once
// whichever look receives it.
void TestPictureButtons::everyLookOfAButtonRunsItsCommand()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    const QPoint at = pointOn(w, Button::PlusOne);

    // Pointer over the button: the press lands on the Hover picture.
    clickButton(w, Button::PlusOne);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 780);
    QVERIFY(pressed(w, Button::PlusOne));
    // The pressed look stays up until a reset, so the next click lands on it.
    click(w, at);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 840);
    // Sent to the widget itself, so this click does not depend on which picture the window finds
    // under a point.
    QTest::mouseClick(ui::pictureButton(w, Button::PlusOne), Qt::LeftButton);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 900);
}

void TestPictureButtons::pressAndReleaseOutsideRunsNoCommand()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, onPlusFive);
    press(w, onPlusFive);
    QVERIFY(pressed(w, Button::PlusFive));
    // The button is still held here, so this is a drag off the picture. The release then happens
    // outside and must not count as a click: the count stays at 720.
    QTest::mouseMove(w.windowHandle(), background);
    release(w, background);
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
    QVERIFY(pressed(w, Button::PlusFive));
    // A drag that starts on a button must not move the window either.
    QCOMPARE(w.pos(), QPoint(300, 200));

    // Shifted by (2, 2) from the release point so that the pointer really changes position. This
    // move, with no button held, is what takes both looks off.
    moveTo(w, background + QPoint(2, 2));
    QVERIFY(!pressed(w, Button::PlusFive));
    QVERIFY(!lit(w, Button::PlusFive));
}

void TestPictureButtons::rightPressShowsThePressedLookOnly()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    const QPoint at = pointOn(w, Button::PlusOne);
    moveTo(w, at);
    // withPopup hands back the menu that the click opened, and null here means that none did.
    const QMenu *menu = withPopup(&w, [&] { click(w, at, Qt::RightButton); });
    QVERIFY(!menu);
    QVERIFY(pressed(w, Button::PlusOne));
    QCOMPARE(ui::countdown(w)->remainingSeconds(), 720);
}

void TestPictureButtons::pauseLampSurvivesAReset()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // Pause needs a playing sound; the paused mode checked below is what keeps its lamp on.
    playSound(w);
    clickButton(w, Button::Pause);
    QCOMPARE(f.player.mode(), platform::MediaPlayer::Mode::Paused);
    QVERIFY(pressed(w, Button::Pause));

    moveTo(w, background);
    QVERIFY(litButtons(w).isEmpty());
    // The background takes off the pressed look of +5 in pressAndReleaseOutsideRunsNoCommand, but
    // Pause keeps its own while the sound is paused.
    QVERIFY(pressed(w, Button::Pause));
    QVERIFY(!pressed(w, Button::Play));
    QVERIFY(!pressed(w, Button::Stop));
}

void TestPictureButtons::targetTimeLampStaysWhileSelecting()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    clickButton(w, Button::SetTime);
    QVERIFY(ui::targetTimePicker(w)->isActive());
    moveTo(w, background);
    QVERIFY(!lit(w, Button::SetTime));
    QVERIFY(pressed(w, Button::SetTime));

    // Return ends the selection, and the lamp goes out with it although the pointer has not moved
    // since the background.
    QTest::keyClick(ui::targetTimeBox(w), Qt::Key_Return);
    QVERIFY(!pressed(w, Button::SetTime));
}

void TestPictureButtons::pauseThenOpenThenPauseLightsNothingUntilTheBackground()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, onPause);
    QCOMPARE(litButtons(w), QList<Button>{Button::Pause});
    moveTo(w, onOpen);
    QCOMPARE(litButtons(w), QList<Button>{Button::OpenMP3});
    // Unlike the step from -1 to -5, moving on to the open button puts out Pause's light but
    // leaves its tag set.
    QVERIFY(ui::buttonPanel(w)->hoverState().tag(Button::Pause));
    QVERIFY(ui::buttonPanel(w)->hoverState().hoverActive());

    // Pause is still tagged, so the move back to it changes nothing and the open button stays lit.
    // Only after the background has cleared the tag can Pause light again.
    moveTo(w, onPause + QPoint(2, 2));
    QCOMPARE(litButtons(w), QList<Button>{Button::OpenMP3});
    moveTo(w, background);
    QVERIFY(litButtons(w).isEmpty());
    moveTo(w, onPause);
    QCOMPARE(litButtons(w), QList<Button>{Button::Pause});
}

void TestPictureButtons::openButtonLightsAlongsideAnother()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    moveTo(w, onOpen);
    moveTo(w, background);
    // Lit on its own, the open button survives the background. Once +5 has lit beside it, the next
    // crossing puts out both.
    QCOMPARE(litButtons(w), QList<Button>{Button::OpenMP3});
    moveTo(w, onPlusFive);
    QCOMPARE(litButtons(w), (QList<Button>{Button::PlusFive, Button::OpenMP3}));
    moveTo(w, background);
    QVERIFY(litButtons(w).isEmpty());
}

void TestPictureButtons::minimiseThenRestore()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    clickButton(w, Button::Minimize);
    QVERIFY(w.isHidden());
    QVERIFY(ui::buttonPanel(w)->hoverState().tag(Button::Minimize));
    QVERIFY(ui::buttonPanel(w)->hoverState().hoverActive());

    // Restoring finds both looks off, although the pointer has not crossed the background and the
    // tag was still set while the window was hidden.
    f.tray.clickLeft();
    QVERIFY(w.isVisible());
    QVERIFY(!lit(w, Button::Minimize));
    QVERIFY(!pressed(w, Button::Minimize));
    // The button keeps its tag until the pointer crosses the background.
    moveTo(w, pointOn(w, Button::Minimize));
    QVERIFY(!lit(w, Button::Minimize));
    moveTo(w, background);
    moveTo(w, pointOn(w, Button::Minimize));
    QVERIFY(lit(w, Button::Minimize));
}

void TestPictureButtons::screenReadersSeeOnePushButtonPerButton()
{
    WindowFixture f;
    TimerWindow &w = startReturning(f);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w);
    QVERIFY(window);

    QStringList buttons;
    for (int i = 0; i < window->childCount(); ++i) {
        const QAccessibleInterface *child = window->child(i);
        QVERIFY(child);
        // No backdrop and no second look of a button stands in the way.
        if (!qobject_cast<PictureWidget *>(child->object()) && !qobject_cast<PictureButton *>(child->object()))
            continue;
        // The filter lets PictureWidget through on purpose: such a child would have to be a push
        // button with an expected name, or the test fails.
        QCOMPARE(child->role(), QAccessible::Button);
        buttons.append(child->text(QAccessible::Name));
    }
    QStringList expected;
    for (const char *name : {"Add one minute to countdown time", "Add five minutes to countdown time",
                             "Stop", "Choose a MP3 track", "Pause", "Play",
                             "Reduce countdown time one minute", "Reduce countdown time five minutes",
                             "Minimize", "Exit", "Select Target Time", "Info"})
        expected.append(QLatin1StringView(name));
    // Child order follows the stacking, which changes as looks change, so both lists are sorted. A
    // name that occurs twice still makes them differ.
    buttons.sort();
    expected.sort();
    QCOMPARE(buttons, expected);

    // Lit and pressed, a button is still the one push button.
    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        PictureButton *b = ui::pictureButton(w, static_cast<Button>(i));
        b->setLookShown(PictureButton::Look::Hover, true);
        b->setLookShown(PictureButton::Look::Active, true);
        // indexOfChild gives -1 for an interface that is not a child of the window.
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(b)) >= 0, true);
    }
    // Counts the widgets as well, so a separate PictureButton for each look would show up here.
    QCOMPARE(w.findChildren<PictureButton *>().size(), core::HoverState::buttonCount);
}

void TestPictureButtons::pressActionRunsTheCommand_data()
{
    // "count" is the remaining seconds expected after the press, from a start of 720: 1020 for +5
    // and 660 for -1. Target time leaves the count alone and opens the selection instead.
    QTest::addColumn<Button>("button");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("selecting");

    QTest::newRow("+5") << Button::PlusFive << 720 + 300 << false;
    QTest::newRow("-1") << Button::MinusOne << 720 - 60 << false;
    QTest::newRow("target time") << Button::SetTime << 720 << true;
}

void TestPictureButtons::pressActionRunsTheCommand()
{
    QFETCH(Button, button);
    QFETCH(int, count);
    QFETCH(bool, selecting);

    WindowFixture f;
    TimerWindow &w = startReturning(f);
    // The press comes through the accessibility interface with no pointer involved, so the command
    // must not depend on the button being lit first.
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(ui::pictureButton(w, button));
    QAccessibleActionInterface *actions = picture->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    actions->doAction(QAccessibleActionInterface::pressAction());

    QCOMPARE(ui::countdown(w)->remainingSeconds(), count);
    QCOMPARE(ui::targetTimePicker(w)->isActive(), selecting);
}

QTEST_MAIN(TestPictureButtons)
#include "tst_picturebuttons.moc"
