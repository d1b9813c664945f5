/*
 * Declares the pair object given to clients: a public Id, plus the Ids of its two parentheses ("P"
 * and a position), which only Paires and Parenthexte set and read.
 */
#pragma once

#include <QString>

namespace tavrin {

// One matched pair of parentheses. Id is "<opening position>-<closing position>".
class Paire
{
public:
    Paire() = default;

    QString Id() const { return m_id; }

private:
    friend class Paires;
    friend class Parenthexte;

    void setId(const QString& value);
    QString IdParOuvr() const { return m_idParOuvr; }
    QString IdParFerm() const { return m_idParFerm; }
    void setIdParOuvr(const QString& value) { m_idParOuvr = value; }
    void setIdParFerm(const QString& value) { m_idParFerm = value; }

    QString m_id;
    QString m_idParOuvr;
    QString m_idParFerm;
    bool m_idSet = false;
};

} // namespace tavrin
