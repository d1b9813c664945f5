/*
 * A minimal registered widget class for tests, counting live instances in a static counter that
 * the constructor raises and the destructor lowers.
 */
#include "platform/testing/dummy_control.h"

#include "platform/control_registry.h"

namespace platform::testing {

int DummyControl::s_live = 0;

QString DummyControl::classId()
{
    return QStringLiteral("Brelok.Testing.Dummy");
}

void DummyControl::registerClass()
{
    ControlRegistry::registerClass(classId(),
                                   [](QWidget* parent) { return new DummyControl(parent); });
}

DummyControl::DummyControl(QWidget* parent) : QWidget(parent)
{
    ++s_live;
}

DummyControl::~DummyControl()
{
    --s_live;
}

} // namespace platform::testing
