// The five-line settings file: reading what any editor may have left in it, writing it
// so that a failure keeps the previous file, and finding where it lives.
#include "optionalprinting.h"
#include "settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using std::optional;

namespace {

// Taken from the code under test, so the paths built here keep matching those SettingsLocation
// returns if the name changes.
constexpr auto iniName = core::SettingsLocation::fileName;

// Root ignores file permissions, so a directory it cannot write does not exist for it.
// Steps that need one run as the unprivileged "nobody" (keeping root as the saved id to
// come back); for any other user the permissions already apply and nothing changes.
class RunUnprivileged
{
public:
    RunUnprivileged()
    {
        if (::geteuid() != 0)
            return;
        // Set before the calls below, so that the destructor also undoes a half-finished switch,
        // where the group changed but the user did not.
        m_dropped = true;
        // The group has to change first: once the user id is dropped, the process no longer has
        // the right to change its group. The 0 in the third place keeps root as the saved id.
        m_ok = ::setresgid(nobody, nobody, 0) == 0 && ::setresuid(nobody, nobody, 0) == 0;
    }
    ~RunUnprivileged()
    {
        // The reverse order of the constructor: the user id comes back first, through the saved 0,
        // and brings the right to reset the group. Failing here is fatal because the following
        // tests would otherwise go on under the wrong user.
        if (m_dropped && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            qFatal("could not return to the root user");
    }
    // A copy would switch back to root when it is destroyed, while the original still counts on
    // being unprivileged.
    RunUnprivileged(const RunUnprivileged &) = delete;
    RunUnprivileged &operator=(const RunUnprivileged &) = delete;

    [[nodiscard]] bool ok() const { return m_ok; }

private:
    static constexpr uid_t nobody = 65534;
    bool m_dropped = false;
    // Starts as true because a process that is not root needs no switch and can run the step as it
    // is.
    bool m_ok = true;
};

// The execute bits let every user pass through the directory and open files in it. The write bit
// is missing for the owner too, so the directory also refuses new files when the tests run as an
// ordinary user.
constexpr QFile::Permissions readOnlyDir = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions openDir = readOnlyDir | QFile::WriteOwner | QFile::WriteGroup
                                       | QFile::WriteOther;

void putFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    // A failed check returns from this helper only; by default the calling test records the
    // failure and runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened distinct from an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Bytes of a literal that may hold NUL characters.
template<std::size_t N>
QByteArray raw(const char (&text)[N])
{
    // The explicit length keeps embedded NULs, at which the constructor without a length would
    // stop; N - 1 leaves out the literal's own terminator.
    return QByteArray(text, N - 1);
}

QString longPath()
{
    // 7 + 200 + 4 = 211 characters: long enough that a shorter text written later would leave a
    // visible tail if the file were not truncated, and that a 16-byte file limit is hit midway.
    return u"/music/"_s + QString(200, u'x') + u".mp3";
}

} // namespace

// The slots go from text to disk: parseSettings and serializeSettings are checked on bytes alone,
// then readSettingsFile and writeSettingsFile on real files, and finally SettingsLocation on which
// of two directories is used. Tests that touch the disk work in their own QTemporaryDir, so they
// do not depend on each other. Those that need a directory refusing writes combine permission
// changes with RunUnprivileged, and there the order of construction matters, because it decides
// the order of clean-up.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void shouldTellSystemProgramFolders_data();
    void shouldTellSystemProgramFolders();
    void shouldReadWhateverLineEndsTheFileHas_data();
    void shouldReadWhateverLineEndsTheFileHas();
    void shouldWriteFiveLinesEndingInCrLf_data();
    void shouldWriteFiveLinesEndingInCrLf();
    void shouldReadBackWhatItWrote_data();
    void shouldReadBackWhatItWrote();

    void shouldWriteAndReadTheFile();
    void shouldReplaceAReadOnlyFileWithAWritableOne();
    void shouldKeepTheOldFileWhenWritingFails_data();
    void shouldKeepTheOldFileWhenWritingFails();

    void shouldFindTheFile_data();
    void shouldFindTheFile();
    void shouldMoveToTheUserFileWhenTheProgramDirIsReadOnly();
};

