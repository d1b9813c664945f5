#include "platform/services.h"

namespace platform {

Services::~Services() = default;

} // namespace platform
