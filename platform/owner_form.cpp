#include "platform/owner_form.h"

#include <QWidget>

namespace platform {

OwnerForm::~OwnerForm() = default;

OwnerForm* OwnerForm::of(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<OwnerForm*>(const_cast<QWidget*>(w)))
            return form;
    }
    return nullptr;
}

} // namespace platform