void TestSettingsFile::shouldReadWhateverLineEndsTheFileHas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<optional<QByteArray>>("mediaFileName");
    QTest::addColumn<optional<int>>("left");
    QTest::addColumn<optional<int>>("top");

    // The type is spelled out because Qt Test compares the type of each streamed value with that
    // of its column; a plain byte array would not match.
    const optional<QByteArray> path("C:\\Sounds\\gong.mp3");
    const optional<int> none;

    QTest::newRow("as written: CR LF") << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\n419\r\n\r\n\r\n")
                                       << path << optional(386) << optional(419);
    QTest::newRow("LF") << QByteArray("C:\\Sounds\\gong.mp3\n386\n419\n\n\n") << path << optional(386)
                        << optional(419);
    QTest::newRow("CR") << QByteArray("C:\\Sounds\\gong.mp3\r386\r419\r\r\r") << path << optional(386)
                        << optional(419);
    QTest::newRow("mixed") << QByteArray("C:\\Sounds\\gong.mp3\n386\r419\r\n") << path
                           << optional(386) << optional(419);
    QTest::newRow("no final line end") << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\n419") << path
                                       << optional(386) << optional(419);
    // After the path, LF and CR each end a line, so the second line is empty and 386 lands on the
    // third. Without a number on the second line there is no position.
    QTest::newRow("LF CR is two line ends") << QByteArray("C:\\Sounds\\gong.mp3\n\r386\n\r419\n\r")
                                            << path << none << none;
    QTest::newRow("extra lines ignored")
        << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\n419\r\nx\r\ny\r\nz\r\nmore") << path
        << optional(386) << optional(419);
    // The text stops after 386, so the third line is never seen, and a left without a top counts
    // as no position at all.
    QTest::newRow("NUL ends the text") << raw("C:\\Sounds\\gong.mp3\r\n386\0\r\n419\r\n")
                                       << path << none << none;
    QTest::newRow("NUL after the third line")
        << raw("C:\\Sounds\\gong.mp3\r\n386\r\n419\0\r\n-5\r\n") << path << optional(386)
        << optional(419);
    QTest::newRow("NUL at the start") << raw("\0C:\\a.mp3\r\n1\r\n2\r\n")
                                      << optional<QByteArray>() << none << none;

    QTest::newRow("empty file") << QByteArray() << optional<QByteArray>() << none << none;
    // A first line that exists but is empty yields an empty path, whereas the empty file above
    // yields no path. Callers can tell the two apart.
    QTest::newRow("one empty line") << QByteArray("\r\n") << optional(QByteArray()) << none << none;
    QTest::newRow("only the path") << QByteArray("C:\\Sounds\\gong.mp3") << path << none << none;
    QTest::newRow("two lines") << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\n") << path << none << none;
    QTest::newRow("empty third line") << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\n\r\n") << path
                                      << none << none;
    QTest::newRow("never had a sound") << QByteArray("\r\n386\r\n419\r\n\r\n\r\n")
                                       << optional(QByteArray()) << optional(386) << optional(419);

    // The position is all or nothing: a valid 419 is dropped along with the unreadable left, while
    // the path is kept.
    QTest::newRow("left abc") << QByteArray("C:\\Sounds\\gong.mp3\r\nabc\r\n419\r\n") << path << none
                              << none;
    QTest::newRow("top abc") << QByteArray("C:\\Sounds\\gong.mp3\r\n386\r\nabc\r\n") << path << none
                             << none;
    // Blanks before a number are skipped, as the next row shows, but one after it makes the number
    // invalid.
    QTest::newRow("trailing blank") << QByteArray("C:\\Sounds\\gong.mp3\r\n386 \r\n419\r\n") << path
                                    << none << none;
    QTest::newRow("leading blank") << QByteArray("C:\\Sounds\\gong.mp3\r\n 386\r\n  419\r\n") << path
                                   << optional(386) << optional(419);
    // Both prefixes mark hexadecimal: 0x182 is 386 and 0x1A3 is 419.
    QTest::newRow("hexadecimal") << QByteArray("C:\\Sounds\\gong.mp3\r\n$182\r\n0x1A3\r\n") << path
                                 << optional(386) << optional(419);
    QTest::newRow("negative") << QByteArray("C:\\Sounds\\gong.mp3\r\n-187\r\n-20\r\n") << path
                              << optional(-187) << optional(-20);
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0 and pass for a
    // real position, so it has to be refused.
    QTest::newRow("overflow") << QByteArray("C:\\Sounds\\gong.mp3\r\n4294967296\r\n1\r\n") << path
                              << none << none;

    // Blanks around the path belong to the name and are not trimmed. The literal is split before
    // "ck" because c is a hexadecimal digit and would otherwise extend the escape.
    QTest::newRow("path kept exactly") << QByteArray("  /home/an na/Gl\xc3\xbc" "ck.mp3 \n1\n2\n")
                                       << optional(QByteArray("  /home/an na/Gl\xc3\xbc" "ck.mp3 "))
                                       << optional(1) << optional(2);
    // Latin-1 from an old system: not UTF-8, and still the name of the file.
    QTest::newRow("path that is not UTF-8") << QByteArray("/music/Gl\xfc" "ck \xff.mp3\r\n1\r\n2\r\n")
                                            << optional(QByteArray("/music/Gl\xfc" "ck \xff.mp3"))
                                            << optional(1) << optional(2);
}

