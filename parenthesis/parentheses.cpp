#include "parentheses.h"

#include "paires.h"

namespace tavrin {

namespace {
constexpr qsizetype kMaxTextLength = 32767; // positions are 16-bit

QString pairId(qint32 openPos, qint32 closePos)
{
    return QString::number(openPos) + u'-' + QString::number(closePos);
}
} // namespace

bool Parentheses::ParErr() const
{
    for (const Record& r : m_records) {
        if (r.partnerPos == 0)
            return true;
    }
    return false;
}

bool Parentheses::Delete(const Index& index)
{
    const qint32 i = indexOf(index);
    if (i < 0)
        return false;
    m_objects.remove(m_records[size_t(i)].pos);
    m_records.erase(m_records.begin() + i);
    return true;
}

std::shared_ptr<Parenthese> Parentheses::Item(const Index& index) const
{
    const qint32 i = indexOf(index);
    return i < 0 ? nullptr : itemAt(i);
}

qint32 Parentheses::indexOf(const Index& index) const
{
    return recordIndex(index, Count(), [this](const QString& key) {
        const auto pos = parsePrefixedNumber(key, u"P");
        return pos ? findByPosition(m_records, *pos, [](const Record& r) { return r.pos; }) : -1;
    });
}

std::shared_ptr<Parenthese> Parentheses::itemAt(qint32 i) const
{
    const Record& r = m_records[size_t(i)];
    std::shared_ptr<Parenthese>& object = m_objects[r.pos];
    if (!object) {
        object = std::make_shared<Parenthese>();
        object->setPos(r.pos);
        object->setSensPar(ESensPar(r.sens));
        object->setNumAbs(r.numAbs);
        object->setNumero(r.numero);
        object->setId(QStringLiteral("P") + QString::number(r.pos));
        object->setIsol(r.partnerPos == 0);
        if (r.partnerPos != 0) {
            object->setIdPaire(r.sens == ESensParOuv ? pairId(r.pos, r.partnerPos)
                                                     : pairId(r.partnerPos, r.pos));
        }
    }
    return object;
}

void Parentheses::removeAllFromLast()
{
    m_objects.clear();
    m_records.clear();
}

// Records every parenthesis outside quoted passages and pairs them on the way.
// A stack gives each opening parenthesis the first closing one at which the
// depth counted from it falls back to zero, which is the partner a forward scan
// from that opening parenthesis would find, in linear time. Every opening
// parenthesis reserves its pair's place as it is met, so the pairs come out in
// the text order of their opening parentheses; the places of the ones left
// without a partner are dropped at the end.
void Parentheses::AnalyseTexte(const QString& text, Paires& pairs, const QString& quote)
{
    m_errCitation = false;
    pairs.Vider();
    removeAllFromLast();

    if (text.size() > kMaxTextLength)
        return;
    const qint32 length = qint32(text.size());
    const QChar* chars = text.constData();
    const bool quoted = !quote.isEmpty();
    const char16_t quoteChar = quoted ? quote.front().unicode() : 0;

    std::vector<Paires::Record>& pairRecords = pairs.m_records;
    std::vector<qint32>& openStack = m_openStack;
    openStack.clear();
    bool insideQuote = false;
    qint16 all = 0;
    qint16 opening = 0;
    qint16 closing = 0;
    for (qint32 i = 0; i < length; ++i) {
        const char16_t c = chars[i].unicode();
        if (quoted && c == quoteChar)
            insideQuote = !insideQuote;
        if (insideQuote)
            continue;
        if (c == u'(') {
            openStack.push_back(qint32(m_records.size()));
            m_records.push_back({qint16(i + 1), ++opening, ++all, 0, qint16(ESensParOuv)});
            pairRecords.push_back({qint16(i + 1), 0});
        } else if (c == u')') {
            Record closer{qint16(i + 1), ++closing, ++all, 0, qint16(ESensParFer)};
            if (!openStack.empty()) {
                Record& opener = m_records[size_t(openStack.back())];
                openStack.pop_back();
                opener.partnerPos = closer.pos;
                closer.partnerPos = opener.pos;
                pairRecords[size_t(opener.numero - 1)].closePos = closer.pos;
            }
            m_records.push_back(closer);
        }
    }
    m_errCitation = insideQuote;

    if (!openStack.empty()) {
        std::erase_if(pairRecords, [](const Paires::Record& r) { return r.closePos == 0; });
    }
}

} // namespace tavrin
