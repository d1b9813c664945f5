#pragma once

#include "settings/settings.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace platform {
class Services;
}

namespace brelok {

// The configuration dialog of the four text parameters, of the nesting limit of the checks and
// of how formulas are read:
// it checks them, stores them in the settings, and shows the parameters in the
// main window's status panels 1 to 4.
class FrmConfig : public QDialog
{
    Q_OBJECT

public:
    // Writes one status panel (1 to 4) of the main window.
    using PanelWriter = std::function<void(int panel, const QString& text)>;

    // `settings` is not owned and must outlive the dialog.
    explicit FrmConfig(Settings& settings, PanelWriter writePanel = {}, QWidget* parent = nullptr);

    // Fills the fields from the settings, shows the dialog modally and returns whether new
    // parameters were validated and stored during this showing.
    bool ShowConfig();

protected:
    // Shows the dialog modally and returns when it is closed; tests replace it to play the user.
    virtual void execModal();

private:
    void cmdOk_Click();
    void refuse(QLineEdit* field, const QString& message);
    void storeParametres();
    void applyPreset(int index);
    void showMatchingPreset();

    Settings& m_settings;
    platform::Services& m_services;
    PanelWriter m_writePanel;
    bool mbModifie = false;

    QGroupBox* Frame1;
    QLabel* lblConfig[4];
    QLineEdit* txtFonction;
    QLineEdit* txtSeparateur;
    QLineEdit* txtSaut;
    QLineEdit* txtCitation;
    QLabel* lblPrereglage;
    QComboBox* cboPrereglage;
    QLabel* lblNiveaux;
    QSpinBox* spnNiveaux;
    QLabel* lblLecture;
    QComboBox* cboLecture; // 0: complete, 1: the node control's own reading
    QPushButton* cmdOk;
    QPushButton* cmdAnnuler;
};

} // namespace brelok