void TestSettingsFile::shouldReadWhateverLineEndsTheFileHas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(optional<QByteArray>, mediaFileName);
    QFETCH(optional<int>, left);
    QFETCH(optional<int>, top);

    const core::SettingsContents read = core::parseSettings(bytes);
    QCOMPARE(read.mediaFileName, mediaFileName);
    QCOMPARE(read.left, left);
    QCOMPARE(read.top, top);
    // Comparing with left alone is enough, since left and top are present or absent together in
    // every row.
    QCOMPARE(read.hasPosition(), left.has_value());
}

void TestSettingsFile::shouldWriteFiveLinesEndingInCrLf_data()
{
    QTest::addColumn<QString>("mediaFileName");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("path and position") << u"/music/gong.mp3"_s << 386 << 419
                                       << QByteArray("/music/gong.mp3\r\n386\r\n419\r\n\r\n\r\n");
    // Without a sound the first line is still written, empty, so that the position stays on lines
    // two and three.
    QTest::newRow("no sound, negative") << QString() << -187 << -20
                                        << QByteArray("\r\n-187\r\n-20\r\n\r\n\r\n");
    QTest::newRow("non-ASCII path") << u"/music/Gl\u00fcck.mp3"_s << 0 << 0
                                    << QByteArray("/music/Gl\xc3\xbc" "ck.mp3\r\n0\r\n0\r\n\r\n\r\n");
    // A line break in the path would shift the position lines: such a path is dropped.
    QTest::newRow("LF in the path") << u"/music/a\nb.mp3"_s << 1 << 2
                                    << QByteArray("\r\n1\r\n2\r\n\r\n\r\n");
    QTest::newRow("CR in the path") << u"/music/a\rb.mp3"_s << 1 << 2
                                    << QByteArray("\r\n1\r\n2\r\n\r\n\r\n");
    // On reading, a NUL ends the text, so keeping such a path would lose the position behind it.
    // The path is given up and the position survives.
    QTest::newRow("NUL in the path") << (u"/music/a"_s + QChar(0) + u"b.mp3") << 1 << 2
                                     << QByteArray("\r\n1\r\n2\r\n\r\n\r\n");
}

void TestSettingsFile::shouldWriteFiveLinesEndingInCrLf()
{
    QFETCH(QString, mediaFileName);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QByteArray, expected);
    QCOMPARE(core::serializeSettings(mediaFileName, left, top), expected);
}

