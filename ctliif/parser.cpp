// The text parser: setting Texte turns a formula into the node and its subtree.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <formula/grammar.h>
#include <parenthesis/error.h>
#include <parenthesis/parenthexte.h>
#include <platform/services.h>

#include <QCoreApplication>

namespace morvane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTwoCr = QStringLiteral("\r\r");
const QString kSyntaxNote = QStringLiteral("(Erreur de syntaxe donnée à titre indicatif)");
const QString kParseTitle = QStringLiteral("Création d'un contrôle Iif");

QString helpFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Brelok.hlp");
}

platform::MessageRequest parseBox(const QString& text, platform::MsgIcon icon, int help = 0,
                                  platform::MsgButtons buttons = platform::MsgButtons::Ok)
{
    return {text, buttons, icon, kParseTitle, help ? helpFile() : QString(), help};
}

// A formula whose working text is longer than this cannot be analysed: positions
// are 16-bit.
constexpr qsizetype kMaxFormulaLength = 32767;
constexpr qint16 kHelpTooLong = 12;

// Position (1-based) of the call in `text` counted without its blanks, as the
// grammar places a call: 1 when only blanks come before it; 0 when there is none.
qsizetype callPosition(QStringView text, const formula::CallMatch& match)
{
    return match.found() ? formula::nonBlankBefore(text, match.name) + 1 : 0;
}

// The one character a parameter stands for in the text, or none when it is not
// one character long (a longer separator is never found).
QChar single(const QString& parameter)
{
    return parameter.size() == 1 ? parameter.front() : QChar();
}

// 1-based substring strictly between positions `after` and `before`.
QString between(const QString& text, qsizetype after, qsizetype before)
{
    return text.mid(after, qMax<qsizetype>(0, before - after - 1));
}
} // namespace

// What one parse has recorded: the last error and its help number.
struct CtlIif::ParseErrors
{
    QString message;
    qint16 help = 0;
    void record(CtlIif& node, const QString& text, qint16 number)
    {
        message = text;
        help = number;
        node.m_erreur = true;
    }
};

void CtlIif::setTexte(const QString& value)
{
    ParseErrors errors;
    try {
        parse(value, errors);
    } catch (const std::exception& failure) {
        reportParseFailure(failure, errors);
    }
}

void CtlIif::parse(QString text, ParseErrors& errors)
{
    const bool master = m_niveau == 1;
    if (master) {
        if (m_nomFonction.isEmpty())
            m_nomFonction = QStringLiteral("Iif");
        if (m_sepArg.isEmpty())
            m_sepArg = QStringLiteral(", ");
        if (!m_sautLigne.isEmpty())
            text.remove(m_sautLigne);
        else
            VerifSautLigne(text);
        if (m_citation.isEmpty())
            m_citation = QStringLiteral("\"");
    }
    const CallExtent call = analyseCall(text, errors);
    if (call.declined) {
        m_erreur = true;
        if (master)
            emptyRefusedTree();
        return;
    }
    const QString& working = call.working;
    const qsizetype open = call.open;
    const qsizetype close = call.close;
    const std::vector<qsizetype>& separators = call.separators;

    if (m_erreur) {
        tell(QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : ") + kCrLf +
                 errors.message,
             platform::MsgIcon::Exclamation, errors.help);
        if (master)
            emptyRefusedTree();
        return;
    }

    const QString condition = between(working, open, separators[0]).trimmed();
    if (formula::findCall(condition, m_nomFonction).found()) {
        tell(QStringLiteral(
                 "Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans ") +
                 QStringLiteral("l'argument \"Condition\" d'une fonction Immeditate If."),
             platform::MsgIcon::Exclamation, 7);
        m_erreur = true;
        if (master)
            emptyRefusedTree();
        return;
    }
    m_condition = condition;
    setCaption(ESelectedPartCond, condition);

    const bool hasFalse = separators.size() == 2;
    QString vrai;
    if (hasFalse) {
        partLabel(ESelectedPartFaux)->setVisible(true);
        vrai = between(working, separators[0], separators[1]);
    } else {
        partLabel(ESelectedPartFaux)->setVisible(false);
        partLabel(ESelectedPartFaux)->setCaption(QString());
        vrai = between(working, separators[0], close);
    }
    vrai = vrai.trimmed();
    setCaption(ESelectedPartVrai, vrai);
    m_texte = m_nomFonction + QStringLiteral(" (") + m_condition + m_sepArg + vrai;
    // A value whose call is refused keeps its text, in error; the rest is read on.
    classifyValue(ESelectedPartVrai, vrai);

    if (hasFalse) {
        const QString faux = between(working, separators[1], close).trimmed();
        setCaption(ESelectedPartFaux, faux);
        m_texte += m_sepArg + faux + u')';
        classifyValue(ESelectedPartFaux, faux);
    } else {
        m_texte += u')';
    }

    // Text after the call has no box of its own, but stays in the formula as it is.
    if (working.size() > close) {
        const QString rest = working.mid(close);
        reportTrailingText(rest, master);
        m_suite = rest;
        m_texte += rest;
    }

    if (master)
        DefaultStatus();
}

