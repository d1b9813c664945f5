/*
 * Builds an Error and keeps a UTF-8 copy of its description for what().
 */
#include "error.h"

namespace tavrin {

Error::Error(qint32 number, QString description)
    : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8())
{}

} // namespace tavrin