void TestSettingsFile::shouldReadBackWhatItWrote_data()
{
    QTest::addColumn<QByteArray>("mediaFileName");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("usual") << QByteArray("/home/anna/Music/gong.mp3") << 386 << 419;
    QTest::newRow("blanks and umlauts") << u" /home/an na/Gl\u00fcck \u266b.mp3 "_s.toUtf8() << -187 << 1069;
    // These bytes are not valid UTF-8. A detour through QString would put replacement characters
    // in their place, and the name would no longer lead to the file.
    QTest::newRow("not UTF-8") << QByteArray("/music/Gl\xfc" "ck \xff\xfe.mp3") << 1 << 2;
    QTest::newRow("no sound") << QByteArray() << 0 << 0;
    // Both ends of the int range must survive, so the overflow check in the parser may not refuse
    // the bounds themselves.
    QTest::newRow("32-bit bounds") << QByteArray("a") << std::numeric_limits<int>::min()
                                   << std::numeric_limits<int>::max();
}

void TestSettingsFile::shouldReadBackWhatItWrote()
{
    QFETCH(QByteArray, mediaFileName);
    QFETCH(int, left);
    QFETCH(int, top);
    const core::SettingsContents read = core::parseSettings(core::serializeSettings(mediaFileName, left, top));
    // The path is expected to be present even in the row without a sound: an empty line reads back
    // as an empty path, not as a missing one.
    QCOMPARE(read.mediaFileName, optional(mediaFileName));
    QCOMPARE(read.left, optional(left));
    QCOMPARE(read.top, optional(top));
}

void TestSettingsFile::shouldWriteAndReadTheFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // The per-user configuration directory may not exist yet.
    const QString path = tmp.filePath(u"config/brisko/"_s + QLatin1StringView(iniName));
    // A missing file gives an empty optional, not empty contents.
    QCOMPARE(core::readSettingsFile(path), optional<QByteArray>());

    const QByteArray first = core::serializeSettings(longPath(), 386, 419);
    // Neither config nor brisko exists at this point, so writing has to create the whole chain of
    // directories.
    QVERIFY(core::writeSettingsFile(path, first));
    QCOMPARE(core::readSettingsFile(path), optional(first));

    // A shorter text replaces the longer one completely.
    const QByteArray second = core::serializeSettings(QString(), 1, 2);
    QVERIFY(core::writeSettingsFile(path, second));
    QCOMPARE(core::readSettingsFile(path), optional(second));
    // Hidden files are listed as well, so that a temporary file left over from writing is noticed
    // whatever its name.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QLatin1StringView(iniName)});
}

void TestSettingsFile::shouldReplaceAReadOnlyFileWithAWritableOne()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString path = tmp.filePath(QLatin1StringView(iniName));
    putFile(path, "old\r\n1\r\n2\r\n\r\n\r\n");
    // Only the file is protected; its directory stays writable. Replacing the file is therefore
    // possible, while opening it in place for writing would fail for an ordinary user.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QByteArray contents = core::serializeSettings(u"/music/new.mp3"_s, 386, 419);
    QVERIFY(core::writeSettingsFile(path, contents));
    QCOMPARE(contentsOf(path), contents);
    // Checked on the permission bits: root could write the file either way.
    QVERIFY(QFile::permissions(path).testFlag(QFile::WriteOwner));
}

void TestSettingsFile::shouldKeepTheOldFileWhenWritingFails_data()
{
    QTest::addColumn<QString>("fault");
    // The test compares this text with "read-only directory"; anything else takes the branch with
    // the file size limit.
    QTest::newRow("directory not writable") << u"read-only directory"_s;
    QTest::newRow("disk full midway") << u"file size limit"_s;
}

