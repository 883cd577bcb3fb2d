/*
 * Gives each distinct text a dense id, in the order texts first appear, keyed by its UTF-8 bytes.
 * ranks then orders a chosen set of ids by their stored bytes. The byte-view id keeps the last
 * bytes and id, so a run of equal texts skips the hash lookup.
 */
#include "reports/data/ReportTextPool.h"

#include <algorithm>

int ReportTextPool::id(QByteArrayView utf8)
{
    // A repeat of the previous bytes returns the cached id without a lookup. The m_last check
    // keeps the cache from answering before any id was handed out.
    if (m_last >= 0 && utf8 == QByteArrayView(m_lastBytes))
        return m_last;
    m_lastBytes = QByteArray(utf8.data(), utf8.size());
    const auto it = m_ids.constFind(m_lastBytes);
    m_last = it != m_ids.cend() ? it.value() : add(m_lastBytes, QString::fromUtf8(utf8));
    return m_last;
}

int ReportTextPool::id(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const auto it = m_ids.constFind(bytes);
    return it != m_ids.cend() ? it.value() : add(bytes, text);
}

int ReportTextPool::add(const QByteArray &utf8, const QString &text)
{
    const int n = int(m_texts.size());
    m_ids.insert(utf8, n);
    // As the text reads (bytes that are no UTF-8 are written as the text shows them).
    m_utf8 << text.toUtf8();
    m_texts << text;
    return n;
}

// rank[id] is the position of id among used once used is sorted by bytes, and every id not in used
// stays -1. Example: ids 0, 1 and 2 hold "b", "a" and "c", and used is {2, 0}. Sorting gives {0,
// 2}, so rank is [0, -1, 1].
QList<int> ReportTextPool::ranks(QList<int> used) const
{
    std::sort(used.begin(), used.end(), [this](int a, int b) { return m_utf8.at(a) < m_utf8.at(b); });
    QList<int> rank(m_texts.size(), -1);
    for (qsizetype i = 0; i < used.size(); ++i)
        rank[used[i]] = int(i);
    return rank;
}
