/*
 * Provides context help and the help window. Topic numbers are stored as a widget property and
 * looked up through the parent chain or a surface's windowless control. The window lists a file's
 * topics beside the page of one topic. showHelpTopic() loads the file and reuses or creates the
 * owner's viewer; while a modal window is open, it lends the viewer to that window through a
 * ModalLoan, which hands it back when the window hides. installHelpHandler() routes every help
 * request of the services to showHelpTopic().
 */
#include "ui/helpviewer.h"

#include <platform/control_surface.h>
#include <platform/qt_services.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTextBrowser>

namespace brelok {

void setHelpContext(QWidget* widget, int topic)
{
    widget->setProperty(kHelpContextProperty, topic);
}

int helpContextOf(const QWidget* widget)
{
    // Walks up through the parents; a widget without the property reads as 0, so the first
    // positive topic wins. A field with no topic inside a group box with topic 20 gives 20.
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const int topic = widget->property(kHelpContextProperty).toInt();
        if (topic > 0)
            return topic;
    }
    return 0;
}

int helpContextAt(const QWidget* widget, QPoint pos)
{
    // On a control surface, the windowless control under the point answers first, given the point
    // in its own coordinates. A topic of 0 or less falls back to the widget's chain.
    if (const auto* surface = qobject_cast<const platform::ControlSurface*>(widget))
        if (const platform::WindowlessControl* control = surface->controlAt(pos))
            if (const int topic = control->helpContextAt(pos - control->pos()); topic > 0)
                return topic;
    return helpContextOf(widget);
}

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), m_list(new QListWidget), m_page(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Aide de Brelok"));
    // The browser opens no links itself; anchorClicked goes to followLink(), which handles only
    // topic links.
    m_page->setOpenLinks(false);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_list);
    splitter->addWidget(m_page);
    // Stretch goes to the page, so widening the window widens the text, not the list.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 520});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);
    resize(780, 500);

    // Rows map one to one to the file's topics, since setHelpFile() adds them in that order; a row
    // of -1 after clearing is ignored.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_file.topics().size())
            showTopic(m_file.topics().at(row).number);
    });
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
}

void HelpViewer::setHelpFile(const HelpFile& file)
{
    m_file = file;
    // Blocked so that clearing and refilling the list does not select rows and show topics before
    // the caller chooses one.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const HelpTopic& topic : m_file.topics()) {
        m_list->addItem(topic.title);
        m_list->item(m_list->count() - 1)->setToolTip(topic.title);
    }
    // No topic is current until showTopic() is called.
    m_current = 0;
}

bool HelpViewer::showTopic(int number)
{
    const QList<HelpTopic> topics = m_file.topics();
    // With an empty file the number stays as given and the not-found page follows.
    if (number <= 0 && !topics.isEmpty())
        number = topics.first().number;

    // Without this, setCurrentRow() below would fire currentRowChanged and call showTopic() again.
    const QSignalBlocker blocker(m_list);
    // A linear search by topic number; the first row with that number wins.
    for (qsizetype row = 0; row < topics.size(); ++row) {
        if (topics.at(row).number != number)
            continue;
        m_current = number;
        m_list->setCurrentRow(int(row));
        // The title is escaped; the body goes in as the HTML the file holds.
        m_page->setHtml(QStringLiteral("<h2>") + topics.at(row).title.toHtmlEscaped() +
                        QStringLiteral("</h2>") + topics.at(row).body);
        setWindowTitle(QStringLiteral("Aide de Brelok - ") + topics.at(row).title);
        return true;
    }
    // An unknown number clears the selection, so no list row claims the page.
    m_current = 0;
    m_list->setCurrentRow(-1);
    m_page->setHtml(QStringLiteral("<p>La rubrique d'aide n° ") + QString::number(number) +
                    QStringLiteral(" n'existe pas dans le fichier d'aide.</p>"));
    setWindowTitle(QStringLiteral("Aide de Brelok"));
    return false;
}

