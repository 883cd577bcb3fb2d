/*
 * Keeps the run's log as a QStringList and the waiting list as a QStringListModel owned by the
 * queue, so attached views follow row changes directly. Entries are stamped as "number [time]".
 * PopStandbyTel cuts the number back out as the text before the first blank and can hand out the
 * whole entry, so that ReturnStandbyEntry restores it unchanged.
 */
#include "messaging/RingvuQueue.h"

#include "platform/Clock.h"

#include <QStringListModel>
#include <algorithm>

using namespace Qt::StringLiterals;

RingvuQueue::RingvuQueue(QObject *parent)
    : QObject(parent)
    , m_standby(new QStringListModel(this))
{
}

QString RingvuQueue::StampedEntry(const QString &number)
{
    // The number comes first and a blank follows it, which is what PopStandbyTel splits on.
    return number + u" ["_s + Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u']';
}

void RingvuQueue::AddMsg(const QString &line)
{
    m_log.append(line);
    emit msgAdded(line);
}

QStringList RingvuQueue::standbyEntries() const
{
    return m_standby->stringList();
}

void RingvuQueue::AddStandbyTel(const QString &number)
{
    const int row = m_standby->rowCount();
    m_standby->insertRows(row, 1);
    m_standby->setData(m_standby->index(row), StampedEntry(number));
}

QString RingvuQueue::PopStandbyTel(QString *entry)
{
    if (m_standby->rowCount() == 0)
        return {};
    const QString first = m_standby->index(0).data().toString();
    m_standby->removeRows(0, 1);
    if (entry)
        *entry = first;
    const qsizetype blank = first.indexOf(u' ');
    // An entry with no blank gives an empty number, and InsertCallerClient treats that as nothing
    // to place.
    return blank < 0 ? QString() : first.left(blank);
}

void RingvuQueue::ReturnStandbyEntry(const QString &entry)
{
    m_standby->insertRows(0, 1);
    m_standby->setData(m_standby->index(0), entry);
}

void RingvuQueue::RemoveStandbyRows(QList<int> rows)
{
    // From the bottom up, so that each row number still means its entry.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // After the descending sort, duplicates sit next to each other, so unique removes them. For
    // example, {2,0,2} becomes {2,0}; out-of-range rows are then skipped.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (row >= 0 && row < m_standby->rowCount())
            m_standby->removeRows(row, 1);
    }
}

void RingvuQueue::ClearStandby()
{
    m_standby->removeRows(0, m_standby->rowCount());
}
