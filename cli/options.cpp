/*
 * Turns the command line into Options or into an early exit. parse declares the options and
 * positional arguments, then does one of three things: it sets Parsed::error to a French message,
 * sets exitNow to a text and exit code for --help and --version, or fills Parsed::options. The
 * formula parameters are layered. windowParams reads what the Brelok window saved, a named dialect
 * then replaces all four, and each of --function, --separator, --continuation and --quote replaces
 * one. parse stops at the first error, so fields it has not reached yet keep their defaults and
 * must not be used.
 */
#include "options.h"

#include <formula/dialects.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>

namespace cli {

namespace {
// Appended to the application description, so --help shows the commands, exit codes, reading rules
// and dialects along with the options.
const QString kCommandsHelp = QStringLiteral(R"(Commandes :
  check    une ligne par message : FICHIER:LIGNE:COLONNE: error: MESSAGE [help N]
           ("note" pour ce qui est seulement signalé, "question" pour une question,
           répondue sans rien retirer ni abandonner)
  format   la formule mise en page, un appel par groupe de lignes
  tree     les appels en arbre, ou en JSON avec --json
  paths    chaque valeur avec la condition sous laquelle elle est le résultat

Codes de sortie :
  0  toutes les formules sont correctes
  1  une formule a au moins un message
  2  mauvais usage, ou fichier illisible

Lecture : chaque appel de la fonction, où qu'il soit (après un "=", dans une autre
fonction, à côté d'un autre appel, dans une condition), le texte autour gardé ;
--strict pour la lecture du contrôle (un seul appel, en tête du texte).

Paramètres : ceux de la fenêtre Brelok par défaut, puis ceux du dialecte, puis
ceux des options --function, --separator, --continuation et --quote.

Dialectes (--dialect) :
  access    IIf, ", ", " _", "
  excel     IF, ",", aucun, "
  excel-fr  SI, ";", aucun, "
  sql       IIF, ",", aucun, '
  rapports  IIf, ", ", " _", ")");
} // namespace

// Gives an empty optional for an unknown name, which parse reports with the list from
// dialectNames.
std::optional<formula::TextParams> dialect(const QString& name)
{
    return formula::dialectNamed(name);
}

QStringList dialectNames()
{
    QStringList names;
    // Kept in the order formula::dialects gives; parse joins them with commas in its
    // unknown-dialect message.
    for (const formula::Dialect& d : formula::dialects())
        names << d.name;
    return names;
}

formula::TextParams windowParams()
{
    // The window's own store: ~/.config/Brelok/Brelok.ini, section "Paramètres".
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brelok"),
                             QStringLiteral("Brelok"));
    // Starts from the TextParams defaults. A key is applied only when the settings hold it, so a
    // missing file or key keeps the default, while a stored empty value does replace it.
    formula::TextParams params;
    const auto read = [&settings](const char16_t* key, QString& into) {
        const QString name = QStringLiteral("Paramètres/") + QString::fromUtf16(key);
        if (settings.contains(name))
            into = settings.value(name).toString();
    };
    read(u"Fonction", params.function);
    read(u"SepArg", params.separator);
    read(u"SautLigne", params.continuation);
    read(u"Citation", params.quote);
    return params;
}