void HelpViewer::followLink(const QUrl& url)
{
    // Only the topic scheme is followed, with the number as the path: topic:30 shows topic 30. A
    // path that is not a number reads as 0, which shows the first topic.
    if (url.scheme() == u"topic")
        showTopic(url.path().toInt());
}

namespace {
// Gives a help window back to its owner once the modal window it was lent to hides.
class ModalLoan : public QObject
{
public:
    // Being parented to the modal window, the loan is deleted with that window even if it never
    // hides.
    ModalLoan(HelpViewer* viewer, QWidget* owner, QWidget* modal)
        : QObject(modal), m_viewer(viewer), m_owner(owner)
    {
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the hide ends the loan. Returning false lets every event, the hide included, still
        // reach the modal window.
        if (event->type() != QEvent::Hide)
            return false;
        // QPointer turns a viewer or owner deleted during the loan into null; a null owner makes
        // the viewer a parentless window.
        if (m_viewer) {
            // setParent() hides a widget, so visibility and geometry are read first and restored
            // afterwards.
            const bool shown = m_viewer->isVisible();
            const QRect where = m_viewer->geometry();
            m_viewer->setParent(m_owner, Qt::Window);
            m_viewer->setGeometry(where);
            if (shown)
                m_viewer->show();
        }
        // Deleted later, not at once, because the filter is still running inside the modal
        // window's event dispatch.
        deleteLater();
        return false;
    }

private:
    QPointer<HelpViewer> m_viewer;
    QPointer<QWidget> m_owner;
};

// A modal window (a message box with a Help button, the configuration dialog) blocks
// every window but its own. While one waits, the help window becomes one of its
// windows, so that it can be read, scrolled, followed and closed; it goes back to its
// owner when the modal window closes.
void lendToModal(HelpViewer* viewer, QWidget* owner)
{
    QWidget* modal = QApplication::activeModalWidget();
    // Nothing to do without a modal window, when the viewer is itself the modal window, or when it
    // is already lent to this one.
    if (!modal || modal == viewer || viewer->parentWidget() == modal)
        return;
    const QRect where = viewer->geometry();
    viewer->setParent(modal, Qt::Window);
    viewer->setGeometry(where);
    // The loan is heap-allocated and owned by the modal window.
    new ModalLoan(viewer, owner, modal);
}
} // namespace

HelpViewer* showHelpTopic(platform::Services& services, QWidget* owner, const QString& file,
                          int topic)
{
    // The file is read again on every request, so a changed file is shown as it now is.
    const HelpFile help = HelpFile::load(file);
    if (!help.error().isEmpty()) {
        services.messageBox(
            {help.error(), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
        return nullptr;
    }

    HelpViewer* viewer = nullptr;
    // The owner's viewer is a direct child; while it is lent out, the active modal window holds it
    // instead.
    if (owner != nullptr)
        viewer = owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
    if (viewer == nullptr && QApplication::activeModalWidget() != nullptr)
        viewer = QApplication::activeModalWidget()->findChild<HelpViewer*>(
            QString(), Qt::FindDirectChildrenOnly);
    if (viewer == nullptr) {
        viewer = new HelpViewer(owner);
        // With no owner nothing else would delete the viewer, so closing it deletes it.
        if (owner == nullptr)
            viewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    viewer->setHelpFile(help);
    viewer->showTopic(topic);
    // Lending comes before show(), because reparenting hides the viewer.
    lendToModal(viewer, owner);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

void installHelpHandler(platform::QtServices& services, QWidget* owner)
{
    // services is captured by reference and must outlive the handler. The owner is held by a
    // QPointer, so once the owner is destroyed, help opens in an unowned viewer.
    services.helpHandler = [&services, owner = QPointer<QWidget>(owner)](const QString& file,
                                                                         int topic) {
        showHelpTopic(services, owner, file, topic);
    };
}

} // namespace brelok
