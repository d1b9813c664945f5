/*
 * Looks pairs up by 1-based position or by an "<opening>-<closing>" key, raises an Error when none
 * matches, and makes a Paire object for a record only when one is first requested, caching it by
 * opening position.
 */
#include "paires.h"

#include "error.h"

namespace tavrin {

void Paires::Delete(const Index& index)
{
    const qint32 i = indexOf(index);
    if (i < 0)
        raiseMissing(index);
    // The cached object goes with the record; anyone still holding it keeps a valid Paire.
    m_objects.remove(m_records[size_t(i)].openPos);
    m_records.erase(m_records.begin() + i);
}

std::shared_ptr<Paire> Paires::Item(const Index& index) const
{
    const qint32 i = indexOf(index);
    if (i < 0)
        raiseMissing(index);
    return itemAt(i);
}

void Paires::raiseMissing(const Index& index) const
{
    if (index.isKey()) {
        throw Error(Error::kInvalidCall, QStringLiteral("Aucune paire de parenthèses n'a la clé ") +
                                             index.toString() + u'.');
    }
    throw Error(Error::kSubscriptOutOfRange,
                QStringLiteral("Aucune paire de parenthèses à l'indice ") + index.toString() +
                    u'.');
}

qint32 Paires::indexOf(const Index& index) const
{
    // "<opening>-<closing>": look the opening position up, then check the closing one.
    return recordIndex(index, Count(), [this](const QString& key) {
        const qsizetype dash = key.indexOf(u'-');
        if (dash < 0)
            return -1;
        // An empty prefix accepts any digits, so "2-9" yields 2 and 9, while "02-9" or "2-" is
        // refused.
        const auto openPos = parsePrefixedNumber(QStringView(key).left(dash), u"");
        const auto closePos = parsePrefixedNumber(QStringView(key).mid(dash + 1), u"");
        if (!openPos || !closePos)
            return -1;
        const qint32 i =
            findByPosition(m_records, *openPos, [](const Record& r) { return r.openPos; });
        // Records run in opening order, so the binary search finds opening 2; the key matches only
        // if that pair also closes at 9.
        return (i >= 0 && m_records[size_t(i)].closePos == *closePos) ? i : -1;
    });
}

std::shared_ptr<Paire> Paires::itemAt(qint32 i) const
{
    const Record& r = m_records[size_t(i)];
    // Callers pass an index within 0..Count()-1; operator[] inserts an empty pointer on first use,
    // so the object is built once and reused.
    std::shared_ptr<Paire>& object = m_objects[r.openPos];
    if (!object) {
        object = std::make_shared<Paire>();
        object->setIdParOuvr(QStringLiteral("P") + QString::number(r.openPos));
        object->setIdParFerm(QStringLiteral("P") + QString::number(r.closePos));
        object->setId(QString::number(r.openPos) + u'-' + QString::number(r.closePos));
    }
    return object;
}

std::vector<Paires::Positions> Paires::positions() const
{
    std::vector<Positions> out;
    out.reserve(m_records.size());
    for (const Record& r : m_records)
        out.push_back({r.openPos, r.closePos});
    return out;
}

void Paires::Vider()
{
    m_objects.clear();
    m_records.clear();
}

} // namespace tavrin
