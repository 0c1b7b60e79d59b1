// The picture buttons as a part of their own, on a bare window.
#include "controls.h"

#include <QSignalSpy>
#include <QTest>

using Button = ButtonPanel::Button;
// Lets the spy's recorded argument be read back as a Button.
Q_DECLARE_METATYPE(ButtonPanel::Button)

class TestButtonPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyButtonAsksForItsOwnCommand();
    void lampRestacksTheButtonsBelowTheLaterControls();
};

void TestButtonPanel::everyButtonAsksForItsOwnCommand()
{
    QWidget window;
    auto *panel = new ButtonPanel({}, &window);
    QSignalSpy requested(panel, &ButtonPanel::commandRequested);

    for (int i = 0; i < core::HoverState::buttonCount; ++i) {
        // The cast needs the button values to run from 0 to buttonCount - 1 without gaps.
        const auto b = static_cast<Button>(i);
        ui::pictureButton(window, b)->press();
        QCOMPARE(requested.count(), 1);
        // takeFirst() also empties the spy, so the count of 1 holds afresh for the next button.
        QCOMPARE(requested.takeFirst().at(0).value<Button>(), b);
    }
}

void TestButtonPanel::lampRestacksTheButtonsBelowTheLaterControls()
{
    QWidget window;
    auto *panel = new ButtonPanel({}, &window);
    auto *later = new QWidget(&window);
    later->setGeometry(0, 0, 5, 5);
    panel->keepBelow(later);
    // A point where the two pictures overlap, so childAt() tells which is on top.
    const QPoint pauseOverOpen(87, 140);
    QCOMPARE(window.childAt(pauseOverOpen), ui::pictureButton(window, Button::Pause));

    panel->setLamp(Button::OpenMP3, true);
    QCOMPARE(window.childAt(pauseOverOpen), ui::pictureButton(window, Button::OpenMP3));
    // Child order is stacking order in Qt, so the last child is the topmost: raising the lit
    // button must not lift it over `later`.
    QCOMPARE(window.children().constLast(), later);

    panel->resetLooks();
    QCOMPARE(window.childAt(pauseOverOpen), ui::pictureButton(window, Button::Pause));
}

QTEST_MAIN(TestButtonPanel)
#include "tst_buttonpanel.moc"