// Text after the call is left out of the tree; the user is told what. A second
// call there gets its own message on the master.
void CtlIif::reportTrailingText(const QString& rest, bool master)
{
    QString box;
    if (master && formula::findCall(rest, m_nomFonction).found()) {
        box = QStringLiteral(
                  "Cet éditeur ne peut afficher l'arborescence que d'une seule imbrication de ") +
              QStringLiteral("fonctions Iif. Il ne peut pas traiter deux fonctions Iif "
                             "consécutives. Traitez ") +
              QStringLiteral("séparément les fonctions Iif consécutives.") + kTwoCr +
              QStringLiteral("Seule la fonction suivante ") +
              QStringLiteral("sera prise en compte dans le traitement en cours : ") + kTwoCr +
              m_texte;
    } else {
        box = QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate If. La "
                             "partie de texte : ") +
              kCrLf + u'"' + rest + u'"' + kCrLf + QStringLiteral("sera exclue du traitement.");
    }
    tell(box, platform::MsgIcon::Information, 0);
}

// Locates the call in the text and splits its arguments at the top-level
// separators, recording what is wrong on the way. Kept out of the parse itself:
// the parse recurses once per nested call, and this work's locals need not stay
// on the stack meanwhile.
CtlIif::CallExtent CtlIif::analyseCall(const QString& text, ParseErrors& errors)
{
    CallExtent call;
    QString& working = call.working;
    working = formula::workingText(text);
    if (working.size() > kMaxFormulaLength) {
        errors.record(*this,
                      QStringLiteral("La formule est trop longue : elle compte %1 caractères, et "
                                     "une formule en compte au plus %2.")
                          .arg(working.size())
                          .arg(kMaxFormulaLength),
                      kHelpTooLong);
        return call;
    }

    const formula::CallMatch match = formula::findCall(working, m_nomFonction);
    const qsizetype p = callPosition(working, match);
    if (p == 2 && working.startsWith(m_citation))
        errors.record(
            *this,
            QStringLiteral("La fonction Immediate If est incluse dans une citation de texte."), 70);
    else if (p > 1)
        errors.record(*this, QStringLiteral("La fonction Immeditate If est précédée par du texte."),
                      9);
    else if (p == 0)
        errors.record(*this,
                      QStringLiteral("Pas de fonction Immeditate If dans le texte à traiter."), 7);

    tavrin::Parenthexte analysis;
    analysis.InitParenth(working, QVariant(m_citation));
    if (analysis.CitationErr()) {
        const auto answer = services().messageBox(parseBox(
            QStringLiteral("Caractère fermant de la citation de texte non trouvé. Continuer ?"),
            platform::MsgIcon::Question, 0, platform::MsgButtons::YesNo));
        if (answer == platform::MsgAnswer::No) {
            call.declined = true;
            return call;
        }
    }
    if (analysis.Parentheses()->ParErr())
        errors.record(
            *this, QStringLiteral("Cohérence des parenthèses non respectée.") + kCrLf + kSyntaxNote,
            8);

    // The call's own parenthesis: the one after its name.
    if (!match.found())
        throw tavrin::Error(tavrin::Error::kInvalidCall,
                            QStringLiteral("Parenthèse ouvrante de la fonction introuvable."));
    const auto pair =
        analysis.ParToPair(analysis.Parentheses()->Item(QStringLiteral("P%1").arg(match.open + 1)));
    const auto opening = analysis.PairToParOuvr(pair);
    const auto closing = analysis.PairToParFerm(pair);
    if (!opening || !closing)
        throw tavrin::Error(tavrin::Error::kObjectNotSet,
                            QStringLiteral("Parenthèse de la fonction introuvable."));
    call.open = opening->Pos();
    call.close = closing->Pos();
    // Positions are 1-based from here on; the split scans from after the opening
    // parenthesis up to the closing one.
    for (const qsizetype at : formula::topLevelSeparators(
             working, call.open, call.close, single(m_sepArg.trimmed()), single(m_citation)))
        call.separators.push_back(at + 1);

    if (call.separators.size() >= 3)
        errors.record(*this,
                      QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") +
                          kCrLf + kSyntaxNote,
                      10);
    else if (call.separators.empty())
        errors.record(*this,
                      QStringLiteral("Argument manquant dans la fonction Immeditate If.") + kCrLf +
                          kSyntaxNote,
                      11);
    return call;
}

// Shows an OK box of the parse; out of line for the same reason as analyseCall.
void CtlIif::tell(const QString& text, platform::MsgIcon icon, int help)
{
    services().messageBox(parseBox(text, icon, help));
}

