#pragma once

#include <QObject>
#include <QStringList>

class QStringListModel;

// The caller numbers of this run: the log of every number received and the
// first-in, first-out list of numbers waiting to be placed in the sales
// grid. Both live in memory only. The waiting-list and log windows are
// views of it.
class RingvuQueue : public QObject
{
    Q_OBJECT
public:
    explicit RingvuQueue(QObject *parent = nullptr);

    // "number [YYYY-MM-DD HH:MM:SS]" with the program's clock.
    static QString StampedEntry(const QString &number);

    // Appends one line to the log.
    void AddMsg(const QString &line);
    const QStringList &logLines() const { return m_log; }

    // The waiting list, oldest first (each row one stamped entry).
    QStringListModel *standby() const { return m_standby; }
    QStringList standbyEntries() const;

    void AddStandbyTel(const QString &number);
    // Takes the oldest entry and gives its number (the text before its
    // first blank); empty when nothing waits. entry, when given, receives
    // the whole entry so that it can go back with ReturnStandbyEntry.
    QString PopStandbyTel(QString *entry = nullptr);
    // Puts a taken entry back at the head of the list.
    void ReturnStandbyEntry(const QString &entry);
    // Removes the given rows (any order, duplicates ignored).
    void RemoveStandbyRows(QList<int> rows);
    void ClearStandby();

signals:
    void msgAdded(const QString &line);

private:
    QStringList m_log;
    QStringListModel *m_standby;
};
