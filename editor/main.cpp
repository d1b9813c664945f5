#include "frmiif.h"
#include "ui/helpviewer.h"

#include <platform/large_stack.h>
#include <platform/qt_services.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    platform::ensureLargeStack(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelok"));
    QApplication::setOrganizationName(QStringLiteral("Brelok"));

    platform::QtServices services;
    brelok::frmIif window(services);
    brelok::installHelpHandler(services, &window);
    window.show();
    return QApplication::exec();
}
