#pragma once

// The main window shown offscreen with scripted services, as the window tests open it.

#include <frmiif.h>

#include <platform/testing/scripted_services.h>

#include <QMenu>
#include <QTest>
#include <memory>

namespace testing {

struct OpenWindow
{
    std::unique_ptr<platform::testing::ScriptedServices> services;
    std::unique_ptr<brelok::frmIif> window;

    // True once the window is shown.
    bool open(QSize size = QSize(1000, 700))
    {
        services = std::make_unique<platform::testing::ScriptedServices>();
        window = std::make_unique<brelok::frmIif>(*services);
        window->resize(size);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // Closes the menus left open and the window; whether every box had its answer.
    bool close()
    {
        const bool scripted = services->unscripted().isEmpty();
        for (QMenu* menu : window->findChildren<QMenu*>())
            menu->close();
        window.reset();
        services.reset();
        return scripted;
    }
};

} // namespace testing
