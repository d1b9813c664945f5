// Reading a formula: the grammar of the text, every diagnosis with its exact words,
// and the questions, as the tree of boxes shows and asks them.
#include "formula/reader.h"

#include "formula/tokens.h"

#include "formula/grammar.h"

#include <parenthesis/parenthexte.h>

namespace formula {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTwoCr = QStringLiteral("\r\r");
const QString kSyntaxNote = QStringLiteral("(Erreur de syntaxe donnée à titre indicatif)");
const QString kErrorIntro =
    QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : ");

// Positions are 16-bit: a longer working text cannot be read.
constexpr qsizetype kLongest = 32767;
constexpr int kHelpTooLong = 12;

using Kind = Diagnosis::Kind;
using Icon = Diagnosis::Icon;

// The error a call's reading records on its way; the last one recorded is the one told.
struct Recorded
{
    QString message;
    int help = 0;
    Range where; // what the message is about, in the working text
    bool any() const { return help != 0; }
    void record(const QString& text, int number, Range range)
    {
        message = text;
        help = number;
        where = range;
    }
};

class Reader
{
public:
    Reader(const QString& given, const TextParams& params, Questions& questions, Role role)
        : m_questions(questions), m_master(role == Role::Master), m_givenSize(given.size())
    {
        m_out.params = m_master ? params.withDefaults() : params;
        MappedText text = MappedText::of(given);
        if (m_master) {
            if (!params.continuation.isEmpty())
                text = withoutMarker(text, params.continuation);
            else if (const auto marker = lineEndCharacter(text.text);
                     marker && askLineEnds(*marker))
                text = withoutLineEnds(text, *marker);
        }
        m_out.working = workingText(text);
    }

    Reading read()
    {
        const QString& w = m_out.working.text;
        if (w.size() > kLongest) {
            m_out.refusal = diagnosis(
                Kind::Refused,
                kErrorIntro + kCrLf +
                    QStringLiteral("La formule est trop longue : elle compte %1 caractères, et "
                                   "une formule en compte au plus %2.")
                        .arg(w.size())
                        .arg(kLongest),
                Icon::Exclamation, kHelpTooLong, {0, w.size()});
            return std::move(m_out);
        }
        analyse();
        std::optional<Diagnosis> refusal;
        m_out.call = readCall({0, w.size()}, true, refusal);
        if (!m_out.call)
            m_out.refusal = std::move(refusal);
        // Nested calls in any order: where each one is told is where it stands in the tree.
        while (!m_pending.empty()) {
            Value* value = m_pending.back();
            m_pending.pop_back();
            std::optional<Diagnosis> nestedRefusal;
            auto nested = readCall(value->read, false, nestedRefusal);
            if (nested) {
                value->kind = Value::Kind::Call;
                value->call = std::move(nested);
            } else {
                value->kind = Value::Kind::RefusedCall;
                value->text = w.sliced(value->read.from, value->read.to - value->read.from);
                value->notice = std::move(nestedRefusal);
            }
        }
        return std::move(m_out);
    }

private:
    bool askLineEnds(QChar marker)
    {
        // Asked of the text as given: the working text is not there yet.
        const Diagnosis question{
            Kind::LineEndCharacter,
            QStringLiteral("Le texte à analyser semble comporter un caractère de saut de ligne.") +
                kCrLf + QStringLiteral("Si le caractère ") + u'"' + marker + u'"' +
                QStringLiteral(" est utilisé comme caractère de saut de ligne, ") +
                QStringLiteral(
                    "il peut fausser la recherche des fonctions Iif dans le texte à traiter.") +
                kTwoCr +
                QStringLiteral("Choisissez Oui pour supprimer le caractère de saut de ligne ou "
                               "Non pour traiter le ") +
                QStringLiteral("texte tel qu'il est."),
            Icon::Question,
            0,
            Span{0, m_givenSize},
            Span{0, m_givenSize}};
        m_out.questions.push_back(question);
        return m_questions.yes(question);
    }

    // One parenthesis analysis for the whole text: the closing parenthesis of every
    // opening one outside quotes, so that no call's text is analysed again.
    void analyse()
    {
        m_analysis.InitParenth(m_out.working.text, QVariant(m_out.params.quote));
        m_closeOf.assign(size_t(m_out.working.text.size()), -1);
        for (const auto& pair : m_analysis.Paires()->positions())
            m_closeOf[size_t(pair.opening - 1)] = pair.closing - 1;
    }