void TestSettingsFile::shouldKeepTheOldFileWhenWritingFails()
{
    QFETCH(QString, fault);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // QTemporaryDir creates its directory for the owner alone. Without wider permissions the
    // unprivileged user could not even reach the subdirectory, and writing would fail for the
    // wrong reason.
    QVERIFY(QFile::setPermissions(tmp.path(), openDir));
    const QString dir = tmp.filePath(u"app"_s);
    QVERIFY(QDir().mkpath(dir));
    const QString path = QDir(dir).filePath(QLatin1StringView(iniName));
    const QByteArray old = core::serializeSettings(u"/music/old.mp3"_s, 386, 419);
    putFile(path, old);
    const QByteArray contents = core::serializeSettings(longPath(), 1, 2);

    // Starts as true, so the check at the end fails unless writeSettingsFile really ran and
    // reported the failure.
    bool written = true;
    if (fault == u"read-only directory") {
        QVERIFY(QFile::setPermissions(dir, readOnlyDir));
        // Declared before the switch of user so that it runs after it is undone: "nobody" may not
        // change the permissions of a directory that root owns. The order also holds when the test
        // is skipped.
        const auto restore = qScopeGuard([&] { QFile::setPermissions(dir, openDir); });
        RunUnprivileged unprivileged;
        if (!unprivileged.ok())
            QSKIP("cannot switch to an unprivileged user to meet a read-only directory");
        written = core::writeSettingsFile(path, contents);
    } else {
        // Writes past 16 bytes fail with EFBIG, as they would on a full disk.
        rlimit previousLimit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        // By default SIGXFSZ terminates the process. Only when it is ignored does the write return
        // an error that the code can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previousLimit;
        // Only the soft limit is lowered. The hard limit stays, so that the old value can be set
        // again without privileges.
        limit.rlim_cur = 16;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        written = core::writeSettingsFile(path, contents);
        // The limit applies to the whole process, including test output sent to a file, so it is
        // lifted right after the write. The signal handler follows only then, when an ordinary
        // write can no longer trigger it.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &previousLimit), 0);
        std::signal(SIGXFSZ, previousHandler);
    }

    QVERIFY(!written);
    QCOMPARE(contentsOf(path), old);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1StringView(iniName)});
}

void TestSettingsFile::shouldFindTheFile_data()
{
    QTest::addColumn<bool>("appDirWritable");
    QTest::addColumn<bool>("appFileExists");
    QTest::addColumn<bool>("userFileExists");
    QTest::addColumn<QString>("expectedRead"); // "app", "user" or empty for nothing
    QTest::addColumn<QString>("expectedWrite");

    const QString app = u"app"_s;
    const QString user = u"user"_s;
    QTest::newRow("beside the program, first start") << true << false << false << QString() << app;
    QTest::newRow("beside the program") << true << true << false << app << app;
    QTest::newRow("beside the program, a user file too") << true << true << true << app << app;
    // While the program's directory is writable, the user file is not consulted, so nothing is
    // read here although one exists.
    QTest::newRow("beside the program, only a user file") << true << false << true << QString() << app;
    QTest::newRow("installed, first start") << false << false << false << QString() << user;
    // Reading and writing part ways: the old file supplies the settings, but changes go to the
    // user file. Once that exists, it wins, as the last row shows.
    QTest::newRow("installed, old file beside the program") << false << true << false << app << user;
    QTest::newRow("installed, user file") << false << false << true << user << user;
    QTest::newRow("installed, both files") << false << true << true << user << user;
}

void TestSettingsFile::shouldFindTheFile()
{
    QFETCH(bool, appDirWritable);
    QFETCH(bool, appFileExists);
    QFETCH(bool, userFileExists);
    QFETCH(QString, expectedRead);
    QFETCH(QString, expectedWrite);

    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QFile::setPermissions(tmp.path(), openDir));
    const QString appDir = tmp.filePath(u"app"_s);
    const QString userDir = tmp.filePath(u"user"_s);
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(userDir));
    const QString appFile = QDir(appDir).filePath(QLatin1StringView(iniName));
    const QString userFile = QDir(userDir).filePath(QLatin1StringView(iniName));
    if (appFileExists)
        putFile(appFile, "a\r\n1\r\n2\r\n");
    if (userFileExists)
        putFile(userFile, "u\r\n1\r\n2\r\n");
    // Everything but "app" maps to the user file, so an empty expectation must be handled before
    // this is called.
    const auto named = [&](const QString &which) { return which == u"app" ? appFile : userFile; };

    optional<QString> toRead;
    QString toWrite;
    {
        const auto restore = qScopeGuard([&] { QFile::setPermissions(appDir, openDir); });
        // Filled only for rows with a read-only directory. Being declared after the guard, it is
        // destroyed first, so the permissions are restored as root again.
        std::optional<RunUnprivileged> unprivileged;
        if (!appDirWritable) {
            // Has to precede the switch of user, which takes away the right to change this
            // directory.
            QVERIFY(QFile::setPermissions(appDir, readOnlyDir));
            unprivileged.emplace();
            if (!unprivileged->ok())
                QSKIP("cannot switch to an unprivileged user to meet a read-only directory");
        }
        const core::SettingsLocation location(appDir, userDir);
        toRead = location.fileToRead();
        toWrite = location.fileToWrite();
    }
    QCOMPARE(toRead, expectedRead.isEmpty() ? optional<QString>() : optional(named(expectedRead)));
    QCOMPARE(toWrite, named(expectedWrite));
}

