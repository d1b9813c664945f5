// The yardstick of the start-up benchmark: a bare Qt program that shows one empty
// window. With --exit-when-ready, as the editor, it prints "ready 0" and quits once the
// window is exposed, polled from the idle event loop as the editor does. With
// BRELOK_BARE_LABEL set the window shows one line of text, which adds the cost of
// the font system to the yardstick.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    if (qEnvironmentVariableIsSet("BRELOK_BARE_LABEL"))
        (new QLabel(QStringLiteral("Brelok"), &window))->move(10, 10);
    window.show();

    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&window] {
        if (!window.windowHandle()->isExposed())
            return;
        std::printf("ready 0\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    if (QCoreApplication::arguments().contains(QStringLiteral("--exit-when-ready")))
        ready.start(0);
    return QApplication::exec();
}
