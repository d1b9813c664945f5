#pragma once

// The main window shown offscreen with scripted services, as the window tests open it.

#include "../ctliif/box_input.h"

#include <frmiif.h>

#include <platform/testing/scripted_services.h>

#include <QMenu>
#include <QTest>
#include <memory>

namespace testing {

// The settings of a window that reads formulas as the node control does.
inline void readStrictly(platform::testing::ScriptedServices& services)
{
    services.setStoredSetting(QStringLiteral("Brelok"), QStringLiteral("Paramètres"),
                              QStringLiteral("Lecture"), QStringLiteral("stricte"));
}

struct OpenWindow
{
    std::unique_ptr<platform::testing::ScriptedServices> services;
    std::unique_ptr<brelok::frmIif> window;

    // True once the window is shown. `strict`: the window reads formulas as the node control
    // does, one call at the start of the text, as its settings may say. `parameters`: more of
    // its stored parameters, as "Key=Value".
    bool open(QSize size = QSize(1000, 700), bool strict = false,
              const QStringList& parameters = {})
    {
        services = std::make_unique<platform::testing::ScriptedServices>();
        if (strict)
            readStrictly(*services);
        for (const QString& p : parameters)
            services->setStoredSetting(QStringLiteral("Brelok"), QStringLiteral("Paramètres"),
                                       p.section(u'=', 0, 0), p.section(u'=', 1));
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
