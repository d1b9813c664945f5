#include "paires.h"

#include "error.h"

namespace tavrin {

void Paires::Delete(const Index& index)
{
    const qint32 i = indexOf(index);
    if (i < 0)
        raiseMissing(index);
    m_records.erase(m_records.begin() + i);
    if (qint32(m_objects.size()) > i)
        m_objects.erase(m_objects.begin() + i);
    m_byOpenPos.invalidate();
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
    if (!index.isKey()) {
        const qint64 p = index.position();
        return (p >= 1 && p <= Count()) ? qint32(p - 1) : -1;
    }
    // "<opening>-<closing>": look the opening position up, then check the closing one.
    const QString& key = index.key();
    const qsizetype dash = key.indexOf(u'-');
    if (dash < 0)
        return -1;
    const auto openPos = parsePrefixedNumber(QStringView(key).left(dash), u"");
    const auto closePos = parsePrefixedNumber(QStringView(key).mid(dash + 1), u"");
    if (!openPos || !closePos)
        return -1;
    if (!m_byOpenPos.isBuilt())
        m_byOpenPos.build(m_records, [](const Record& r) { return r.openPos; });
    const qint32 i = m_byOpenPos.find(*openPos);
    return (i >= 0 && m_records[size_t(i)].closePos == *closePos) ? i : -1;
}

std::shared_ptr<Paire> Paires::itemAt(qint32 i) const
{
    if (m_objects.size() < m_records.size())
        m_objects.resize(m_records.size());
    std::shared_ptr<Paire>& object = m_objects[size_t(i)];
    if (!object) {
        const Record& r = m_records[size_t(i)];
        object = std::make_shared<Paire>();
        object->setIdParOuvr(QStringLiteral("P") + QString::number(r.openPos));
        object->setIdParFerm(QStringLiteral("P") + QString::number(r.closePos));
        object->setId(QString::number(r.openPos) + u'-' + QString::number(r.closePos));
    }
    return object;
}

void Paires::Vider()
{
    while (!m_objects.empty())
        m_objects.pop_back();
    m_records.clear();
    m_byOpenPos.invalidate();
}

} // namespace tavrin
