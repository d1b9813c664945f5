/*
 * Implements the application's services with Qt: message, font and file dialogs, the clipboard,
 * INI settings through QSettings, help through a settable handler, and control drags. Each
 * settings call opens its own QSettings on one INI file per application, under m_settingsDir when
 * one was given. Dialogs take the active window as parent. It also converts fonts between FontSpec
 * and QFont and installs the toolkit's French texts.
 */
#include "platform/qt_services.h"

#include "platform/control_drag.h"
#include "platform/windowless_control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFileDialog>
#include <QFontDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QWidget>

namespace platform {

namespace {

// MsgIcon::None, and any value outside the enum, gives no icon.
QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString settingsKey(const QString& section, const QString& key)
{
    // Example: section "Options" and key "Zoom" give "Options/Zoom", the key Zoom in the INI group
    // [Options].
    return section + u'/' + key;
}

// NoError gives an empty text.
QString describe(QSettings::Status status)
{
    switch (status) {
    case QSettings::AccessError:
        return QStringLiteral("Le fichier des paramètres ne peut pas être écrit.");
    case QSettings::FormatError:
        return QStringLiteral("Le fichier des paramètres est mal formé.");
    case QSettings::NoError:
        break;
    }
    return {};
}

} // namespace

QtServices::QtServices() = default;

QtServices::QtServices(const QString& settingsDir) : m_settingsDir(settingsDir) {}

MsgAnswer QtServices::messageBox(const MessageRequest& request)
{
    QMessageBox box(QApplication::activeWindow());
    // An empty title falls back to the application's name.
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setText(request.text);
    box.setIcon(toQtIcon(request.icon));
    switch (request.buttons) {
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MsgButtons::SaveDiscardCancel:
        // The words every editor uses, whatever toolkit texts are installed.
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.button(QMessageBox::Save)->setText(QStringLiteral("Enregistrer"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Ne pas enregistrer"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annuler"));
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }

    // A help button is added only when a non-zero context is given.
    if (request.helpContext != 0) {
        QPushButton* help = box.addButton(QMessageBox::Help);
        // A message box closes on any of its buttons; Help must open the topic and leave the
        // question open, so it loses the box's own handler and gets ours.
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        // The lambda copies the request; using the box as context ends the connection when the box
        // is destroyed.
        QObject::connect(help, &QAbstractButton::clicked, &box,
                         [this, request] { showHelp(request.helpFile, request.helpContext); });
    }

    box.exec();
    // Ok and Cancel match no case here and fall through, as a close without any button does.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Save:
        return MsgAnswer::Save;
    case QMessageBox::Discard:
        return MsgAnswer::Discard;
    default:
        break;
    }
    // Closed without a button (Escape, window close): the box's escape answer.
    return escapeAnswer(request.buttons);
}

void QtServices::beep()
{
    QApplication::beep();
}

void QtServices::clearClipboard()
{
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}

void QtServices::setClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString QtServices::clipboardText()
{
    return QApplication::clipboard()->text(QClipboard::Clipboard);
}

std::unique_ptr<QSettings> QtServices::openSettings(const QString& app) const
{
    // With no directory, QSettings uses its per-user INI location, with the organisation and
    // application names both set to app.
    if (m_settingsDir.isEmpty())
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, app, app);
    // Example: directory "/s" and app "X" give "/s/X/X.ini".
    const QString file = m_settingsDir + u'/' + app + u'/' + app + u".ini";
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString QtServices::readSetting(const QString& app, const QString& section, const QString& key,
                                const QString& defaultValue)
{
    const auto settings = openSettings(app);
    const QVariant value = settings->value(settingsKey(section, key));
    // Only a missing key gives the default; a stored empty string comes back empty.
    return value.isValid() ? value.toString() : defaultValue;
}

WriteResult QtServices::writeSetting(const QString& app, const QString& section, const QString& key,
                                     const QString& value)
{
    const auto settings = openSettings(app);
    settings->setValue(settingsKey(section, key), value);
    // sync writes at once, so status() reflects this write; on error, the result is false with a
    // readable reason.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return {false, describe(settings->status())};
    return {};
}

WriteResult QtServices::writeSettings(const QString& app, const QString& section,
                                      const QList<std::pair<QString, QString>>& values)
{
    // All values go through one QSettings object and a single sync.
    const auto settings = openSettings(app);
    for (const auto& [key, value] : values)
        settings->setValue(settingsKey(section, key), value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return {false, describe(settings->status())};
    return {};
}

void QtServices::showHelp(const QString& helpFile, int topic)
{
    // Without a handler, help requests do nothing.
    if (helpHandler)
        helpHandler(helpFile, topic);
}

std::optional<FontSpec> QtServices::chooseFont(const FontSpec& initial)
{
    bool accepted = false;
    const QFont font =
        QFontDialog::getFont(&accepted, toQFont(initial), QApplication::activeWindow());
    // A cancelled dialog yields no font.
    if (!accepted)
        return std::nullopt;
    return toFontSpec(font);
}

std::optional<SaveAnswer> QtServices::saveFile(const SaveRequest& request)
{
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), request.caption, request.proposed,
        request.filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return std::nullopt;
    // A filter that is not in the request's list (index -1) counts as the first one.
    return SaveAnswer{path, int(qMax<qsizetype>(0, request.filters.indexOf(filter)))};
}

std::optional<QString> QtServices::openFile(const SaveRequest& request)
{
    const QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), request.caption,
                                     request.proposed, request.filters.join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void QtServices::startDrag(QObject* control, QPoint grabPointPixels)
{
    if (control == nullptr)
        return;
    // The drag is a child of the control. QDrag takes ownership of the released mime data, and
    // exec blocks until the drop ends.
    auto* drag = new QDrag(control);
    drag->setMimeData(encodeControlDrag({control->objectName(), grabPointPixels}).release());
    if (auto* widget = qobject_cast<QWidget*>(control))
        drag->setPixmap(widget->grab());
    else if (auto* windowless = qobject_cast<WindowlessControl*>(control))
        drag->setPixmap(windowless->grab());
    // The hot spot keeps the image at the same offset from the cursor as the point where the
    // control was grabbed.
    drag->setHotSpot(grabPointPixels);
    drag->exec(Qt::MoveAction);
}

QFont toQFont(const FontSpec& wanted)
{
    QFont font(wanted.family);
    // A size of 0 or less keeps the font's default size.
    if (wanted.pointSize > 0)
        font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    return font;
}

FontSpec toFontSpec(const QFont& font)
{
    return {font.family(), font.pointSizeF(), font.bold(), font.italic()};
}

bool installFrenchToolkitTexts()
{
    // The translator is a child of the application, so it lives as long as the application. The
    // qtbase French file is looked up in Qt's translations directory; when it is missing, the
    // translator is deleted and false is returned.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace platform
