// The floor the timer is measured against: the least a window of its kind can do. A bare
// frameless 188 x 242 window with two line edits set from the wall clock every 300 ms.
//
// With --bound it is the least any window with that fixed tick and a seconds display can
// cost: nothing focused (no blinking cursor), a text set only when it changed (one small
// repaint a second) and plain X11 images, as the timer does. It shows how much of the
// floor's CPU is within reach of a Qt widget program at all.
//
// With --second it is that bound ticking once a second: one wake-up and one small repaint
// a second, the least any Qt widget window with a seconds display can cost.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool second = argc > 1 && std::strcmp(argv[1], "--second") == 0;
    const bool bound = second || (argc > 1 && std::strcmp(argv[1], "--bound") == 0);
    if (bound && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(second  ? QStringLiteral("Second Timer")
                          : bound ? QStringLiteral("Bound Timer")
                                  : QStringLiteral("Floor Timer"));
    window.setFixedSize(188, 242);
    auto *minutes = new QLineEdit(&window);
    minutes->setGeometry(56, 49, 34, 21);
    auto *seconds = new QLineEdit(&window);
    seconds->setGeometry(100, 49, 24, 21);
    if (bound) {
        minutes->setFocusPolicy(Qt::NoFocus);
        seconds->setFocusPolicy(Qt::NoFocus);
    }
    const auto set = [bound](QLineEdit *edit, const QString &text) {
        if (!bound || edit->text() != text)
            edit->setText(text);
    };
    QTimer tick;
    tick.setInterval(second ? 1000 : 300);
    QObject::connect(&tick, &QTimer::timeout, &window, [minutes, seconds, set] {
        const QTime now = QTime::currentTime();
        set(minutes, QString::number(now.minute()));
        set(seconds, QString::number(now.second()));
    });
    tick.start();
    window.show();
    return QApplication::exec();
}
