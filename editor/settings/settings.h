#pragma once

#include "settings/baspublics.h"

#include <formula/textparams.h>
#include <platform/services.h>

#include <QFont>
#include <QRect>
#include <QStringList>

namespace brelok {

// The settings the program works with, read and written in one place, and handed to the
// dialog that changes them. The keys, sections and stored formats are those of the settings
// files the program has always written. Values are kept as stored: geometry in twips, before
// any screen has been asked where it fits.
class Settings
{
public:
    explicit Settings(platform::Services& services) : m_services(services) {}

    // The four text parameters, handed to every new tree, and the deepest nesting the checks
    // let pass.
    formula::TextParams params;
    int niveauxMax = kDefaultNiveauxMax;
    // Formulas are read completely: every call, wherever it stands, the text around kept.
    // False: the node control's own reading.
    bool completeReading = true;

    // The window's frame position and inner size, and its state: 0 normal, 1 minimised,
    // 2 maximised. The placement is written only for a normal window, so that a maximised
    // one reopens at the size it had before.
    QRect placement{100, 100, 10230, 6660};
    int windowState = 0;
    // The text pane's height (twips) and font.
    double editHeight = 975;
    QFont paneFont;
    // The tree's zoom, in percent.
    int zoom = 100;
    // The files opened or saved, the latest first, each once.
    QStringList recentFiles;

    // Reads everything; a missing or unreadable entry takes its default.
    void load();
    // Writes the placement, the pane and the zoom. A refused write is skipped: it must not
    // keep the window from closing.
    void save();

    // Reads the four parameters, the nesting limit and the reading. The four are taken as
    // stored; a limit that is not a number from 1 to 99 takes its default, and any reading
    // but "stricte" is the complete one.
    void loadParametres();
    // Writes them in that order. The first refused write stops there and is returned; what
    // was written before it stays written.
    platform::WriteResult saveParametres();

    // Puts the file first in the recent files and writes the list at once, so that a
    // second window started meanwhile sees it; a refused write is skipped.
    void rememberFile(const QString& path);
    // Takes the file out of the recent files and writes the list at once.
    void forgetFile(const QString& path);

    // Texts of the window's status panels 1 to 4 for the current parameters.
    QStringList panelTexts() const;

    platform::Services& services() const { return m_services; }

private:
    double number(const Setting& setting, double lowest, double highest) const;
    void loadRecentFiles();
    void saveRecentFiles();

    platform::Services& m_services;
};

// The recent files, the latest first, each once, at most kRecentFiles.
constexpr int kRecentFiles = 8;
QStringList withRecentFile(QStringList recent, const QString& path);

} // namespace brelok