    Diagnosis diagnosis(Kind kind, const QString& text, Icon icon, int help, Range range,
                        std::optional<Range> about = std::nullopt) const
    {
        return {kind, text, icon, help, spanOf(range), spanOf(about.value_or(range))};
    }

    // The first parenthesis without a partner, or the quoted text that never closes, as
    // the pane marks them; `fallback` when there is none.
    Range firstMarked(Tokens::Kind kind, Range fallback) const
    {
        const QString& w = m_out.working.text;
        const Tokens tokens = tokensOf(w, m_out.params);
        for (qsizetype i = 0; i < w.size(); ++i)
            if (tokens.at(i) == kind)
                return {i, kind == Tokens::Kind::OpenQuote ? w.size() : i + 1};
        return fallback;
    }

    Span spanOf(Range range) const
    {
        const MappedText& w = m_out.working;
        if (range.from < range.to)
            return {w.originOf(range.from), w.originOf(range.to - 1) + 1};
        const qsizetype at = w.text.isEmpty() ? 0 : w.originOf(range.from);
        return {at, at};
    }

    Range trimmed(qsizetype from, qsizetype to) const
    {
        const QString& w = m_out.working.text;
        while (from < to && w[from].isSpace())
            ++from;
        while (to > from && w[to - 1].isSpace())
            --to;
        return {from, to};
    }

    QStringView slice(Range r) const
    {
        return QStringView(m_out.working.text).sliced(r.from, r.to - r.from);
    }

    // Reads the call that `range` of the working text holds. The first call of a reading
    // also looks at the quotes and parentheses of the whole text; a nested call's range
    // lies between two separators of its parent, where both are always balanced.
    std::unique_ptr<Call> readCall(Range range, bool first, std::optional<Diagnosis>& refusal)
    {
        const QString& w = m_out.working.text;
        const TextParams& p = m_out.params;
        Recorded recorded;
        const CallMatch match = findCall(w, p.function, range.from, range.to);
        const qsizetype position =
            match.found() ? nonBlankBefore(w, range.from, match.name) + 1 : 0;
        const Range before = match.found() ? trimmed(range.from, match.name) : range;
        if (position == 2 && slice(range).startsWith(p.quote))
            recorded.record(
                QStringLiteral("La fonction Immediate If est incluse dans une citation de texte."),
                70, before);
        else if (position > 1)
            recorded.record(QStringLiteral("La fonction Immeditate If est précédée par du texte."),
                            9, before);
        else if (position == 0)
            recorded.record(
                QStringLiteral("Pas de fonction Immeditate If dans le texte à traiter."), 7, range);

        if (first) {
            if (m_analysis.CitationErr()) {
                const Diagnosis question = diagnosis(
                    Kind::OpenQuote,
                    QStringLiteral(
                        "Caractère fermant de la citation de texte non trouvé. Continuer ?"),
                    Icon::Question, 0, range, firstMarked(Tokens::Kind::OpenQuote, range));
                m_out.questions.push_back(question);
                if (!m_questions.yes(question))
                    return nullptr; // declined: nothing more to tell
            }
            if (m_analysis.Parentheses()->ParErr())
                recorded.record(QStringLiteral("Cohérence des parenthèses non respectée.") + kCrLf +
                                    kSyntaxNote,
                                8, firstMarked(Tokens::Kind::Unmatched, range));
        }

        // The call's own parenthesis, the one after its name, and its partner.
        const qsizetype close = match.found() ? m_closeOf[size_t(match.open)] : -1;
        if (close < 0) {
            refusal = recorded.any()
                          ? diagnosis(Kind::Failed, kErrorIntro + kCrLf + recorded.message,
                                      Icon::Information, recorded.help, range, recorded.where)
                          : diagnosis(Kind::Failed,
                                      QStringLiteral("Survenue d'une erreur non gérée pendant "
                                                     "l'insertion du ") +
                                          QStringLiteral("texte dans le contrôle : ") + kCrLf +
                                          QStringLiteral("Parenthèse de la fonction introuvable."),
                                      Icon::Exclamation, 0, range);
            return nullptr;
        }

        const std::vector<qsizetype> separators = split(match.open, close);
        if (separators.size() >= 3)
            recorded.record(
                QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") + kCrLf +
                    kSyntaxNote,
                10, {separators[2], close});
        else if (separators.empty())
            recorded.record(QStringLiteral("Argument manquant dans la fonction Immeditate If.") +
                                kCrLf + kSyntaxNote,
                            11, {match.name, close + 1});
        if (recorded.any()) {
            refusal = diagnosis(Kind::Refused, kErrorIntro + kCrLf + recorded.message,
                                Icon::Exclamation, recorded.help, range, recorded.where);
            return nullptr;
        }

        const Range condition = trimmed(match.open + 1, separators[0]);
        if (findCall(w, p.function, condition.from, condition.to).found()) {
            refusal = diagnosis(
                Kind::CallInCondition,
                QStringLiteral(
                    "Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans ") +
                    QStringLiteral("l'argument \"Condition\" d'une fonction Immeditate If."),
                Icon::Exclamation, 7, condition);
            return nullptr;
        }

        auto call = std::make_unique<Call>();
        call->read = range;
        call->span = spanOf({match.name, close + 1});
        call->condition = slice(condition).toString();
        call->conditionSpan = spanOf(condition);
        const bool hasFalse = separators.size() == 2;
        readValue(call->ifTrue, trimmed(separators[0] + 1, hasFalse ? separators[1] : close));
        if (hasFalse) {
            call->ifFalse.emplace();
            readValue(*call->ifFalse, trimmed(separators[1] + 1, close));
        }
        if (close + 1 < range.to) {
            const Range rest{close + 1, range.to};
            call->trailing = slice(rest).toString();
            call->trailingSpan = spanOf(rest);
            call->trailingNotice = trailingNotice(*call, rest, first && m_master);
        }
        return call;
    }