Parsed parse(const QStringList& arguments)
{
    Parsed out;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Vérifie, met en page et explique des formules faites d'appels imbriqués de "
                       "la fonction Iif.\n\n") +
        kCommandsHelp);
    // A single dash before a word reads as a long option: -json is the same as --json and is not
    // split into one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption lines(QStringLiteral("lines"),
                                   QStringLiteral("Une formule par ligne, pour les lots."));
    const QCommandLineOption function(QStringLiteral("function"),
                                      QStringLiteral("Le nom de la fonction."),
                                      QStringLiteral("nom"));
    const QCommandLineOption separator(QStringLiteral("separator"),
                                       QStringLiteral("Le séparateur d'arguments."),
                                       QStringLiteral("texte"));
    const QCommandLineOption continuation(
        QStringLiteral("continuation"),
        QStringLiteral("Le caractère de saut de ligne (vide : aucun)."), QStringLiteral("texte"));
    const QCommandLineOption quote(QStringLiteral("quote"),
                                   QStringLiteral("Le caractère de citation de texte."),
                                   QStringLiteral("caractère"));
    const QCommandLineOption dialectOption(
        QStringLiteral("dialect"), QStringLiteral("Les quatre paramètres d'un dialecte nommé."),
        QStringLiteral("nom"));
    const QCommandLineOption indent(QStringLiteral("indent"),
                                    QStringLiteral("format : colonnes par niveau (4)."),
                                    QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption width(QStringLiteral("width"),
                                   QStringLiteral("format : largeur des lignes (100)."),
                                   QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption compact(
        QStringLiteral("compact"),
        QStringLiteral("format : la formule sur une ligne, telle que l'arborescence l'écrit."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("La sortie en JSON, décrite dans le README."));
    const QCommandLineOption strict(
        QStringLiteral("strict"),
        QStringLiteral("La lecture du contrôle : un seul appel, en tête du texte, sans appel dans "
                       "sa condition."));
    parser.addOptions({lines, function, separator, continuation, quote, dialectOption, indent,
                       width, compact, json, strict});
    parser.addPositionalArgument(QStringLiteral("commande"),
                                 QStringLiteral("check, format, tree ou paths."));
    parser.addPositionalArgument(
        QStringLiteral("fichiers"),
        QStringLiteral("Les fichiers à lire ; - ou aucun : l'entrée standard."),
        QStringLiteral("[fichiers...]"));

    // A failed parse returns with only the error set; help, version and the command are not looked
    // at.
    if (!parser.parse(arguments)) {
        // The two usual mistakes in our own words, whatever the toolkit's language.
        const QStringList unknown = parser.unknownOptionNames();
        out.error = parser.errorText();
        if (!unknown.isEmpty()) {
            // A one-letter name is shown with one dash and a longer one with two, so an unknown
            // option reads as it would be typed.
            out.error = QStringLiteral("option inconnue : %1%2.")
                            .arg(unknown.first().size() > 1 ? u"--" : u"-", unknown.first());
        } else {
            // Otherwise the toolkit's message is kept, unless it names one of the options that
            // take a value; that case is reported as that option's value missing.
            for (const QCommandLineOption& o :
                 {function, separator, continuation, quote, dialectOption, indent, width})
                if (out.error.contains(u"--" + o.names().first()))
                    out.error =
                        QStringLiteral("il manque la valeur de --%1.").arg(o.names().first());
        }
        return out;
    }
    if (parser.isSet(help)) {
        // Help is checked before version and before any command. Both exit with code 0 and leave
        // their text for the caller to print.
        out.exitNow = {parser.helpText(), 0};
        return out;
    }
    if (parser.isSet(version)) {
        out.exitNow = {QCoreApplication::applicationName() + u' ' +
                           QCoreApplication::applicationVersion() + u'\n',
                       0};
        return out;
    }
    QStringList positional = parser.positionalArguments();
    if (positional.isEmpty()) {
        out.error = QStringLiteral("il manque la commande : check, format, tree ou paths.");
        return out;
    }
    // The first positional argument is the command; the rest are files.
    const QString command = positional.takeFirst();
    Options& o = out.options;
    if (command == u"check")
        o.command = Command::Check;
    else if (command == u"format")
        o.command = Command::Format;
    else if (command == u"tree")
        o.command = Command::Tree;
    else if (command == u"paths")
        o.command = Command::Paths;
    else {
        out.error = QStringLiteral("commande inconnue : « %1 » (check, format, tree ou paths).")
                        .arg(command);
        return out;
    }
    // With no file named, "-" is used, which the help text gives as standard input.
    o.files = positional.isEmpty() ? QStringList{QStringLiteral("-")} : positional;
    o.lines = parser.isSet(lines);
    o.compact = parser.isSet(compact);
    o.json = parser.isSet(json);
    // Without --strict the grammar stays at the Options default.
    if (parser.isSet(strict))
        o.grammar = formula::Grammar::Documented;

    o.params = windowParams();
    if (parser.isSet(dialectOption)) {
        const auto preset = dialect(parser.value(dialectOption));
        if (!preset) {
            out.error = QStringLiteral("dialecte inconnu : « %1 » (%2).")
                            .arg(parser.value(dialectOption), dialectNames().join(u", "));
            return out;
        }
        // A dialect replaces all four window parameters at once, and the single options below
        // override it one by one. With --dialect excel-fr --separator "," the function stays SI
        // and the quote stays the excel-fr one, but arguments are separated by a comma.
        o.params = *preset;
    }
    if (parser.isSet(function))
        o.params.function = parser.value(function);
    if (parser.isSet(separator))
        o.params.separator = parser.value(separator);
    if (parser.isSet(continuation))
        o.params.continuation = parser.value(continuation);
    if (parser.isSet(quote))
        o.params.quote = parser.value(quote);

    bool ok = false;
    // toInt clears ok for text that is not a whole number, such as "4.5" or an empty value. That,
    // or a number outside 0 to 40, is refused.
    o.format.indent = parser.value(indent).toInt(&ok);
    if (!ok || o.format.indent < 0 || o.format.indent > 40) {
        out.error = QStringLiteral("--indent attend un nombre de 0 à 40.");
        return out;
    }
    // A refused indent returns before width is read; width must be between 10 and 10000.
    o.format.width = parser.value(width).toInt(&ok);
    if (!ok || o.format.width < 10 || o.format.width > 10000) {
        out.error = QStringLiteral("--width attend un nombre de 10 à 10000.");
        return out;
    }
    return out;
}

} // namespace cli
