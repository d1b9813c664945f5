#pragma once

#include <QString>
#include <QWidget>

namespace platform::testing {

// A bare control class for tests of forms and collections that must not depend on the node
// library. It counts the live instances, so that tests can check what was destroyed.
class DummyControl : public QWidget
{
    Q_OBJECT

public:
    static QString classId(); // "Brelok.Testing.Dummy"
    // Registers the class with ControlRegistry; calling it again is harmless.
    static void registerClass();
    static int liveCount() { return s_live; }

    explicit DummyControl(QWidget* parent = nullptr);
    ~DummyControl() override;

private:
    static int s_live;
};

} // namespace platform::testing
