// The least any window with a fixed 300 ms tick and a seconds display can cost: the floor
// program, but with no focused edit, setting a text only when it changed (so one small
// repaint a second) and sending plain X11 images, as the timer does. It shows how much
// of the floor's CPU is within reach of a Qt widget program at all.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Bound Timer"));
    window.setFixedSize(188, 242);
    auto *minutes = new QLineEdit(&window);
    minutes->setGeometry(56, 49, 34, 21);
    auto *seconds = new QLineEdit(&window);
    seconds->setGeometry(100, 49, 24, 21);
    // Nothing focused, as in the timer: no blinking cursor to repaint.
    minutes->setFocusPolicy(Qt::NoFocus);
    seconds->setFocusPolicy(Qt::NoFocus);
    QTimer tick;
    tick.setInterval(300);
    QObject::connect(&tick, &QTimer::timeout, &window, [minutes, seconds] {
        const QTime now = QTime::currentTime();
        const QString m = QString::number(now.minute());
        const QString s = QString::number(now.second());
        if (minutes->text() != m)
            minutes->setText(m);
        if (seconds->text() != s)
            seconds->setText(s);
    });
    tick.start();
    window.show();
    return QApplication::exec();
}
