// The skin's geometry: every control at its place, the elliptic window shape, and the
// stacking that decides which control a point belongs to.
#include "windowfixture.h"

#include "picturewidget.h"
#include "skinedit.h"
#include "windowshape.h"

#include <QImage>
#include <QProxyStyle>
#include <QRegion>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

const char *const lookNames[] = {"Normal", "Hover", "Active"};

/// A control's name; a picture button's with the look that shows, as "stopButtonActive".
QString nameOf(const QWidget *control)
{
    if (const auto *button = qobject_cast<const PictureButton *>(control))
        return button->objectName() + QLatin1StringView(lookNames[int(button->topLook())]);
    return control->objectName();
}

/// Shows a control, or a picture button's look named as nameOf() names it.
void showControl(QWidget &window, const QString &name)
{
    for (int look = 1; look < 3; ++look) {
        const QLatin1StringView suffix(lookNames[look]);
        if (!name.endsWith(suffix))
            continue;
        if (auto *button = window.findChild<PictureButton *>(name.chopped(suffix.size()))) {
            button->setLookShown(PictureButton::Look(look), true);
            return;
        }
    }
    window.findChild<QWidget *>(name)->show();
}

/// Draws a line edit's text but no panel behind it.
class NoPanelStyle final : public QProxyStyle
{
public:
    NoPanelStyle()
        : QProxyStyle(QStringLiteral("Fusion"))
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_PanelLineEdit)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture.writeSettings("\r\n300\r\n200\r\n\r\n\r\n");
        m_fixture.create();
    }

    void controlBounds_data();
    void controlBounds();
    void controlsShowTextInTheirOwnFont_data();
    void controlsShowTextInTheirOwnFont();
    void windowIsCutToAnEllipse_data();
    void windowIsCutToAnEllipse();
    void pointBelongsToTopmostControl_data();
    void pointBelongsToTopmostControl();
    void picturesMatchTheScreenDensity();
    void eggIsDrawnWithAlphaUnderACompositor_data();
    void eggIsDrawnWithAlphaUnderACompositor();
    void linesPaintTheirWholeRectangle_data();
    void linesPaintTheirWholeRectangle();
    void longLinesShowTheirBeginning_data();
    void longLinesShowTheirBeginning();

private:
    WindowFixture m_fixture;
};

void TestLayout::controlBounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");

    // A picture button's looks share one place.
    const struct { const char *button; QRect bounds; } buttons[] = {
        {"MinusOne", {22, 181, 50, 53}}, {"MinusFive", {11, 132, 56, 55}}, {"PlusOne", {116, 181, 50, 53}},
        {"PlusFive", {122, 132, 56, 56}}, {"Play", {79, 167, 32, 56}},      {"Stop", {100, 130, 26, 39}},
        {"Pause", {63, 130, 26, 39}},     {"OpenMP3", {85, 124, 18, 25}},   {"Minimize", {73, 11, 21, 15}},
        {"Exit", {94, 11, 21, 16}},       {"SetTime", {46, 125, 17, 20}},   {"Help", {128, 125, 17, 20}},
    };
    for (const auto &b : buttons) {
        QString name = QLatin1StringView(b.button) + u"Button";
        name[0] = name[0].toLower();
        QTest::newRow(qPrintable(name)) << name << b.bounds;
    }
    const struct { const char *name; QRect bounds; } others[] = {
        {"backgroundPicture", {0, 0, 188, 242}},
        {"blinkPicture", {33, 38, 122, 70}},
        {"remindLaterButton", {37, 50, 115, 24}},
        {"minutesField", {56, 49, 34, 21}},
        {"colonField", {91, 49, 7, 21}},
        {"secondsField", {100, 49, 24, 21}},
        {"reminderLine", {44, 74, 100, 10}},
        {"soundLine", {44, 79, 100, 11}},
        {"targetTimeBox", {57, 50, 75, 20}},
        {"targetTimeOkButton", {79, 76, 32, 16}},
        {"hintLine", {57, 36, 75, 13}},
        {"focusSink", {366, 282, 29, 28}}, // outside the window: the focus sink
    };
    for (const auto &o : others)
        QTest::newRow(o.name) << QString::fromLatin1(o.name) << o.bounds;
}

void TestLayout::controlBounds()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);

    TimerWindow &w = *m_fixture.window;
    QCOMPARE(w.size(), QSize(188, 242));
    const auto *control = w.findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), bounds);
}

void TestLayout::controlsShowTextInTheirOwnFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("family");
    for (const char *name : {"minutesField", "colonField", "secondsField"})
        QTest::newRow(name) << QString::fromLatin1(name) << 18 << true << u"Tahoma"_s;
    for (const char *name : {"hintLine", "reminderLine", "remindLaterButton", "targetTimeBox",
                             "targetTimeOkButton"})
        QTest::newRow(name) << QString::fromLatin1(name) << 10 << true << u"Tahoma"_s;
    // The window's default, which no control shows.
    QTest::newRow("window") << QString() << 13 << false << u"Arial"_s;
}

