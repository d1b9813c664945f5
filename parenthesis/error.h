#pragma once

#include <QString>
#include <exception>

namespace tavrin {

// The one error type that reaches callers of the Brelok libraries: a number and
// a description, like an automation error. Errors a member absorbs never get here.
class Error : public std::exception
{
public:
    Error(qint32 number, QString description);

    qint32 number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

    // Object-defined errors start at this base (0x80040000).
    static constexpr qint32 kObjectErrorBase = qint32(0x80040000u);
    // Classic run-time error numbers used by the libraries.
    static constexpr qint32 kInvalidCall = 5;
    static constexpr qint32 kSubscriptOutOfRange = 9;
    static constexpr qint32 kOverflow = 6;
    static constexpr qint32 kTypeMismatch = 13;
    static constexpr qint32 kObjectNotSet = 91;

private:
    qint32 m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace tavrin
