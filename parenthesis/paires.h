#pragma once

#include "index.h"
#include "paire.h"

#include "positionindex.h"

#include <memory>
#include <vector>

namespace tavrin {

// The matched pairs of the last analysed text, in the text order of their
// opening parentheses, keyed by their Id ("2-9"). Item and Delete raise an
// Error for a missing pair.
class Paires
{
public:
    qint32 Count() const { return qint32(m_records.size()); }
    // Removes the pair at that position or with that key; throws Error when there is none.
    void Delete(const Index& index);
    // The pair at that position or with that key; throws Error when there is none.
    std::shared_ptr<Paire> Item(const Index& index) const;
    std::shared_ptr<Paire> operator[](const Index& index) const { return Item(index); }

    class const_iterator
    {
    public:
        const_iterator(const Paires* owner, qint32 i) : m_owner(owner), m_i(i) {}
        std::shared_ptr<Paire> operator*() const { return m_owner->itemAt(m_i); }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const Paires* m_owner;
        qint32 m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, Count()}; }

    // The opening and closing positions (1-based) of every pair, in the collection's
    // order, without making an object of each: for a reader that needs them all.
    struct Positions
    {
        qint16 opening;
        qint16 closing;
    };
    std::vector<Positions> positions() const;

private:
    friend class Parentheses;
    friend class Parenthexte;

    struct Record
    {
        qint16 openPos;
        qint16 closePos; // 0 while the analysis has not found it
    };

    Paires() = default;

    void Vider();
    qint32 indexOf(const Index& index) const;
    std::shared_ptr<Paire> itemAt(qint32 i) const;
    [[noreturn]] void raiseMissing(const Index& index) const;

    std::vector<Record> m_records;
    mutable HandedOut<Paire> m_objects;
};

} // namespace tavrin
