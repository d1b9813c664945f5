#pragma once

#include "settings/baspublics.h"

#include <formula/textparams.h>
#include <platform/services.h>

#include <QStringList>

namespace brelok {

// The settings the program works with, read and written in one place, and handed to the
// dialog that changes them. The keys, sections and stored formats are those of the settings
// files the program has always written.
class Settings
{
public:
    explicit Settings(platform::Services& services) : m_services(services) {}

    // The four text parameters, handed to every new tree, and the deepest nesting the checks
    // let pass.
    formula::TextParams params;
    int niveauxMax = kDefaultNiveauxMax;

    // Reads the four parameters and the nesting limit; a missing entry takes its default. The
    // four are taken as stored; a limit that is not a number from 1 to 99 takes its default.
    void loadParametres();
    // Writes them in that order. The first refused write stops there and is returned; what
    // was written before it stays written.
    platform::WriteResult saveParametres();

    // Texts of the window's status panels 1 to 4 for the current parameters.
    QStringList panelTexts() const;

    platform::Services& services() const { return m_services; }

private:
    platform::Services& m_services;
};

} // namespace brelok
