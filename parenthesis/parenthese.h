#pragma once

#include <QString>

namespace tavrin {

enum ESensPar : qint32 {
    ESensParOuv = 1, // opening parenthesis
    ESensParFer = 2, // closing parenthesis
};

// One parenthesis found outside quoted text. Clients read it; only the library
// sets its values. Pos, Id, SensPar, Numero and NumAbs are write-once.
class Parenthese
{
public:
    Parenthese() = default;

    qint16 Pos() const { return m_pos; }
    QString Id() const { return m_id; }
    ESensPar SensPar() const { return m_sensPar; }
    qint16 Numero() const { return m_numero; }
    qint16 NumAbs() const { return m_numAbs; }
    bool Isol() const { return m_isol; }

private:
    friend class Parentheses;
    friend class Parenthexte;

    void setPos(qint16 value);
    void setId(const QString& value);
    void setSensPar(ESensPar value);
    void setNumero(qint16 value);
    void setNumAbs(qint16 value);
    void setIsol(bool value) { m_isol = value; }
    void setIdPaire(const QString& value) { m_idPaire = value; }
    QString IdPaire() const { return m_idPaire; }

    qint16 m_pos = 0;
    qint16 m_numero = 0;
    qint16 m_numAbs = 0;
    ESensPar m_sensPar = ESensPar(0);
    QString m_id;
    QString m_idPaire;
    bool m_isol = false;
    bool m_posSet = false;
    bool m_idSet = false;
    bool m_sensParSet = false;
    bool m_numeroSet = false;
    bool m_numAbsSet = false;
};

} // namespace tavrin
