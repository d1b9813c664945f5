#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace brelok {

// The find bar over the tree: what to look for, and "n / m". Enter goes to the next match,
// Shift+Enter to the previous one, Escape closes the bar.
class FindBar : public QFrame
{
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    void setStatus(const QString& status);
    QString status() const;

Q_SIGNALS:
    void textChanged(const QString& text);
    void step(bool forward);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    QLabel* m_status;
};

} // namespace brelok