    // The top-level separators between a call's parentheses. A parenthesis opened there
    // is stepped over to its partner: what it holds belongs to a nested level, and the
    // quotes inside it are balanced. That holds when the quote character is neither a
    // parenthesis nor the separator, for the analysis toggles at every quote character
    // and the split at every one but the doubled ones, the same parity; with such a quote
    // the split goes character by character.
    std::vector<qsizetype> split(qsizetype open, qsizetype close) const
    {
        const QString& w = m_out.working.text;
        const QChar separator = m_out.params.separatorChar();
        const QChar quote = m_out.params.quoteChar();
        const auto byCharacter = [&] {
            return topLevelSeparators(w, open + 1, close, separator, quote);
        };
        if (quote == u'(' || quote == u')' || (!quote.isNull() && quote == separator))
            return byCharacter();
        std::vector<qsizetype> found;
        bool quoted = false;
        for (qsizetype i = open + 1; i < close; ++i) {
            const QChar ch = w[i];
            if (ch == u'(' && !quoted) {
                if (m_closeOf[size_t(i)] < 0)
                    return byCharacter();
                i = m_closeOf[size_t(i)];
            } else if (!separator.isNull() && ch == separator && !quoted) {
                found.push_back(i);
            } else if (!quote.isNull() && ch == quote) {
                if (i + 1 < w.size() && w[i + 1] == quote)
                    ++i; // a doubled quote character stands for one and does not end the passage
                else
                    quoted = !quoted;
            }
        }
        return found;
    }

    // A value that begins with a call is read as one, later; other text says what it is.
    void readValue(Value& value, Range range)
    {
        const QString& w = m_out.working.text;
        const TextParams& p = m_out.params;
        value.read = range;
        value.span = spanOf(range);
        const CallMatch match = findCall(w, p.function, range.from, range.to);
        const qsizetype position =
            match.found() ? nonBlankBefore(w, range.from, match.name) + 1 : 0;
        if (position == 1) {
            m_pending.push_back(&value);
            return;
        }
        value.text = slice(range).toString();
        if (!p.quote.isEmpty() && value.text.startsWith(p.quote) && position == 2) {
            value.kind = Value::Kind::QuotedCall;
            value.notice = diagnosis(
                Kind::QuotedCall,
                QStringLiteral("Une fonction Immediate If incluse dans une citation de texte a été "
                               "trouvée. ") +
                    QStringLiteral("Elle ne sera pas prise en compte dans la construction de "
                                   "l'arborescence."),
                Icon::Information, 70, range);
        } else if (position > 1) {
            value.kind = Value::Kind::CallAfterText;
            value.notice =
                diagnosis(Kind::CallAfterText,
                          QStringLiteral("Fonction Immeditate If précédée par du texte.") + kCrLf +
                              QStringLiteral("La construction de l'arborescence ne ") +
                              QStringLiteral("sera pas complète."),
                          Icon::Information, 9, range);
        }
    }