// A master whose text is refused empties its tree and tells the host, which removes it.
void CtlIif::emptyRefusedTree()
{
    RemoveAll(true);
    EffaceLignes();
    raiseEvent(QStringLiteral("ControlRemoved"), {true});
}

// Builds the child of a value that is a call, or marks what cannot be shown.
void CtlIif::classifyValue(ESelectedPart part, const QString& value)
{
    const bool vrai = part == ESelectedPartVrai;
    ETpVal& type = vrai ? m_typeVrai : m_typeFaux;
    const qsizetype q = callPosition(value, formula::findCall(value, m_nomFonction));
    if (q == 1) {
        if (!buildChild(part, value)) {
            EffaceLignes();
            MasterCtl()->Reline();
        }
    } else if (!m_citation.isEmpty() && value.startsWith(m_citation) && q == 2) {
        tell(QStringLiteral(
                 "Une fonction Immediate If incluse dans une citation de texte a été trouvée. ") +
                 QStringLiteral(
                     "Elle ne sera pas prise en compte dans la construction de l'arborescence."),
             platform::MsgIcon::Information, 70);
        type = ETpValString;
    } else if (q > 1) {
        tell(QStringLiteral("Fonction Immeditate If précédée par du texte.") + kCrLf +
                 QStringLiteral("La construction de l'arborescence ne ") +
                 QStringLiteral("sera pas complète."),
             platform::MsgIcon::Information, 9);
        partLabel(part)->setBackColor(kColorButtonFace);
        type = ETpValErr;
    } else {
        type = ETpValString;
    }
}

// Builds the child of a value part from its text. When the child's parse refuses
// the text, the child goes and the part keeps the text as given, marked in error.
bool CtlIif::buildChild(ESelectedPart part, const QString& text)
{
    CtlIif* child = addChild(part);
    child->setTexte(text);
    if (!child->Erreur())
        return true;
    child->RemoveAll();
    setChild(part, nullptr);
    setCaption(part, text);
    partLabel(part)->setBackColor(kColorButtonFace);
    (part == ESelectedPartVrai ? m_typeVrai : m_typeFaux) = ETpValErr;
    return false;
}

// Offers to remove a character that ends every line of the text, which would
// otherwise hide the calls; only asked when no line-continuation marker is set.
// Line breaks before the first word end no line of the formula and are not looked at.
void CtlIif::VerifSautLigne(QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const qsizetype first = text.indexOf(u'\r', start);
    if (first < 0)
        return;
    const QChar marker = text.at(first - 1);
    int count = 0;
    bool differ = false;
    for (qsizetype i = first; i >= 0; i = text.indexOf(u'\r', i + 1)) {
        ++count;
        if (text.at(i - 1) != marker)
            differ = true;
    }
    if (marker == u' ' || differ || count < 2)
        return;
    const QString question =
        QStringLiteral("Le texte à analyser semble comporter un caractère de saut de ligne.") +
        kCrLf + QStringLiteral("Si le caractère ") + u'"' + marker + u'"' +
        QStringLiteral(" est utilisé comme caractère de saut de ligne, ") +
        QStringLiteral("il peut fausser la recherche des fonctions Iif dans le texte à traiter.") +
        kTwoCr +
        QStringLiteral(
            "Choisissez Oui pour supprimer le caractère de saut de ligne ou Non pour traiter le ") +
        QStringLiteral("texte tel qu'il est.");
    if (services().messageBox(parseBox(question, platform::MsgIcon::Question, 0,
                                       platform::MsgButtons::YesNo)) == platform::MsgAnswer::Yes)
        text.replace(QString(marker) + u'\r', QStringLiteral("\r"));
}

// Every failure of a parse ends here: the user is told, and a master empties its tree.
void CtlIif::reportParseFailure(const std::exception& failure, const ParseErrors& errors)
{
    try {
        if (m_erreur) {
            services().messageBox(parseBox(
                QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : ") +
                    kCrLf + errors.message,
                platform::MsgIcon::Information, errors.help));
        } else {
            const auto* error = dynamic_cast<const tavrin::Error*>(&failure);
            const QString description =
                error ? error->description() : QString::fromLocal8Bit(failure.what());
            m_erreur = true;
            services().messageBox(
                parseBox(QStringLiteral("Survenue d'une erreur non gérée pendant l'insertion du ") +
                             QStringLiteral("texte dans le contrôle : ") + kCrLf + description,
                         platform::MsgIcon::Exclamation));
        }
    } catch (const std::exception&) {
        m_erreur = true; // nowhere to report to: the node is outside any form
    }
    if (m_niveau != 1)
        return;
    try {
        EffaceLignes();
    } catch (const std::exception&) {
    }
    try {
        RemoveAll(true);
        raiseEvent(QStringLiteral("ControlRemoved"), {true});
    } catch (const std::exception&) {
    }
}

} // namespace morvane