void TestLayout::controlsShowTextInTheirOwnFont()
{
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(QString, family);

    TimerWindow &w = *m_fixture.window;
    const QWidget *control = name.isEmpty() ? &w : w.findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->font().pixelSize(), pixels);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().families().value(0), family);
}

void TestLayout::windowIsCutToAnEllipse_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    QTest::newRow("centre") << QPoint(94, 121) << true;
    QTest::newRow("near the left edge at mid height") << QPoint(12, 121) << true;
    QTest::newRow("left of the ellipse") << QPoint(5, 120) << false;
    QTest::newRow("right of the ellipse") << QPoint(183, 121) << false;
    QTest::newRow("lower outer corner of -1") << QPoint(22, 233) << false;
    QTest::newRow("lower outer corner of +1") << QPoint(165, 233) << false;
    QTest::newRow("lower outer corner of +5") << QPoint(177, 187) << false;
}

void TestLayout::windowIsCutToAnEllipse()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);

    const TimerWindow &w = *m_fixture.window;
    QCOMPARE(windowShape(&w), QRegion(8, 1, 174, 241, QRegion::Ellipse));
    QCOMPARE(windowShape(&w).contains(point), inside);
}

void TestLayout::pointBelongsToTopmostControl_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("expected");

    // Where rectangles overlap, the later Normal image wins; a Hover image covers them.
    QTest::newRow("stop over +5") << QPoint(124, 150) << QString() << u"stopButtonNormal"_qs;
    QTest::newRow("pause over open") << QPoint(87, 140) << QString() << u"pauseButtonNormal"_qs;
    QTest::newRow("target time over -5") << QPoint(50, 140) << QString() << u"setTimeButtonNormal"_qs;
    QTest::newRow("+5 hover over stop") << QPoint(124, 150) << u"plusFiveButtonHover"_qs << u"plusFiveButtonHover"_qs;
    QTest::newRow("stop active over +5 hover") << QPoint(124, 150) << u"stopButtonActive"_qs << u"stopButtonActive"_qs;
    QTest::newRow("edit lines over pictures") << QPoint(60, 55) << QString() << u"minutesField"_qs;
    QTest::newRow("background") << QPoint(40, 100) << QString() << u"backgroundPicture"_qs;
    QTest::newRow("blink picture over background") << QPoint(40, 100) << u"blinkPicture"_qs << u"blinkPicture"_qs;
}

void TestLayout::pointBelongsToTopmostControl()
{
    QFETCH(QPoint, point);
    QFETCH(QString, shown);
    QFETCH(QString, expected);

    // A fresh window per row: rows show pictures that later rows must not see.
    WindowFixture f;
    f.writeSettings("\r\n300\r\n200\r\n\r\n\r\n");
    TimerWindow &w = f.create();
    // Under "stop active" the +5 Hover image is shown too: Active images lie above all Hover ones.
    if (shown == u"stopButtonActive")
        showControl(w, u"plusFiveButtonHover"_qs);
    if (!shown.isEmpty())
        showControl(w, shown);
    const QWidget *hit = w.childAt(point);
    QVERIFY(hit);
    QCOMPARE(nameOf(hit), expected);
}

void TestLayout::picturesMatchTheScreenDensity()
{
    // Also run with QT_SCALE_FACTOR=2: the window keeps its logical size and shape (the
    // tests above) and draws the double-size pictures, so they stay sharp.
    const qreal ratio = qGuiApp->devicePixelRatio();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == u"2")
        QCOMPARE(ratio, 2.0);
    const TimerWindow &w = *m_fixture.window;
    QCOMPARE(w.size(), QSize(188, 242));
    const QPixmap &plusFiveHover = ui::pictureButton(w, TimerWindow::Button::PlusFive)->picture(PictureButton::Look::Hover);
    for (const QPixmap *p : {&ui::backgroundPicture(w)->picture(), &plusFiveHover}) {
        QVERIFY(!p->isNull());
        QCOMPARE(p->devicePixelRatio(), ratio > 1.0 ? 2.0 : 1.0);
        QCOMPARE(p->deviceIndependentSize().toSize(), p == &plusFiveHover ? QSize(56, 56) : QSize(188, 242));
    }
}

void TestLayout::eggIsDrawnWithAlphaUnderACompositor_data()
{
    QTest::addColumn<bool>("compositor");
    QTest::addColumn<bool>("wayland");
    QTest::newRow("X11 without a compositor") << false << false;
    QTest::newRow("X11 with a compositor") << true << false;
    QTest::newRow("Wayland") << false << true;
}

