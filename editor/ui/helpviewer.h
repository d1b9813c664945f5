#pragma once

#include "help/helpfile.h"

#include <QWidget>

class QListWidget;
class QTextBrowser;
class QUrl;

namespace platform {
class QtServices;
class Services;
} // namespace platform

namespace brelok {

// The dynamic property that carries a widget's help topic number, read by the context help.
inline constexpr char kHelpContextProperty[] = "helpContextId";
void setHelpContext(QWidget* widget, int topic);
// The topic of the widget or, failing that, of its nearest ancestor that has one; 0 when none has.
int helpContextOf(const QWidget* widget);
// The topic at a point of a widget: on a surface, the windowless control's there, else the
// widget's own as helpContextOf() finds it.
int helpContextAt(const QWidget* widget, QPoint pos);

// Non-modal window showing one topic of the help file at a time, with the list of all topics
// beside it to move around.
class HelpViewer : public QWidget
{
    Q_OBJECT

public:
    // A window of its own even with a parent; the parent only owns it.
    explicit HelpViewer(QWidget* parent = nullptr);

    void setHelpFile(const HelpFile& file);
    // Topic 0 or less is the first topic of the file. An unknown number leaves a page that says
    // so and returns false.
    bool showTopic(int number);
    int currentTopic() const { return m_current; }

private:
    void followLink(const QUrl& url);

    HelpFile m_file;
    int m_current = 0;
    QListWidget* m_list;
    QTextBrowser* m_page;
};

// Opens `file` at `topic` in the viewer owned by `owner` (created on first use). A help file that
// cannot be read is reported in a message box through `services` instead; then nullptr.
HelpViewer* showHelpTopic(platform::Services& services, QWidget* owner, const QString& file,
                          int topic);

// Makes `services` answer every help request with showHelpTopic(); `owner` is the program's main
// window, which owns the viewer.
void installHelpHandler(platform::QtServices& services, QWidget* owner);

} // namespace brelok