void TestSettingsFile::shouldMoveToTheUserFileWhenTheProgramDirIsReadOnly()
{
    // An installed program that used to run from a writable place: the settings found
    // beside it are read once, and from then on kept in the user's own directory.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(QFile::setPermissions(tmp.path(), openDir));
    const QString appDir = tmp.filePath(u"app"_s);
    const QString home = tmp.filePath(u"home"_s);
    QVERIFY(QDir().mkpath(appDir));
    QVERIFY(QDir().mkpath(home));
    // The unprivileged user must be able to create .config/brisko below it, which does not exist
    // yet.
    QVERIFY(QFile::setPermissions(home, openDir));
    const QString userDir = QDir(home).filePath(u".config/brisko"_s);
    const QString appFile = QDir(appDir).filePath(QLatin1StringView(iniName));
    const QByteArray old = core::serializeSettings(u"/music/old.mp3"_s, 386, 419);
    putFile(appFile, old);
    QVERIFY(QFile::setPermissions(appDir, readOnlyDir));
    const auto restore = qScopeGuard([&] { QFile::setPermissions(appDir, openDir); });

    // Stays in force to the end of the test, then goes before the guard and the temporary
    // directory, so both clean up with the original rights.
    RunUnprivileged unprivileged;
    if (!unprivileged.ok())
        QSKIP("cannot switch to an unprivileged user to meet a read-only directory");

    const core::SettingsLocation location(appDir, userDir);
    const optional<QString> first = location.fileToRead();
    QCOMPARE(first, optional(appFile));
    const optional<QByteArray> bytes = core::readSettingsFile(*first);
    QVERIFY(bytes);
    const core::SettingsContents read = core::parseSettings(*bytes);
    QCOMPARE(read.mediaFileName, optional(QByteArray("/music/old.mp3")));

    // The path goes back as the bytes that were read, without a conversion; the comparison above
    // has made sure that it is there.
    const QByteArray changed = core::serializeSettings(*read.mediaFileName, 100, 200);
    QVERIFY(core::writeSettingsFile(location.fileToWrite(), changed));

    const QString userFile = QDir(userDir).filePath(QLatin1StringView(iniName));
    // The same location object now answers differently than before the write, so fileToRead has to
    // look at the disk on each call instead of remembering its first answer.
    QCOMPARE(location.fileToRead(), optional(userFile));
    QCOMPARE(contentsOf(userFile), changed);
    // The old file is neither changed nor removed by the move.
    QCOMPARE(contentsOf(appFile), old);
}

void TestSettingsFile::shouldTellSystemProgramFolders_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<bool>("system");
    QTest::newRow("usr bin") << u"/usr/bin"_s << true;
    QTest::newRow("usr local bin") << u"/usr/local/bin/"_s << true;
    QTest::newRow("opt") << u"/opt/brisko"_s << true;
    QTest::newRow("bin") << u"/bin"_s << true;
    QTest::newRow("home") << u"/home/anna/timer"_s << false;
    QTest::newRow("tmp") << u"/tmp/x"_s << false;
    // The folder name has to match as a whole: /usrdata begins with the same letters as /usr but
    // is not inside it.
    QTest::newRow("usrlike name") << u"/usrdata/timer"_s << false;
    // The path has to be resolved before it is compared: /usr/../home/timer is /home/timer.
    QTest::newRow("dot dot out of usr") << u"/usr/../home/timer"_s << false;
}

void TestSettingsFile::shouldTellSystemProgramFolders()
{
    QFETCH(QString, dir);
    QFETCH(bool, system);
    QCOMPARE(core::isSystemProgramDir(dir), system);
}

// Runs on QCoreApplication without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