void TestLayout::eggIsDrawnWithAlphaUnderACompositor()
{
    QFETCH(bool, compositor);
    QFETCH(bool, wayland);

    WindowFixture f;
    f.windows.compositor = compositor;
    f.windows.wayland = wayland;
    TimerWindow &w = f.start();
    const bool translucent = compositor || wayland;
    QCOMPARE(w.testAttribute(Qt::WA_TranslucentBackground), translucent);
    // The shape stays either way: where a compositor ignores it, it still keeps the
    // pointer to the egg. It is the native window's: Qt clips no repaint to it.
    QVERIFY(w.windowHandle());
    QCOMPARE(w.windowHandle()->mask(), QRegion(8, 1, 174, 241, QRegion::Ellipse));
    QVERIFY(w.mask().isEmpty());

    const QImage image = w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto alphaAt = [&](int x, int y) {
        const qreal ratio = image.devicePixelRatio();
        return qAlpha(image.pixel(int(x * ratio), int(y * ratio)));
    };
    // Without a compositor the shape alone cuts the window: what it draws is opaque.
    const int outside = translucent ? 0 : 255;
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 120), QPoint(187, 241), QPoint(183, 121), QPoint(22, 233)})
        QCOMPARE(alphaAt(p.x(), p.y()), outside);
    for (const QPoint p : {QPoint(94, 121), QPoint(12, 121), QPoint(94, 3), QPoint(94, 239)})
        QCOMPARE(alphaAt(p.x(), p.y()), 255);
    // A smooth rim: at mid height, a pixel at the left edge is neither in nor out.
    if (translucent) {
        const qreal ratio = image.devicePixelRatio();
        bool partial = false;
        for (int x = int(6 * ratio); x < int(11 * ratio); ++x) {
            const int alpha = qAlpha(image.pixel(x, int(121 * ratio)));
            partial = partial || (alpha > 0 && alpha < 255);
        }
        QVERIFY(partial);

        // A repaint of a part of the rim cuts it again: here, of a red patch drawn over it.
        QWidget patch(&w);
        patch.setGeometry(0, 100, 30, 40);
        patch.setAutoFillBackground(true);
        patch.setPalette(QPalette(Qt::red));
        patch.stackUnder(w.findChild<QWidget *>(u"eggEdge"_s));
        patch.show();
        const QImage part = w.grab(patch.geometry()).toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal partRatio = part.devicePixelRatio();
        QCOMPARE(qAlpha(part.pixel(int(3 * partRatio), int(20 * partRatio))), 0);
        QCOMPARE(part.pixel(int(20 * partRatio), int(20 * partRatio)), qRgb(255, 0, 0));
    }
}

void TestLayout::linesPaintTheirWholeRectangle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("alarm");
    for (const char *name : {"minutesField", "colonField", "secondsField", "soundLine"}) {
        QTest::addRow("%s", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s at the alarm", name) << QString::fromLatin1(name) << true;
    }
}

void TestLayout::linesPaintTheirWholeRectangle()
{
    QFETCH(QString, name);
    QFETCH(bool, alarm);

    // Nothing behind a line is painted before it: a pixel it left out would show whatever
    // the window's memory held there. So it fills its rectangle whatever the style draws,
    // here a style that draws no panel at all.
    WindowFixture f;
    TimerWindow &w = f.start();
    if (alarm) {
        ui::countdown(w)->setRemainingSeconds(0);
        for (int phase = 1; phase <= 3; ++phase) // the third phase of the blink shows the alarm look
            f.tickAfter(phase == 1 ? 0 : 300);
        QCOMPARE(ui::secondsField(w)->palette().color(QPalette::Base), QColor(96, 115, 137));
    }
    auto *line = w.findChild<SkinEdit *>(name);
    QVERIFY2(line && line->isVisible(), qPrintable(name));
    NoPanelStyle style;
    line->setStyle(&style);
    QImage image(line->size() * line->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(line->devicePixelRatio());
    const QColor unpainted(1, 254, 3);
    image.fill(unpainted);
    line->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixelColor(x, y) != unpainted, qPrintable(u"%1,%2"_s.arg(x).arg(y)));
    }
}

void TestLayout::longLinesShowTheirBeginning_data()
{
    QTest::addColumn<bool>("soundLine");
    QTest::newRow("reminder text") << false;
    QTest::newRow("sound file") << true;
}

void TestLayout::longLinesShowTheirBeginning()
{
    QFETCH(bool, soundLine);

    // Two texts with one beginning and different ends look alike where the beginning shows.
    QList<QImage> pictures;
    for (const char *end : {"one", "two"}) {
        WindowFixture f;
        const QString text = u"Call_the_dentist_about_the_appointment_on_Thursday_before_noon_"
                             + QLatin1StringView(end);
        TimerWindow &w = f.start({QStringLiteral("-t5"), u"-s" + text});
        if (soundLine)
            ui::alarmSound(w)->dropFiles({u"/sounds/Morning_alarm_for_the_tea_break_with_milk_" + QLatin1StringView(end) + u".mp3"});
        SkinEdit *line = soundLine ? ui::soundLine(w) : ui::reminderLine(w);
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) > line->width());
        pictures.append(line->grab().toImage());
    }
    QCOMPARE(pictures.at(0), pictures.at(1));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
