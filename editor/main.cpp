/*
 * Starts the editor: it names the application, sets its icon, installs the toolkit's French texts
 * and registers the controls, then reads the command line, builds the main window over the
 * platform services, installs the help handler and opens the file given. With --exit-when-ready, a
 * zero-interval timer checks on each event-loop pass whether the window is on screen, prints
 * "ready" and a count of controls, and quits.
 */
#include "frmiif.h"
#include "ui/helpviewer.h"
#include "ui/toolbaricons.h"

#include <ctliif/registration.h>
#include <platform/qt_services.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWindow>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelok"));
    QApplication::setOrganizationName(QStringLiteral("Brelok"));
    QApplication::setWindowIcon(brelok::applicationIcon());
    platform::installFrenchToolkitTexts();
    morvane::registerControls();

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Éditeur de formules Iif imbriquées."));
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("fichier"),
                                  QStringLiteral("Une formule à ouvrir (texte UTF-8)."),
                                  QStringLiteral("[fichier]"));
    // For start-up measurements (bench/bench_startup.cpp).
    const QCommandLineOption exitWhenReady(
        QStringLiteral("exit-when-ready"),
        QStringLiteral("Quitte dès que la fenêtre est prête, après avoir écrit « ready » et le "
                       "nombre de contrôles (mesure du démarrage)."));
    options.addOption(exitWhenReady);
    options.process(app);

    platform::QtServices services;
    brelok::frmIif window(services);
    brelok::installHelpHandler(services, &window);
    window.show();
    // Only the first positional argument is opened; any others are ignored.
    if (const QStringList files = options.positionalArguments(); !files.isEmpty())
        window.openFormulaFile(files.first());

    QTimer ready;
    // Until the window is exposed the slot returns early and the timer fires again, so the
    // measurement ends at the window's first appearance.
    QObject::connect(&ready, &QTimer::timeout, [&window] {
        if (!window.windowHandle()->isExposed())
            return;
        // The count comes from miifMaster(), or is 0 when it returns null.
        std::printf("ready %d\n", window.miifMaster() ? int(window.miifMaster()->GetNbIif()) : 0);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    if (options.isSet(exitWhenReady))
        ready.start(0);

    return QApplication::exec();
}
