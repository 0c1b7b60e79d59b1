// One picture button on its own: the topmost shown look decides what the pointer does,
// and overlapping buttons restack as their looks change.
#include "picturebutton.h"

#include <QSignalSpy>
#include <QTest>

using Look = PictureButton::Look;

class TestPictureButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topLookTakesThePointer();
    void shownLooksRestackOverlappingButtons();
};

void TestPictureButton::topLookTakesThePointer()
{
    QWidget window;
    PictureButton button(QStringLiteral("button"), &window);
    button.setGeometry(0, 0, 20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy moved(&button, &PictureButton::restingLookMoved);
    QSignalSpy pressed(&button, &PictureButton::litLookPressed);
    QSignalSpy clicked(&button, &PictureButton::clicked);
    QSignalSpy changed(&button, &PictureButton::topLookChanged);

    QTest::mouseMove(&button, QPoint(5, 5));
    QCOMPARE(moved.count(), 1);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 0); // a press on the resting look
    QCOMPARE(clicked.count(), 1);

    button.setLookShown(Look::Hover, true);
    QCOMPARE(button.topLook(), Look::Hover);
    QTest::mouseMove(&button, QPoint(6, 6));
    QCOMPARE(moved.count(), 1);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(clicked.count(), 2);

    // The pressed look covers the lit one: no look under it changes what shows.
    button.setLookShown(Look::Active, true);
    button.setLookShown(Look::Hover, false);
    QCOMPARE(button.topLook(), Look::Active);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(clicked.count(), 3);
    QCOMPARE(changed.count(), 2); // to Hover, to Active; not for the covered Hover
}

void TestPictureButton::shownLooksRestackOverlappingButtons()
{
    QWidget window;
    PictureButton first(QStringLiteral("first"), &window);
    PictureButton second(QStringLiteral("second"), &window);
    QWidget above(&window);
    // Resting, the second lies above the first; lit, the first lies above the second.
    first.setStackRanks(0, 1, 0);
    second.setStackRanks(1, 0, 1);
    first.setGeometry(0, 0, 20, 20);
    second.setGeometry(10, 10, 20, 20);
    above.setGeometry(40, 40, 5, 5);
    const QList<PictureButton *> buttons{&first, &second};
    for (PictureButton *b : buttons)
        connect(b, &PictureButton::topLookChanged, &window, [&] { stackPictureButtons(buttons, &above); });
    const QPoint overlap(15, 15);

    QCOMPARE(window.childAt(overlap), &second);
    first.setLookShown(Look::Hover, true);
    QCOMPARE(window.childAt(overlap), &first);
    second.setLookShown(Look::Hover, true);
    QCOMPARE(window.childAt(overlap), &first);
    second.setLookShown(Look::Active, true);
    QCOMPARE(window.childAt(overlap), &second);
    // Every button stays below the controls created after them.
    QCOMPARE(window.children().indexOf(&above), window.children().size() - 1);
}

QTEST_MAIN(TestPictureButton)
#include "tst_picturebutton.moc"
