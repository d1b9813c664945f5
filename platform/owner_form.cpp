/*
 * Finds the owner form of an object by checking the object and then each parent.
 */
#include "platform/owner_form.h"

#include <QObject>

namespace platform {

OwnerForm::~OwnerForm() = default;

OwnerForm* OwnerForm::of(const QObject* object)
{
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        // dynamic_cast cannot drop const, so the pointer is unconstified for the test.
        if (auto* form = dynamic_cast<OwnerForm*>(const_cast<QObject*>(o)))
            return form;
    }
    return nullptr;
}

} // namespace platform
