// The text parser: setting Texte turns a formula into the node and its subtree.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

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

// Where a call was found, and the compact text read on the way.
struct CallSearch
{
    QString compact;
    qsizetype position = 0;
};

QString compactLower(QStringView text, QStringView dropped)
{
    QString compact = text.toString();
    for (const QChar d : dropped)
        compact.remove(d);
    return compact.toLower();
}

// The text with the characters of `dropped` taken out and lower-cased, as far
// as the first place where `key` followed by "(" stands in it (all of it when
// that is nowhere), and that place: 1-based, 0 when absent.
CallSearch searchCall(QStringView text, QStringView dropped, const QString& key)
{
    const QString needle = key + u'(';
    CallSearch found;
    QString& compact = found.compact;
    for (const QChar ch : text) {
        if (dropped.contains(ch))
            continue;
        if (ch.unicode() >= 0x80) {
            // Beyond ASCII, lower-casing may change the length of the text: done
            // on the whole text at once, whose positions are the ones that count.
            compact = compactLower(text, dropped);
            found.position = compact.indexOf(needle) + 1;
            return found;
        }
        compact.append(ch.toLower());
        if (compact.endsWith(needle)) {
            found.position = compact.size() - needle.size() + 1;
            return found;
        }
    }
    return found;
}

// Position (1-based) of the function key followed by "(" in `text` once its
// spaces are removed and it is lower-cased; 0 when absent. Stops at the first
// one found, which for a nested call is at the very start.
qsizetype findCall(const QString& text, const QString& key)
{
    return searchCall(text, u" ", key).position;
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
    const QString key = m_nomFonction.trimmed().toLower();
    const CallExtent call = analyseCall(text, key, errors);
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
    if (findCall(condition, key) > 0) {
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
    if (!classifyValue(ESelectedPartVrai, vrai, key))
        return;

    if (hasFalse) {
        const QString faux = between(working, separators[1], close).trimmed();
        setCaption(ESelectedPartFaux, faux);
        m_texte += m_sepArg + faux + u')';
        if (!classifyValue(ESelectedPartFaux, faux, key))
            return;
    } else {
        m_texte += u')';
    }

    if (working.size() > close)
        reportTrailingText(working.mid(close), key, master);

    if (master)
        DefaultStatus();
}

// Text after the call is left out of the tree; the user is told what. A second
// call there gets its own message on the master.
void CtlIif::reportTrailingText(const QString& rest, const QString& key, bool master)
{
    QString box;
    if (master && findCall(rest, key) > 0) {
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
CtlIif::CallExtent CtlIif::analyseCall(const QString& text, const QString& key, ParseErrors& errors)
{
    const QString separator = m_sepArg.trimmed();
    CallExtent call;
    std::vector<qsizetype>& separators = call.separators;

    const CallSearch search = searchCall(text, u" \r\n", key);
    const qsizetype p = search.position;
    const auto startsWithQuote = [&] {
        if (m_citation.size() <= search.compact.size())
            return search.compact.startsWith(m_citation);
        return compactLower(text, u" \r\n").startsWith(m_citation);
    };
    if (p == 2 && startsWithQuote())
        errors.record(
            *this,
            QStringLiteral("La fonction Immediate If est incluse dans une citation de texte."), 70);
    else if (p > 1)
        errors.record(*this, QStringLiteral("La fonction Immeditate If est précédée par du texte."),
                      9);
    else if (p == 0)
        errors.record(*this,
                      QStringLiteral("Pas de fonction Immeditate If dans le texte à traiter."), 7);

    QString& working = call.working;
    working = text;
    working.remove(u'\r');
    working = working.trimmed();
    working.remove(u'\n');

    {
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
            errors.record(*this,
                          QStringLiteral("Cohérence des parenthèses non respectée.") + kCrLf +
                              kSyntaxNote,
                          8);

        const qsizetype firstOpen = working.indexOf(u'(', 2);
        if (firstOpen < 0)
            throw tavrin::Error(tavrin::Error::kInvalidCall,
                                QStringLiteral("Parenthèse ouvrante de la fonction introuvable."));
        const auto pair = analysis.ParToPair(
            analysis.Parentheses()->Item(QStringLiteral("P%1").arg(firstOpen + 1)));
        const auto opening = analysis.PairToParOuvr(pair);
        const auto closing = analysis.PairToParFerm(pair);
        if (!opening || !closing)
            throw tavrin::Error(tavrin::Error::kObjectNotSet,
                                QStringLiteral("Parenthèse de la fonction introuvable."));
        call.open = opening->Pos();
        call.close = closing->Pos();

        // Top-level separators: outside quotes and nested parentheses. Only a
        // separator and a quote of one character can match a character.
        const bool oneCharSeparator = separator.size() == 1;
        const QChar separatorChar = oneCharSeparator ? separator.front() : QChar();
        const bool oneCharQuote = m_citation.size() == 1;
        const QChar quoteChar = oneCharQuote ? m_citation.front() : QChar();
        qint32 depth = 0;
        bool quoted = false;
        for (qsizetype i = call.open + 1; i <= call.close; ++i) {
            const QChar ch = working.at(i - 1);
            if (ch == u'(' && !quoted) {
                ++depth;
            } else if (ch == u')' && !quoted) {
                --depth;
            } else if (oneCharSeparator && ch == separatorChar && depth == 0 && !quoted) {
                separators.push_back(i);
            } else if (oneCharQuote && ch == quoteChar) {
                if (i < working.size() && working.at(i) == quoteChar)
                    ++i; // a doubled quote character stands for one and does not end the passage
                else
                    quoted = !quoted;
            }
        }
    }
    if (separators.size() >= 3)
        errors.record(*this,
                      QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") +
                          kCrLf + kSyntaxNote,
                      10);
    else if (separators.empty())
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
// False when a child's parse failed: the rest of this node is then left as it is.
bool CtlIif::classifyValue(ESelectedPart part, const QString& value, const QString& key)
{
    const bool vrai = part == ESelectedPartVrai;
    ETpVal& type = vrai ? m_typeVrai : m_typeFaux;
    const qsizetype q = findCall(value, key);
    if (q == 1) {
        CtlIif* child = addChild(part);
        child->setTexte(value);
        if (child->Erreur()) {
            child->RemoveAll();
            setChild(part, nullptr);
            setCaption(part, value);
            partLabel(part)->setBackColor(kColorButtonFace);
            type = ETpValErr;
            EffaceLignes();
            MasterCtl()->Reline();
            return false;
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
    return true;
}

// Offers to remove a character that ends every line of the text, which would
// otherwise hide the calls; only asked when no line-continuation marker is set.
void CtlIif::VerifSautLigne(QString& text)
{
    const qsizetype first = text.indexOf(u'\r');
    if (first < 0)
        return;
    if (first == 0)
        throw tavrin::Error(tavrin::Error::kInvalidCall,
                            QStringLiteral("Le texte commence par un saut de ligne."));
    const QChar marker = text.at(first - 1);
    int count = 0;
    bool differ = false;
    for (qsizetype i = first; i >= 0; i = text.indexOf(u'\r', i + 1)) {
        ++count;
        if (i == 0 || text.at(i - 1) != marker)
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
