// The info window on the offscreen platform with fake window system and shell. Mouse
// input goes through the window's QWindow, so it reaches whichever control lies on top.

#include "fakeshell.h"
#include "fakewindowsystem.h"
#include "infocontrols.h"
#include "infodialog.h"
#include "picturewidget.h"
#include "infowindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>

using info::InfoWindow;
using infoui::child;
using Look = PictureButton::Look;
using namespace Qt::StringLiterals;

namespace {

// The four addresses all differ, so the list of opened addresses shows both which control was
// clicked and which language chose its target.
const QUrl productEnglish{QStringLiteral("https://product.test/english")};
const QUrl productGerman{QStringLiteral("https://product.test/deutsch")};
const QUrl siblingEnglish{QStringLiteral("https://sibling.test/english")};
const QUrl siblingGerman{QStringLiteral("https://sibling.test/deutsch")};

// Finds the windows among the application's top-level widgets, since showInfo hands none back
// here. Hidden windows count too, so a window that was closed but not deleted is still in the
// list; open and cleanup both depend on that.
QList<InfoWindow *> infoWindows()
{
    QList<InfoWindow *> found;
    const QList<QWidget *> all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (auto *dialog = qobject_cast<InfoWindow *>(w))
            found.append(dialog);
    }
    return found;
}

QString labelText(InfoWindow *window, const QString &name)
{
    return infoui::label(window, name)->text();
}

/// A point of `w` in its window's coordinates (the middle unless given).
QPoint inWindow(QWidget *w, QPoint local = {})
{
    // A null point stands for "not given", and QPoint(0, 0) is null. The top left corner itself
    // therefore can't be asked for; it would give the middle.
    return w->mapTo(w->window(), local.isNull() ? w->rect().center() : local);
}

/// Moves the pointer with no button held; the platform reports entering and leaving.
void moveTo(InfoWindow *window, QPoint pos)
{
    // setPos takes screen coordinates, hence the mapping. The enter and leave events are only
    // queued by it, so they must be processed before a caller looks at the result.
    QCursor::setPos(window->mapToGlobal(pos));
    QCoreApplication::processEvents();
}

void clickAt(InfoWindow *window, QPoint pos)
{
    // Needs a window that has been shown, because windowHandle() is null until the native window
    // exists. Press and release fall on the same point, so this can't start a drag.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, pos);
}

} // namespace

// Tests of info::showInfo and the windows it opens. Around each test function, and each data row,
// init builds new fakes and cleanup deletes the windows. A test sets up m_windows and m_web first,
// then opens a window with open or openActive, sends it input, and reads the outcome from the
// window and from what the fakes recorded.
class TestInfoWindow : public QObject
{
    Q_OBJECT

private:
    // Owned here, while services() hands out bare pointers to them. The windows must be gone
    // before init replaces the fakes, which is why cleanup deletes the windows after each test.
    std::unique_ptr<platform::FakeWindowSystem> m_windows;
    std::unique_ptr<platform::FakeShell> m_shell;
    // Copied into the services at each showInfo call, so a test that wants other addresses must
    // change them before it opens the window.
    platform::WebAddresses m_web;

    // Built anew for each call from the present fakes and addresses; nothing is kept between two
    // openings.
    [[nodiscard]] platform::Services services() const
    {
        platform::Services s;
        s.windows = m_windows.get();
        s.shell = m_shell.get();
        s.web = m_web;
        return s;
    }

    /// Where showInfo puts a window on the 1024 x 768 test screen.
    static QPoint centred() { return {285, 161}; }

    /// Opens one more info window and returns it.
    InfoWindow *open(const QString &language)
    {
        // The new window is the one that the earlier list lacks. With one window already open, the
        // list before is {first}, the list after holds first and second, and second is returned.
        // Earlier windows may be visible or hidden, since both lists hold either kind.
        const QList<InfoWindow *> before = infoWindows();
        info::showInfo(language, services());
        const QList<InfoWindow *> after = infoWindows();
        for (InfoWindow *w : after) {
            if (!before.contains(w))
                return w;
        }
        // qFatal does not return, so this path needs no return value.
        qFatal("showInfo opened no window");
    }

