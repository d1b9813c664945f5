// brelok-cli: checks, lays out and explains formulas in batch, from files or standard
// input. See --help.
#include "commands.h"
#include "options.h"
#include "sources.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brelok-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELOK_VERSION));
    // The toolkit's own words in --help, in French like the rest, when Qt's translations
    // are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QTextStream out(stdout);
    QTextStream err(stderr);
    const cli::Parsed parsed = cli::parse(QCoreApplication::arguments());
    if (parsed.exitNow) {
        out << parsed.exitNow->first;
        return parsed.exitNow->second;
    }
    if (!parsed.error.isEmpty()) {
        err << QStringLiteral("brelok-cli : ") << parsed.error << u'\n'
            << QStringLiteral("Essayez « brelok-cli --help ».\n");
        return cli::kBadUsage;
    }
    const cli::Sources sources = cli::readSources(parsed.options.files, parsed.options.lines);
    return cli::run(parsed.options, sources, out, err);
}
