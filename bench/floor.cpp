// The floor the timer is measured against: the least a window of its kind can do. A bare
// frameless 188 x 242 window with two line edits set from the wall clock every 300 ms.
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setWindowTitle(QStringLiteral("Floor Timer"));
    window.setFixedSize(188, 242);
    auto *minutes = new QLineEdit(&window);
    minutes->setGeometry(56, 49, 34, 21);
    auto *seconds = new QLineEdit(&window);
    seconds->setGeometry(100, 49, 24, 21);
    QTimer tick;
    tick.setInterval(300);
    QObject::connect(&tick, &QTimer::timeout, &window, [minutes, seconds] {
        const QTime now = QTime::currentTime();
        minutes->setText(QString::number(now.minute()));
        seconds->setText(QString::number(now.second()));
    });
    tick.start();
    window.show();
    return QApplication::exec();
}
