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
    Reader(const QString& given, const TextParams& params, Questions& questions, Role role,
           Grammar grammar)
        : m_questions(questions), m_master(role == Role::Master),
          m_complete(grammar == Grammar::Complete), m_givenSize(given.size())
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
        if (m_complete)
            readWhole();
        else
            readOneCall();
        return std::move(m_out);
    }

private:
    // The documented reading: the call the text starts with, and the values that begin
    // with a call.
    void readOneCall()
    {
        const QString& w = m_out.working.text;
        std::optional<Diagnosis> refusal;
        if (auto call = readCall({0, w.size()}, true, refusal)) {
            m_out.formula.kind = Value::Kind::Call;
            m_out.formula.call = std::move(call);
            m_out.formula.read = {0, w.size()};
            m_out.formula.span = spanOf(m_out.formula.read);
        } else {
            m_out.refusal = std::move(refusal);
        }
        readPending();
    }

    // The complete reading: every call outside quotes, the text around them kept.
    void readWhole()
    {
        const QString& w = m_out.working.text;
        const Range whole{0, w.size()};
        if (m_analysis.CitationErr() && !askOpenQuote(whole))
            return; // declined: nothing more to tell
        if (m_analysis.Parentheses()->ParErr()) {
            // What the documented reading says of it, word for word.
            std::optional<Diagnosis> refusal;
            m_complete = false;
            readCall(whole, true, refusal);
            m_complete = true;
            m_out.refusal = std::move(refusal);
            return;
        }
        if (readPart(m_out.formula, whole, 0) == 0) {
            // No call outside quotes: the call is in quoted text, or there is none.
            const bool quoted = findCall(w, m_out.params.function).found();
            m_out.refusal = diagnosis(
                Kind::Failed,
                kErrorIntro + kCrLf +
                    (quoted
                         ? QStringLiteral(
                               "La fonction Immediate If est incluse dans une citation de texte.")
                         : QStringLiteral(
                               "Pas de fonction Immeditate If dans le texte à traiter.")),
                Icon::Information, quoted ? 70 : 7, whole);
            m_out.formula = Value::ofText(w);
            return;
        }
        readPending();
        // A call of the formula itself that cannot be read leaves no tree, as when it is
        // the only one.
        const auto refused = [](const Value& v) { return v.kind == Value::Kind::RefusedCall; };
        const Value& f = m_out.formula;
        const Value* first = refused(f) ? &f : nullptr;
        for (const Value& piece : f.pieces)
            if (!first && refused(piece))
                first = &piece;
        if (first) {
            m_out.refusal = first->notice.optional();
            m_out.formula = Value::ofText(w);
        }
    }

    // Reads the calls waiting to be read, in any order: where each one is told is where it
    // stands in the tree.
    void readPending()
    {
        const QString& w = m_out.working.text;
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
    }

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

    bool askOpenQuote(Range range)
    {
        const Diagnosis question = diagnosis(
            Kind::OpenQuote,
            QStringLiteral("Caractère fermant de la citation de texte non trouvé. Continuer ?"),
            Icon::Question, 0, range, firstMarked(Tokens::Kind::OpenQuote, range));
        m_out.questions.push_back(question);
        m_askedOpenQuote = true;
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
            if (m_analysis.CitationErr() && !m_askedOpenQuote && !askOpenQuote(range))
                return nullptr; // declined: nothing more to tell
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

        const std::vector<qsizetype> separators = split(match.open, close, m_complete);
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
        if (!m_complete && findCall(w, p.function, condition.from, condition.to).found()) {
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
        const bool hasFalse = separators.size() == 2;
        const Range ifTrue = trimmed(separators[0] + 1, hasFalse ? separators[1] : close);
        if (hasFalse)
            call->ifFalse.emplace();
        if (m_complete) {
            readPart(call->condition, condition, 1);
            readPart(call->ifTrue, ifTrue, 2);
            if (hasFalse)
                readPart(*call->ifFalse, trimmed(separators[1] + 1, close), 3);
        } else {
            call->condition = Value::ofText(slice(condition).toString());
            call->condition.read = condition;
            call->condition.span = spanOf(condition);
            readValue(call->ifTrue, ifTrue);
            if (hasFalse)
                readValue(*call->ifFalse, trimmed(separators[1] + 1, close));
        }
        // The complete reading keeps the text after a call in the text that holds it.
        if (!m_complete && close + 1 < range.to) {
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
    std::vector<qsizetype> split(qsizetype open, qsizetype close, bool brackets) const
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
        qsizetype depth = 0; // brackets and braces opened and not closed
        for (qsizetype i = open + 1; i < close; ++i) {
            const QChar ch = w[i];
            if (ch == u'(' && !quoted) {
                if (m_closeOf[size_t(i)] < 0)
                    return byCharacter();
                i = m_closeOf[size_t(i)];
            } else if (brackets && !quoted && (ch == u'[' || ch == u'{') && ch != separator) {
                ++depth;
            } else if (brackets && !quoted && (ch == u']' || ch == u'}') && ch != separator) {
                if (--depth < 0)
                    return split(open, close, false); // unbalanced: the brackets are text
            } else if (!separator.isNull() && ch == separator && !quoted && depth == 0) {
                found.push_back(i);
            } else if (!quote.isNull() && ch == quote) {
                if (i + 1 < w.size() && w[i + 1] == quote)
                    ++i; // a doubled quote character stands for one and does not end the passage
                else
                    quoted = !quoted;
            }
        }
        if (depth != 0)
            return split(open, close, false);
        return found;
    }

    // The complete reading of a part of the formula (0: the formula itself, 1: a condition, 2
    // and 3: the values): every call outside quotes in it, read later. A formula or a value
    // that is exactly one call is that call; otherwise the part is text with its calls in
    // it, or plain text.
    size_t readPart(Value& value, Range range, int part)
    {
        const QString& w = m_out.working.text;
        value.read = range;
        value.span = spanOf(range);
        const std::vector<Range> calls = callsIn(range);
        if (calls.size() == 1 && part != 1 && calls.front().from == range.from &&
            calls.front().to == range.to) {
            m_pending.push_back(&value);
            return 1;
        }
        if (calls.empty()) {
            value.text = slice(range).toString();
            // A value that is a call in quotes is told about, as the documented reading
            // does; any other call in quotes is the text's own.
            const CallMatch quoted = findCall(w, m_out.params.function, range.from, range.to);
            if (part >= 2 && quoted.found() && nonBlankBefore(w, range.from, quoted.name) == 1 &&
                !m_out.params.quote.isEmpty() && value.text.startsWith(m_out.params.quote))
                readValue(value, range);
            return 0;
        }
        value.kind = Value::Kind::Mixed;
        value.text = slice(range).toString();
        value.pieces.reserve(calls.size() * 2 + 1);
        qsizetype at = range.from;
        const auto addText = [&](qsizetype to) {
            if (at < to) {
                Value piece = Value::ofText(w.sliced(at, to - at));
                piece.read = {at, to};
                piece.span = spanOf(piece.read);
                value.pieces.push_back(std::move(piece));
            }
        };
        std::vector<size_t> callPieces;
        for (const Range& call : calls) {
            addText(call.from);
            Value piece;
            piece.text = slice(call).toString(); // as read, for the text around the others
            piece.read = call;
            piece.span = spanOf(call);
            callPieces.push_back(value.pieces.size());
            value.pieces.push_back(std::move(piece));
            at = call.to;
        }
        addText(range.to);
        // The pieces stand still now: the calls can be pointed at.
        for (const size_t i : callPieces)
            m_pending.push_back(&value.pieces[i]);
        return calls.size();
    }

    // Where the calls outside quotes stand in `range`, from their names to their closing
    // parentheses, in text order; a call's own text is not looked into.
    std::vector<Range> callsIn(Range range) const
    {
        const QString& w = m_out.working.text;
        const QChar quote = m_out.params.quoteChar();
        std::vector<Range> found;
        bool quoted = false;
        qsizetype scanned = range.from; // the quotes are counted up to here
        const auto quotedAt = [&](qsizetype to) {
            for (; scanned < to; ++scanned) {
                if (quote.isNull() || w[scanned] != quote)
                    continue;
                if (scanned + 1 < w.size() && w[scanned + 1] == quote)
                    ++scanned; // a doubled quote character stands for one
                else
                    quoted = !quoted;
            }
            return quoted;
        };
        qsizetype from = range.from;
        while (from < range.to) {
            const CallMatch match = findCall(w, m_out.params.function, from, range.to);
            if (!match.found())
                break;
            const qsizetype close = m_closeOf[size_t(match.open)];
            if (quotedAt(match.name) || close < 0 || close >= range.to) {
                from = match.open + 1;
                continue;
            }
            found.push_back({match.name, close + 1});
            from = scanned = close + 1; // a call's quotes are balanced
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
            QString asRead = p.function + QStringLiteral(" (") + call.condition.text + p.separator +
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
    bool m_complete;
    bool m_askedOpenQuote = false;
    qsizetype m_givenSize;
    Reading m_out;
    tavrin::Parenthexte m_analysis;
    std::vector<qsizetype> m_closeOf; // -1: not an opening parenthesis with a partner
    std::vector<Value*> m_pending;    // values that begin with a call, to read as calls
};
} // namespace

Reading read(const QString& text, const TextParams& params, Questions& questions, Role role,
             Grammar grammar)
{
    return Reader(text, params, questions, role, grammar).read();
}

const Call* Reading::call() const
{
    if (formula.kind == Value::Kind::Call)
        return formula.call.get();
    const Call* only = nullptr;
    for (const Value& piece : formula.pieces) {
        if (piece.kind != Value::Kind::Call)
            continue;
        if (only)
            return nullptr;
        only = piece.call.get();
    }
    return only;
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
    if (!hasTree()) {
        if (refusal)
            out.push_back(*refusal);
        return out;
    }
    // Visiting order: what is told of a value comes before its nested calls; a call's
    // condition, value if true and value if false come in that order, each call in a
    // value in text order, and the text after a call last.
    struct Item
    {
        const Diagnosis* notice = nullptr;
        const Call* call = nullptr;
    };
    std::vector<Item> pending;
    const auto itemsOf = [](const Value& v, std::vector<Item>& items) {
        if (v.notice)
            items.push_back({&*v.notice, nullptr});
        if (v.call)
            items.push_back({nullptr, v.call.get()});
        for (const Value& piece : v.pieces) {
            if (piece.notice)
                items.push_back({&*piece.notice, nullptr});
            if (piece.call)
                items.push_back({nullptr, piece.call.get()});
        }
    };
    const auto push = [&pending](std::vector<Item>& items) {
        pending.insert(pending.end(), items.rbegin(), items.rend());
    };
    std::vector<Item> items;
    itemsOf(formula, items);
    push(items);
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        if (item.notice) {
            out.push_back(*item.notice);
            continue;
        }
        const Call& c = *item.call;
        items.clear();
        itemsOf(c.condition, items);
        itemsOf(c.ifTrue, items);
        if (c.ifFalse)
            itemsOf(*c.ifFalse, items);
        if (c.trailingNotice)
            items.push_back({&*c.trailingNotice, nullptr});
        push(items);
    }
    return out;
}

std::optional<Diagnosis> Reading::oneBox() const
{
    std::optional<Diagnosis> one;
    if (!hasTree())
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