    /// Opens a window and waits until it is active, as after a real start.
    InfoWindow *openActive(const QString &language)
    {
        // For tests of focus, keys and hovering, which need the window to be active. Tests that
        // only send clicks and drags or read texts can use open and skip the wait.
        InfoWindow *window = open(language);
        if (!QTest::qWaitForWindowActive(window))
            qFatal("info window never became active");
        // Past this point the window is active, so callers can check focusWidget() at once.
        return window;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // As in the program: closing an info window does not end it.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        // New fakes start with an empty list of opened addresses and no counted system moves, so a
        // test can compare those totals directly without subtracting what an earlier row left.
        m_windows = std::make_unique<platform::FakeWindowSystem>();
        // This size fixes the expected place of a 454 x 446 window: (1024 - 454) / 2 = 285 and
        // (768 - 446) / 2 = 161. Change the screen and centred() and the literal places in the
        // tests must change with it.
        m_windows->screen = QRect(0, 0, 1024, 768);
        m_shell = std::make_unique<platform::FakeShell>();
        m_web = {productEnglish, productGerman, siblingEnglish, siblingGerman};
    }

    void cleanup()
    {
        // Closing an info window only hides it, so the windows have to be deleted explicitly.
        // infoWindows() returns a list of its own, which stays intact while the widgets are
        // destroyed. Qt Test calls this after a failed test as well.
        qDeleteAll(infoWindows());
    }

