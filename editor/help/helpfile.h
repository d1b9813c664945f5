#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brelok {

// The help file's name; it lies in the program's folder.

// Topics the program opens by itself. The default topic is the file's first, the overview.
inline constexpr int kHelpDefaultTopic = 0;
inline constexpr int kHelpOverview = 1;
inline constexpr int kHelpPane = 2;
inline constexpr int kHelpToolbar = 3;
inline constexpr int kHelpTreeArea = 6;
inline constexpr int kHelpConditionPath = 90;
inline constexpr int kHelpSimulation = 91;
inline constexpr int kHelpChecks = 100;

struct HelpTopic
{
    int number = 0;
    QString title;
    QString body; // HTML fragment
};

// The help file: UTF-8 text made of topics, each opened by a header line
//     [topic <number>] <title>
// and followed by its body, HTML, up to the next header. Text before the first header is a free
// preamble. A body may link to another topic with <a href="topic:<number>">.
class HelpFile
{
public:
    // A file that is missing or cannot be read gives an empty help file with error() set.
    static HelpFile load(const QString& path);
    static HelpFile parse(const QString& text);

    // Why the file could not be read, in French; empty when it was read.
    QString error() const { return m_error; }
    // Lines that were left out (malformed headers, numbers used twice), in French.
    QStringList warnings() const { return m_warnings; }

    // In file order.
    QList<HelpTopic> topics() const { return m_topics; }
    bool contains(int number) const { return find(number) != nullptr; }
    // nullptr when the file has no such topic.
    const HelpTopic* find(int number) const;

private:
    QList<HelpTopic> m_topics;
    QString m_error;
    QStringList m_warnings;
};

} // namespace brelok
