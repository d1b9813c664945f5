#pragma once

#include "index.h"
#include "parenthese.h"

#include "positionindex.h"

#include <memory>
#include <vector>

namespace tavrin {

class Paires;

// The parentheses of the last analysed text, in text order, keyed by their Id
// ("P" and the position). Item and Delete absorb a missing item.
//
// Items are kept as small records and turned into Parenthese objects only when
// a client asks for one; an object, once handed out, is the one every later
// look-up returns, and it stays valid after the collection lets go of it.
class Parentheses
{
public:
    // True at the first isolated parenthesis; false for an empty collection.
    bool ParErr() const;
    qint32 Count() const { return qint32(m_records.size()); }
    // Removes the item at that position or with that key; false when there is none.
    bool Delete(const Index& index);
    // The item at that position or with that key; null when there is none.
    std::shared_ptr<Parenthese> Item(const Index& index) const;
    std::shared_ptr<Parenthese> operator[](const Index& index) const { return Item(index); }

    class const_iterator
    {
    public:
        const_iterator(const Parentheses* owner, qint32 i) : m_owner(owner), m_i(i) {}
        std::shared_ptr<Parenthese> operator*() const { return m_owner->itemAt(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const Parentheses* m_owner;
        qint32 m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

private:
    friend class Parenthexte;

    struct Record
    {
        qint16 pos;
        qint16 numero;
        qint16 numAbs;
        qint16 partnerPos; // 0 while isolated
        qint16 sens;       // an ESensPar value
    };

    Parentheses() = default;

    bool ErrCitation() const { return m_errCitation; }
    void AnalyseTexte(const QString& text, Paires& pairs, const QString& quote);
    void removeAllFromLast();
    qint32 indexOf(const Index& index) const;
    std::shared_ptr<Parenthese> itemAt(qint32 i) const;

    std::vector<Record> m_records;
    std::vector<qint32> m_openStack; // scratch space of the pairing, kept between analyses
    mutable HandedOut<Parenthese> m_objects;
    bool m_errCitation = false;
};

} // namespace tavrin