    // A second call must neither reuse nor move the first window: both stay visible at the same
    // place, and the later one is active.
    void everyCallOpensAnotherCentredWindowInFront()
    {
        InfoWindow *first = openActive(QStringLiteral("English"));
        InfoWindow *second = openActive(QStringLiteral("English"));

        QVERIFY(first != second);
        QVERIFY(first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(QApplication::activeWindow(), second);
        // Through the window system, which waits until the window manager shows it.
        QCOMPARE(m_windows->broughtForward, second);
        for (InfoWindow *w : {first, second}) {
            // Both windows are checked, so a second window that was shifted to cascade from the
            // first would fail here.
            QCOMPARE(w->geometry(), QRect(285, 161, 454, 446));
            QCOMPARE(w->windowTitle(), QStringLiteral("Info"));
            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
            // Without a parent, no other widget's destruction takes the window along; in these
            // tests cleanup deletes it.
            QVERIFY(!w->parent());
        }
    }

    void labelsShowTheirTextsAtTheirPlaces_data()
    {
        // One row per label, with its text in both languages and a single place, because the
        // layout does not depend on the language.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QPoint>("topLeft");

        // Texts are compared character by character, so the leading blanks that indent a step's
        // further lines count, as do trailing ones. Lines within a step are 14 pixels apart and
        // the next step begins 29 below the last line: 66, 80, then 109.
        QTest::newRow("step1Line1") << u"step1Line1"_s
            << u"1. Move a MP3 music file per Drag&Drop on"_s
            << u"1. Ziehen Sie per Drag & Drop eine MP3-Datei"_s << QPoint(10, 38);
        QTest::newRow("step1Line2") << u"step1Line2"_s
            << u"    the Tunetick or choose the Eject button (1)"_s
            << u"    auf den Tunetick oder bet\u00e4tigen Sie den"_s << QPoint(10, 52);
        QTest::newRow("step1Line3") << u"step1Line3"_s
            << u"    to select which music should play at the end"_s
            << u"    \"Eject-Knopf\" (1) und w\u00e4hlen Sie eine"_s << QPoint(10, 66);
        QTest::newRow("step1Line4") << u"step1Line4"_s << u"    of the countdown!"_s
            << u"    MP3-Datei aus!"_s << QPoint(10, 80);
        QTest::newRow("step2Line1") << u"step2Line1"_s
            << u"2. To adjust the time that runs down use the"_s
            << u"2. Um die Zeit einzustellen, benutzen Sie die"_s << QPoint(10, 109);
        QTest::newRow("step2Line2") << u"step2Line2"_s
            << u"    +5,+1,-5,-1 buttons (2) or enter the"_s
            << u"    +5,+1,-5,-1 Kn\u00f6pfe (2) oder tippen Sie die"_s << QPoint(10, 123);
        QTest::newRow("step2Line3") << u"step2Line3"_s
            << u"    minutes and seconds directly in the time"_s
            << u"    gew\u00fcnschten Minuten und Sekunden direkt"_s << QPoint(10, 137);
        QTest::newRow("step2Line4") << u"step2Line4"_s
            << u"    area (3) or click on this button (4) to choose "_s
            << u"    ins Zeit-Feld (3) ein, oder wechseln Sie"_s << QPoint(10, 151);
        QTest::newRow("step2Line5") << u"step2Line5"_s
            << u"    the excact point of time at when the "_s
            << u"    \u00fcber diesen Knopf (4) in die Zeiteinstellung"_s << QPoint(10, 165);
        QTest::newRow("step2Line6") << u"step2Line6"_s << u"    countdown should end!"_s
            << u"    um die exakte Uhrzeit auszuw\u00e4hlen!"_s << QPoint(10, 179);
        QTest::newRow("step3Line1") << u"step3Line1"_s
            << u"3. The Timer will countdown until it reaches"_s
            << u"3. Sobald die Zeit abgelaufen ist, wird die"_s << QPoint(10, 208);
        QTest::newRow("step3Line2") << u"step3Line2"_s
            << u"    zero. Then the music will play. That's all!"_s
            << u"    Musik abgespielt. Das ist alles!"_s << QPoint(10, 222);
        QTest::newRow("moreInfoLabel") << u"moreInfoLabel"_s << u"More information here:"_s
            << u"Mehr Informationen hier:"_s << QPoint(15, 254);
        // The links show the address itself as their text, so the expected text comes from the
        // same constants that init puts into m_web.
        QTest::newRow("productLink") << u"productLink"_s << productEnglish.toString()
            << productGerman.toString() << QPoint(181, 254);
        // The lines of this block are 12 pixels apart: 369, 381, 393, 405, 417. The link and
        // vantiroLine3 share the line at 393.
        QTest::newRow("vantiroLine1") << u"vantiroLine1"_s
            << u"MP3-BriskoTimer is an official Plugin of the popular"_s
            << u"Der MP3-BriskoTimer ist ein offizielles Plugin des"_s << QPoint(24, 369);
        QTest::newRow("vantiroLine2") << u"vantiroLine2"_s
            << u"Vantiro Organizers. Please visit"_s << u"Vantiro Organizers. Besuchen Sie"_s
            << QPoint(24, 381);
        QTest::newRow("vantiroLink") << u"vantiroLink"_s << siblingEnglish.toString()
            << siblingGerman.toString() << QPoint(24, 393);
        // For this label x = 155 is only the leftmost place allowed. The check below lets it lie
        // further right when the link before it is wide.
        QTest::newRow("vantiroLine3") << u"vantiroLine3"_s << u"and test it for free!"_s
            << u"und testen Sie kostenlos das"_s << QPoint(155, 393);
        QTest::newRow("vantiroLine4") << u"vantiroLine4"_s
            << u"Vantiro is a helpful, fast-access systems tray"_s
            << u"geniale und preisgekr\u00f6nte Tool zum Verwalten von"_s << QPoint(24, 405);
        QTest::newRow("vantiroLine5") << u"vantiroLine5"_s
            << u"tool for making and storing quick notes."_s
            << u"Notizen, Terminen und Adressen."_s << QPoint(24, 417);
    }

    void labelsShowTheirTextsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, german);
        QFETCH(QPoint, topLeft);