    // Text after the call is kept, and told about. A second call there, after the
    // master's own, gets its own words with the call that counts, as read.
    Diagnosis trailingNotice(const Call& call, Range rest, bool master) const
    {
        const QString& w = m_out.working.text;
        const TextParams& p = m_out.params;
        if (master && findCall(w, p.function, rest.from, rest.to).found()) {
            QString asRead = p.function + QStringLiteral(" (") + call.condition + p.separator +
                             slice(call.ifTrue.read);
            if (call.ifFalse)
                asRead += p.separator + slice(call.ifFalse->read);
            asRead += u')';
            return diagnosis(
                Kind::TwoCalls,
                QStringLiteral(
                    "Cet éditeur ne peut afficher l'arborescence que d'une seule imbrication de ") +
                    QStringLiteral("fonctions Iif. Il ne peut pas traiter deux fonctions Iif "
                                   "consécutives. Traitez ") +
                    QStringLiteral("séparément les fonctions Iif consécutives.") + kTwoCr +
                    QStringLiteral("Seule la fonction suivante ") +
                    QStringLiteral("sera prise en compte dans le traitement en cours : ") + kTwoCr +
                    asRead,
                Icon::Information, 0, rest);
        }
        return diagnosis(Kind::TrailingText,
                         QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate "
                                        "If. La partie de texte : ") +
                             kCrLf + u'"' + slice(rest) + u'"' + kCrLf +
                             QStringLiteral("reste dans la formule, sans contrôle qui lui soit "
                                            "propre."),
                         Icon::Information, 0, rest);
    }

    Questions& m_questions;
    bool m_master;
    qsizetype m_givenSize;
    Reading m_out;
    tavrin::Parenthexte m_analysis;
    std::vector<qsizetype> m_closeOf; // -1: not an opening parenthesis with a partner
    std::vector<Value*> m_pending;    // values that begin with a call, to read as calls
};
} // namespace

Reading read(const QString& text, const TextParams& params, Questions& questions, Role role)
{
    return Reader(text, params, questions, role).read();
}

QStringView Reading::textAsRead(const Value& value) const
{
    if (value.kind != Value::Kind::Call)
        return value.text;
    return QStringView(working.text).sliced(value.read.from, value.read.to - value.read.from);
}

std::vector<Diagnosis> Reading::diagnoses() const
{
    std::vector<Diagnosis> out = questions;
    if (!call) {
        if (refusal)
            out.push_back(*refusal);
        return out;
    }
    // Visiting order: a call's value if true (its nested calls first), its value if
    // false, then the text after it.
    struct Frame
    {
        const Call* call;
        int stage;
    };
    std::vector<Frame> pending{{call.get(), 0}};
    while (!pending.empty()) {
        Frame& top = pending.back();
        const Call& c = *top.call;
        const int stage = top.stage++;
        const Value* value = stage == 0                ? &c.ifTrue
                             : stage == 1 && c.ifFalse ? &*c.ifFalse
                                                       : nullptr;
        if (stage < 2) {
            if (!value)
                continue;
            if (value->notice)
                out.push_back(*value->notice);
            if (value->call)
                pending.push_back({value->call.get(), 0});
            continue;
        }
        if (c.trailingNotice)
            out.push_back(*c.trailingNotice);
        pending.pop_back();
    }
    return out;
}

std::optional<Diagnosis> Reading::oneBox() const
{
    std::optional<Diagnosis> one;
    if (!call)
        return one;
    QStringList told;
    for (const Diagnosis& d : diagnoses()) {
        if (d.isQuestion() || told.contains(d.text))
            continue;
        told << d.text;
        if (!one) {
            one = d;
            continue;
        }
        one->text += kCrLf + kCrLf + d.text;
        if (one->help == 0)
            one->help = d.help;
        if (d.icon == Icon::Exclamation)
            one->icon = Icon::Exclamation;
    }
    return one;
}

} // namespace formula
