#pragma once

#include <QMetaType>
#include <QString>
#include <vector>

namespace morvane {

enum ESelectedPart : qint32 {
    ESelectedPartAucun = 0,
    ESelectedPartCond = 1,
    ESelectedPartVrai = 2,
    ESelectedPartFaux = 3,
};

enum ETpVal : qint32 {
    ETpValErr = -1,
    ETpValVide = 0,
    ETpValString = 1,
    ETpValIif = 2,
};

// An anchor point of a node for the connector lines, in twips.
struct PointAncr
{
    qint32 X = 0;
    qint32 Y = 0;
    bool operator==(const PointAncr&) const = default;
};

// System colours of a value label, as colour values with the system-colour bit.
constexpr qint32 kColorWindow = qint32(0x80000005u);
constexpr qint32 kColorButtonFace = qint32(0x8000000Fu);

// The layout table of one Arrange run: one row per node, filled in visiting
// order. A row whose Rang is 0 is free.
struct LayoutRow
{
    qint16 rang = 0;
    qint16 niveau = 0;
    QString id;
    qint32 rightLimit = 0;
    qint32 top = 0;
};

class LayoutTable
{
public:
    explicit LayoutTable(qint16 rows) : m_rows(size_t(qMax<qint16>(rows, 0)) + 1) {}

    qint32 rowCount() const { return qint32(m_rows.size()) - 1; }
    LayoutRow& row(qint32 r) { return m_rows[size_t(r)]; }
    const LayoutRow& row(qint32 r) const { return m_rows[size_t(r)]; }

    // The first free row from row 2 on; 0 when the table is full. Rows fill in
    // order, so this is the row after the last filled one.
    qint32 firstFreeRow() const;
    // The nearest row before `r` on level `niveau`; 0 when there is none.
    qint32 previousRowOfLevel(qint32 r, qint16 niveau) const;
    // Records that row `r` now holds a node of level `niveau` (rows are filled in increasing
    // order).
    void markFilled(qint32 r, qint16 niveau);

private:
    std::vector<LayoutRow> m_rows; // index 0 unused: rows are numbered from 1
    qint32 m_lastFilled = 0;
    std::vector<qint32> m_lastRowOfLevel; // indexed by level: the last row filled on it
};

} // namespace morvane

Q_DECLARE_METATYPE(morvane::PointAncr)
