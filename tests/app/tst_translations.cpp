// The translations on the real widgets: every translated text of the skin's narrow
// lines fits its line, measured with the font the line draws with; a language without
// a translation keeps the English; the info window's German translation is its German
// variant.
#include "windowfixture.h"

#include "alarmsound.h"
#include "infowindow.h"
#include "skinedit.h"
#include "skin.h"
#include "skinstyle.h"
#include "timeentry.h"
#include "translations.h"

#include <QLabel>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

/// The width a line edit shows text in: its contents less the text margins and the
/// fixed margin QLineEdit keeps on either side.
int textSpace(const QLineEdit *line)
{
    QStyleOptionFrame option;
    option.initFrom(line);
    option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
    const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
    const QMargins margins = line->textMargins();
    constexpr int lineEditMargin = 2;
    return contents.width() - margins.left() - margins.right() - 2 * lineEditMargin;
}

int textSpace(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

struct Line
{
    QString what;
    QString text;
    QFont font;
    int space;
};

/// What does not fit, one line each: its place, the text, its width and the room. A
/// blank at a text's end draws nothing.
QStringList tooLong(const QList<Line> &lines)
{
    QStringList found;
    for (const Line &line : lines) {
        QString drawn = line.text;
        while (drawn.endsWith(u' '))
            drawn.chop(1);
        const int width = QFontMetrics(line.font).horizontalAdvance(drawn);
        if (width > line.space) {
            found.append(u"%1: \"%2\" is %3 pixels wide in %4, room for %5"_s.arg(
                line.what, line.text, QString::number(width), QFontInfo(line.font).family(),
                QString::number(line.space)));
        }
    }
    return found;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void textsFitTheSkinsLines_data();
    void textsFitTheSkinsLines();
    void languageWithoutTranslationStaysEnglish();
    void germanInfoTranslationIsTheGermanVariant();
};

void TestTranslations::initTestCase()
{
    skin::addFonts();
    // The fit is measured in the skin's own font, not in a stand-in of other widths.
    QCOMPARE(QFontInfo(skinBoldFont(10)).family(), u"Tahoma"_s);
}

void TestTranslations::cleanup()
{
    const QList<QTranslator *> installed = QCoreApplication::instance()->findChildren<QTranslator *>();
    for (QTranslator *translator : installed) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestTranslations::textsFitTheSkinsLines_data()
{
    // One row for each translation. The English texts are the design's, taken as they
    // stand.
    QTest::addColumn<QString>("language");
    QTest::newRow("German") << u"de"_s;
}

void TestTranslations::textsFitTheSkinsLines()
{
    QFETCH(QString, language);
    QVERIFY2(translations::install(QLocale(language)), qPrintable(u"no translation for "_s + language));

    WindowFixture f;
    TimerWindow &w = f.start();
    SkinEdit *hint = ui::hintLine(w);
    SkinEdit *sound = ui::soundLine(w);
    QPushButton *later = ui::remindLaterButton(w);
    QPushButton *ok = ui::targetTimeOkButton(w);
    QList<Line> lines = {
        {u"hint line"_s, TimeEntry::selectTimeText(), hint->font(), textSpace(hint)},
        {u"hint line"_s, TimeEntry::enterMinutesText(), hint->font(), textSpace(hint)},
        {u"hint line"_s, TimeEntry::enterSecondsText(), hint->font(), textSpace(hint)},
        {u"sound line"_s, AlarmSound::selectMp3Text(), sound->font(), textSpace(sound)},
        {u"remind-later button"_s, later->text(), later->font(), textSpace(later)},
        {u"target time OK button"_s, ok->text(), ok->font(), textSpace(ok)},
    };

    // The info window's lines, as the program opens it in this language: the steps
    // stay left of the picture of the timer, "More information here:" left of the
    // product's address, the sibling product's lines left of its logo.
    info::showInfo(info::userLanguage(), f.services());
    info::InfoWindow *infoWindow = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<info::InfoWindow *>(top); candidate && candidate->isVisible())
            infoWindow = candidate;
    }
    QVERIFY(infoWindow);
    const int pictureLeft = 290; // the markers 2 and 4 of the picture reach left to 292
    const int productLinkLeft = infoWindow->findChild<QWidget *>(u"productLink"_s)->x();
    const int logoLeft = infoWindow->findChild<QWidget *>(u"vantiroLogo"_s)->x();
    const QList<QLabel *> labels = infoWindow->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        const QString name = label->objectName();
        if (name.endsWith(u"Link"))
            continue; // the web addresses, which no translation changes
        const int end = name.startsWith(u"vantiro") ? logoLeft
                        : name == u"moreInfoLabel"  ? productLinkLeft
                                                    : pictureLeft;
        lines.append({u"info window's "_s + name, label->text(), label->font(), end - label->x()});
    }

    const QStringList failures = tooLong(lines);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestTranslations::languageWithoutTranslationStaysEnglish()
{
    // French has Qt's own translation but none of the timer's: nothing is translated.
    QVERIFY(!translations::install(QLocale(u"fr_FR"_s)));
    QVERIFY(QCoreApplication::instance()->findChildren<QTranslator *>().isEmpty());
    QCOMPARE(TimeEntry::selectTimeText(), u"Select Time:"_s);
    QCOMPARE(info::userLanguage(), u"English"_s);

    // Austrian German takes the German translation, and Qt's own German beside it.
    QVERIFY(translations::install(QLocale(u"de_AT"_s)));
    QCOMPARE(QCoreApplication::instance()->findChildren<QTranslator *>().size(), 2);
    QCOMPARE(TimeEntry::selectTimeText(), u"Zeit wählen:"_s);
    QCOMPARE(info::userLanguage(), u"Deutsch"_s);
}

void TestTranslations::germanInfoTranslationIsTheGermanVariant()
{
    QVERIFY(translations::install(QLocale(QLocale::German)));
    platform::FakeWindowSystem windows;
    platform::FakeShell shell;
    const platform::Services services{nullptr, &windows, nullptr, nullptr, nullptr, &shell, {}, nullptr};
    info::InfoWindow window(services);
    const QList<QLabel *> labels = window.findChildren<QLabel *>();
    QHash<QString, QString> translated;
    for (QLabel *label : labels)
        translated.insert(label->objectName(), label->text());

    window.setGermanTexts();
    int compared = 0;
    for (QLabel *label : labels) {
        if (label->objectName().endsWith(u"Link"))
            continue;
        QCOMPARE(translated.value(label->objectName()), label->text());
        ++compared;
    }
    QCOMPARE(compared, 18);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