        // A failed QCOMPARE returns from the lambda only, so the German window is still opened and
        // checked after a failure in the English one, and the row counts as failed either way.
        const auto check = [&](InfoWindow *window, const QString &expected) {
            auto *label = qobject_cast<QLabel *>(child(window, name));
            QCOMPARE(label->text(), expected);
            // Plain text keeps the label from treating anything in a text or an address as markup.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            if (label == infoui::label(window, u"vantiroLine3"_s)) {
                // Follows the link on its line, never under the link's text.
                const QLabel *link = infoui::label(window, u"vantiroLink"_s);
                // The link's width depends on the font, so x can't be compared exactly. If the
                // link at x = 24 needs 140 pixels, it ends at 164 and this label must start beyond
                // that, although 155 would meet the first condition.
                QCOMPARE(label->y(), topLeft.y());
                QVERIFY(label->x() >= topLeft.x());
                QVERIFY(label->x() > link->x() + link->sizeHint().width());
            } else {
                QCOMPARE(label->pos(), topLeft);
            }
            // The whole line shows, whatever the font's widths.
            QVERIFY(label->width() >= label->sizeHint().width());
            QVERIFY(label->height() >= label->sizeHint().height());
        };
        check(open(QStringLiteral("English")), english);
        check(open(QStringLiteral("Deutsch")), german);
    }

    void shortSiblingAddressLeavesTheFollowingTextInPlace()
    {
        // Set before open, since showInfo gets a copy of the addresses. The link starts at x = 24,
        // so it has to need less than 131 pixels for the text after it to stay at 155.
        m_web.siblingEnglish = QUrl(u"https://v.test/"_s);
        m_web.siblingGerman = QUrl(u"https://v.test/de"_s);
        for (const QString &language : {u"English"_s, u"Deutsch"_s})
            QCOMPARE(infoui::label(open(language), u"vantiroLine3"_s)->pos(), QPoint(155, 393));
    }

    void onlyDeutschExactlySelectsGerman_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("german");
        // Only the first row selects German. The others differ by case, by a trailing blank or by
        // using another name, and each of them falls back to English, as does a null string.
        QTest::newRow("Deutsch") << u"Deutsch"_s << true;
        QTest::newRow("deutsch") << u"deutsch"_s << false;
        QTest::newRow("DEUTSCH") << u"DEUTSCH"_s << false;
        QTest::newRow("trailing blank") << u"Deutsch "_s << false;
        QTest::newRow("German") << u"German"_s << false;
        QTest::newRow("English") << u"English"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void onlyDeutschExactlySelectsGerman()
    {
        QFETCH(QString, language);
        QFETCH(bool, german);
        InfoWindow *window = open(language);

        // The language is checked through three separate effects: the texts, the hints and the
        // addresses that clicks open.
        QCOMPARE(labelText(window, u"step1Line1"_s),
                 german ? u"1. Ziehen Sie per Drag & Drop eine MP3-Datei"_s
                        : u"1. Move a MP3 music file per Drag&Drop on"_s);
        // The word order differs by language: the address comes first in German and last in
        // English. The QString around each branch gives the conditional one common type even where
        // + yields a string builder.
        const QString hint = german ? QString(siblingGerman.toString() + u" besuchen")
                                    : QString(u"Visit " + siblingEnglish.toString());
        // The cast is needed because the elements of a braced list must share one type, and
        // vantiroLogo returns a PictureButton pointer where child returns a QWidget pointer.
        for (QWidget *w : {static_cast<QWidget *>(infoui::vantiroLogo(window)),
                           child(window, u"vantiroLink"_s)})
            QCOMPARE(w->toolTip(), hint);
        QVERIFY(child(window, u"productLink"_s)->toolTip().isEmpty());

        // The three clicks go to the product link, the sibling link and the logo in this order,
        // and the list below expects the addresses in the same order. The sibling's address
        // therefore appears twice.
        clickAt(window, inWindow(infoui::label(window, u"productLink"_s)));
        clickAt(window, inWindow(infoui::label(window, u"vantiroLink"_s)));
        clickAt(window, inWindow(infoui::vantiroLogo(window)));
        const QList<QUrl> expected = german ? QList{productGerman, siblingGerman, siblingGerman}
                                            : QList{productEnglish, siblingEnglish, siblingEnglish};
        QCOMPARE(m_shell->opened, expected);
    }

    void latestCallDecidesEveryLogoButNotTheTexts()
    {
        InfoWindow *germanWindow = open(QStringLiteral("Deutsch"));
        // With only the German window opened so far, the logo leads to the German address. This is
        // the starting point that the later click is compared with.
        clickAt(germanWindow, inWindow(infoui::vantiroLogo(germanWindow)));
        QCOMPARE(m_shell->opened, QList{siblingGerman});

        // The new window covers the German one exactly, yet the clicks below still reach the
        // German window because they are sent to its own QWindow.
        open(QStringLiteral("English"));
        // Drops the address from the first click, so the comparison below sees only the two clicks
        // made after the English call.
        m_shell->opened.clear();
        clickAt(germanWindow, inWindow(infoui::vantiroLogo(germanWindow)));
        clickAt(germanWindow, inWindow(infoui::label(germanWindow, u"vantiroLink"_s)));
        // The logo asks the latest call's language; the link keeps its own address.
        QCOMPARE(m_shell->opened, (QList{siblingEnglish, siblingGerman}));
        QCOMPARE(labelText(germanWindow, u"moreInfoLabel"_s), u"Mehr Informationen hier:"_s);
    }

    void keysCloseWhileTheSinkHoldsTheFocus_data()
    {
        // Stored as int and cast back to Qt::Key where the key is sent. Return and Enter are
        // separate keys, the latter on the keypad. Space normally presses a focused push button,
        // so its row makes sure that the sink's press does not close the window.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("F1") << int(Qt::Key_F1) << false;
    }

    void keysCloseWhileTheSinkHoldsTheFocus()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        // A QPointer becomes null when its object is destroyed, which lets the end of the test
        // tell a hidden window from a deleted one.
        QPointer<InfoWindow> window = openActive(QStringLiteral("English"));
        auto *dummy = qobject_cast<QPushButton *>(child(window, u"focusSink"_s));
        QCOMPARE(QApplication::focusWidget(), dummy);
        QCOMPARE(dummy->text(), u"."_s);
        // The sink lies wholly outside the window's rectangle, so the user never sees it although
        // it is a real button that holds the focus.
        QVERIFY(!window->rect().intersects(dummy->geometry()));

        QTest::keyClick(dummy, Qt::Key(key));

        QCOMPARE(window->isVisible(), !closes);
        // Closing only hides it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A window that deletes itself on closing would have posted a deferred delete. The call
        // above runs such deletes at once, and the pointer would then be null.
        QVERIFY(window);
    }

    void closePictureCloses()
    {
        // Opened first and left alone, to show that the close box hides its own window and not the
        // other info windows.
        InfoWindow *other = open(QStringLiteral("English"));
        InfoWindow *window = open(QStringLiteral("English"));
        clickAt(window, inWindow(child(window, u"closeBox"_s)));
        QVERIFY(!window->isVisible());
        QVERIFY(other->isVisible());
    }

    void pressOnATextLabelWithoutMovingStaysAndFocusesSink_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("step text") << u"step2Line2"_s;
        QTest::newRow("sibling text after its link") << u"vantiroLine3"_s;
    }

    void pressOnATextLabelWithoutMovingStaysAndFocusesSink()
    {
        QFETCH(QString, label);
        InfoWindow *window = openActive(QStringLiteral("English"));
        // Opening the window gives the sink the focus, so it is taken away first. Otherwise the
        // final check would pass even if the click did nothing.
        infoui::focusSink(window)->clearFocus();
        QVERIFY(QApplication::focusWidget() != infoui::focusSink(window));
        QWidget *target = child(window, label);
        // Three pixels before the end of the text, which for the text after the link is the part
        // furthest from the link. The childAt check confirms that no other control covers this
        // point.
        const QPoint at = inWindow(target, QPoint(target->sizeHint().width() - 3, 5));
        QCOMPARE(window->childAt(at), target);

        clickAt(window, at);

        QCOMPARE(window->pos(), QPoint(285, 161));
        QCOMPARE(QApplication::focusWidget(), infoui::focusSink(window));
        // Checked besides the position, because a system move that was asked for but moved nothing
        // would leave the window in place too.
        QCOMPARE(m_windows->systemMoves, 0);
    }

    void dragMovesTheWindow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Qt::MouseButton>("button");
        // The buttons with which the fake window manager agrees to move a window. NoButton means
        // that it never takes a move over.
        QTest::addColumn<Qt::MouseButtons>("windowManagerMovesWith");
        QTest::addColumn<QPoint>("expected");
        // Counts the requests, granted or not. A drag by hand therefore also expects 1: the window
        // asks once, is refused, and does not ask again on the next move.
        QTest::addColumn<int>("systemMoves");
        // The window catches up with the pointer at the drag distance; a window manager
        // that takes the move over then moves it (here: not at all), else it follows the
        // pointer by hand.
        const QPoint byHand(320, 186);
        // From (285, 161) the first move of (30, 20) brings the window to (315, 181). There it
        // stays if the window manager takes over; by hand the second move of (5, 5) takes it on to
        // (320, 186).
        const QPoint byWindowManager(315, 181);
        const Qt::MouseButtons none = Qt::NoButton;
        const Qt::MouseButtons left = Qt::LeftButton;
        const Qt::MouseButtons any = Qt::AllButtons;
        QTest::newRow("background by hand") << u"backgroundPicture"_s << Qt::LeftButton << none << byHand << 1;
        QTest::newRow("text by hand") << u"step1Line1"_s << Qt::LeftButton << none << byHand << 1;
        QTest::newRow("background by the window manager")
            << u"backgroundPicture"_s << Qt::LeftButton << left << byWindowManager << 1;
        // A window manager may accept only some buttons. Here the request made with the right
        // button is refused, and the window has to follow the pointer by itself.
        QTest::newRow("background, right button, window manager moves with the left")
            << u"backgroundPicture"_s << Qt::RightButton << left << byHand << 1;
        QTest::newRow("text, middle button, window manager moves with the left")
            << u"step1Line1"_s << Qt::MiddleButton << left << byHand << 1;
        QTest::newRow("background, right button, window manager moves with any")
            << u"backgroundPicture"_s << Qt::RightButton << any << byWindowManager << 1;
        // A link keeps its presses for itself: the window stays centred and no system move is
        // requested.
        QTest::newRow("link does not drag") << u"productLink"_s << Qt::LeftButton << none << centred() << 0;
    }

    void dragMovesTheWindow()
    {
        QFETCH(QString, source);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::MouseButtons, windowManagerMovesWith);
        QFETCH(QPoint, expected);
        QFETCH(int, systemMoves);
        // Both are set before the window opens and the drag begins, so the fake answers the first
        // request as the row says.
        m_windows->systemMoveWorks = windowManagerMovesWith != Qt::NoButton;
        m_windows->systemMoveButtons = windowManagerMovesWith;
        InfoWindow *window = open(QStringLiteral("English"));
        QWidget *from = child(window, source);
        const QPoint start = inWindow(from, QPoint(4, 4));
        // Makes sure that the press lands on the intended control; one lying on top of it would
        // make the row test something else.
        QCOMPARE(window->childAt(start), from);

        QTest::mousePress(window->windowHandle(), button, {}, start);
        QTest::mouseMove(window->windowHandle(), start + QPoint(30, 20));
        // 5 x 5 further, in the window's places: the window has moved on with the pointer
        // (if it followed) since the move above.
        const QPoint before = window->pos();
        // Positions are relative to the window. After the first move the window lies under the
        // pointer again, with start as the grabbed point, so start + (5, 5) is 5 x 5 beyond the
        // pointer's last place on the screen.
        QTest::mouseMove(window->windowHandle(), start + QPoint(5, 5));
        // Released where the pointer is on the screen, which the window may have moved under.
        const QPoint end = start + QPoint(5, 5) - (window->pos() - before);
        // By hand the window has just moved by (5, 5), so the release falls on start again. Where
        // the window stood still, it falls on start + (5, 5).
        QTest::mouseRelease(window->windowHandle(), button, {}, end);
        QCOMPARE(window->pos(), expected);
        QCOMPARE(m_windows->systemMoves, systemMoves);

        // The drag ended with its button.
        QTest::mouseMove(window->windowHandle(), end + QPoint(40, 10));
        // A drag state that outlived its button would make the window follow this last move.
        QCOMPARE(window->pos(), expected);
    }

    // On a busy display the pointer's moves queue up: one reported before the window's
    // last step is still relative to where the window was. The window follows the screen
    // position such a move carries, so the grabbed point stays under the pointer.
    void dragFollowsMovesQueuedBeforeTheWindowMoved_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("background, right button") << u"backgroundPicture"_s << Qt::RightButton;
        QTest::newRow("text, left button by hand") << u"step1Line1"_s << Qt::LeftButton;
    }

    void dragFollowsMovesQueuedBeforeTheWindowMoved()
    {
        QFETCH(QString, source);
        QFETCH(Qt::MouseButton, button);
        // Refuses the system move, so the window has to follow by hand, the only case in which it
        // works out its own position.
        m_windows->systemMoveWorks = false;
        InfoWindow *window = open(QStringLiteral("English"));
        QWidget *from = child(window, source);
        const QPoint start = inWindow(from, QPoint(4, 4));
        QTest::mousePress(window->windowHandle(), button, {}, start);
        QTest::mouseMove(window->windowHandle(), start + QPoint(30, 20));
        // The window now lies at (315, 181), while the event built below still counts from (285,
        // 161).
        QCOMPARE(window->pos(), centred() + QPoint(30, 20));

        // 10 x 5 further on the screen, reported against the window's place before the
        // step above.
        const QPoint local = QPoint(4, 4) + QPoint(40, 25);
        // The screen position is the true one and leads to (325, 186). Adding the local offset of
        // (40, 25) to the window's present place would give (355, 206), a jump of 30 x 20 too far.
        const QPoint global = centred() + start + QPoint(40, 25);
        // Built by hand because QTest::mouseMove derives the screen position from the window's
        // present place and so can't produce an outdated local one. A move has no button of its
        // own; the held one goes into the buttons argument.
        QMouseEvent queued(QEvent::MouseMove, local, local, global, Qt::NoButton, button, {});
        QApplication::sendEvent(from, &queued);
        QCOMPARE(window->pos(), centred() + QPoint(40, 25));
        // Ends the drag, so that no button is still held when the next row starts.
        QTest::mouseRelease(window->windowHandle(), button, {}, start);
    }

    void pressWithoutAMoveNeverMovesTheWindow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left tap on the background") << u"backgroundPicture"_s << Qt::LeftButton;
        QTest::newRow("right on the background") << u"backgroundPicture"_s << Qt::RightButton;
        QTest::newRow("middle on a text") << u"step2Line1"_s << Qt::MiddleButton;
    }

    void pressWithoutAMoveNeverMovesTheWindow()
    {
        QFETCH(QString, source);
        QFETCH(Qt::MouseButton, button);
        // The fake is willing to move the window, so a request made on the press alone would be
        // counted and noticed.
        m_windows->systemMoveWorks = true;
        InfoWindow *window = open(QStringLiteral("English"));
        const QPoint at = inWindow(child(window, source), QPoint(4, 4));

        QTest::mouseClick(window->windowHandle(), button, {}, at);
        // Comes after the release and is long enough for a drag, so a press that was remembered
        // too long would show up here.
        QTest::mouseMove(window->windowHandle(), at + QPoint(40, 30));

        QCOMPARE(m_windows->systemMoves, 0);
        QCOMPARE(window->pos(), centred());
    }

    void logoStaysLitUntilThePointerReachesTheBackground()
    {
        InfoWindow *window = openActive(QStringLiteral("English"));
        PictureButton *logo = infoui::vantiroLogo(window);
        QVERIFY(logo->isVisible());
        // Neither look may be lit at the start, or the checks after hovering and clicking would
        // prove nothing.
        QVERIFY(!logo->isLookShown(Look::Hover));
        QVERIFY(!logo->isLookShown(Look::Active));

        moveTo(window, inWindow(logo));
        QVERIFY(logo->isLookShown(Look::Hover));
        clickAt(window, inWindow(logo));
        QVERIFY(logo->isLookShown(Look::Active));

        const QPoint overText = inWindow(infoui::label(window, u"vantiroLine1"_s), QPoint(5, 5));
        QCOMPARE(window->childAt(overText), infoui::label(window, u"vantiroLine1"_s));
        // Leaving the logo is not enough to put it out. Over a label both looks stay, and only the
        // move onto the background below clears them together.
        moveTo(window, overText);
        QVERIFY(logo->isLookShown(Look::Hover));
        QVERIFY(logo->isLookShown(Look::Active));

        // A spot that no control covers, which the childAt check confirms before the pointer goes
        // there.
        const QPoint overBackground(400, 300);
        QCOMPARE(window->childAt(overBackground), infoui::backgroundPicture(window));
        moveTo(window, overBackground);
        QVERIFY(!logo->isLookShown(Look::Hover));
        QVERIFY(!logo->isLookShown(Look::Active));
        QVERIFY(logo->isVisible());
    }

    void logoIsOneButtonWithItsHintInEveryLook()
    {
        InfoWindow *window = openActive(QStringLiteral("English"));
        PictureButton *logo = infoui::vantiroLogo(window);
        const QString hint = u"Visit "_s + siblingEnglish.toString();
        // Unlike the main window's lit-only hints, the logo's shows whatever it looks like.
        const auto showsHint = [logo, &hint] {
            // Sends the help event straight to the logo, so the test need not wait for the tooltip
            // delay. The hint counts as shown only if the event was accepted, a tooltip is visible
            // and its text is the expected one.
            const QPoint at = logo->rect().center();
            QHelpEvent event(QEvent::ToolTip, at, logo->mapToGlobal(at));
            QApplication::sendEvent(logo, &event);
            return event.isAccepted() && QToolTip::isVisible() && QToolTip::text() == hint;
        };
        QVERIFY(showsHint());
        moveTo(window, inWindow(logo));
        // topLook is checked before each request for the hint, to be sure that the plain, hover
        // and active looks are really tested in turn.
        QCOMPARE(logo->topLook(), Look::Hover);
        QVERIFY(showsHint());
        clickAt(window, inWindow(logo));
        QCOMPARE(logo->topLook(), Look::Active);
        QVERIFY(showsHint());

        // A screen reader meets one push button, named and described by the hint.
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(logo);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), hint);
        QCOMPARE(button->text(QAccessible::Description), hint);
        QCOMPARE(button->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        // The click above has already opened the address once. Clearing the list leaves only what
        // the accessible press action opens, exactly one address.
        m_shell->opened.clear();
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_shell->opened, QList{siblingEnglish});
    }

    void linkTurnsRedUnderThePointer()
    {
        InfoWindow *window = openActive(QStringLiteral("English"));
        QLabel *link = infoui::label(window, u"productLink"_s);
        // Reads the palette anew at each call, so the same lambda serves before, during and after
        // hovering.
        const auto colour = [link] { return link->palette().color(QPalette::WindowText); };
        QCOMPARE(colour(), QColor(Qt::blue));
        QVERIFY(link->font().underline());

        moveTo(window, inWindow(link));
        QCOMPARE(colour(), QColor(Qt::red));
        // The same free spot of the background as in the logo's test; leaving the link brings back
        // its blue.
        moveTo(window, QPoint(400, 300));
        QCOMPARE(colour(), QColor(Qt::blue));
    }
};

// Creates the QApplication and runs the private slots as tests, using the _data slots as their
// sources of rows. The moc file is included below because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same translation unit.
QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
