#include "frmiif.h"
#include "textpane.h"
#include "ui/helpviewer.h"

#include <ctliif/registration.h>
#include <platform/qt_services.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelok"));
    QApplication::setOrganizationName(QStringLiteral("Brelok"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brelok/brelok.svg")));
    platform::installFrenchToolkitTexts();
    morvane::registerControls();

    platform::QtServices services;
    brelok::frmIif window(services);
    brelok::installHelpHandler(services, &window);
    window.show();

    // Start-up benchmark hooks (bench/bench_startup.cpp): BRELOK_BENCH_FORMULA_FILE builds the
    // tree of that file's formula as if pasted and validated; BRELOK_EXIT_WHEN_READY prints
    // "ready <nodes>" and quits once the window is exposed, polled from the idle event loop.
    if (QFile f(qEnvironmentVariable("BRELOK_BENCH_FORMULA_FILE"));
        !f.fileName().isEmpty() && f.open(QIODevice::ReadOnly)) {
        window.rtfMain()->setPlainText(QString::fromUtf8(f.readAll()));
        window.runCommand(QStringLiteral("Enregistrer"));
    }
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&window] {
        if (!window.windowHandle()->isExposed())
            return;
        std::printf("ready %d\n", window.miifMaster() ? int(window.miifMaster()->GetNbIif()) : 0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    if (qEnvironmentVariableIsSet("BRELOK_EXIT_WHEN_READY"))
        ready.start(0);

    return QApplication::exec();
}
