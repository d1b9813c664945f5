#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelok"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brelok"));
    window.resize(682, 444);
    window.show();
    return QApplication::exec();
}
