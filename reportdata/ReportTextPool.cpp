/*
 * Interns texts by their UTF-8 bytes and hands out ids 0, 1, 2 in first-seen order. The look-up
 * keys are views into m_raw; m_utf8 and m_texts hold, per id, the text as QString reads it and its
 * UTF-8.
 */
#include "reportdata/ReportTextPool.h"

#include <algorithm>

int ReportTextPool::id(QByteArrayView utf8)
{
    const std::string_view bytes(utf8.data(), size_t(utf8.size()));
    // m_last >= 0 keeps this shortcut off until a first text is known.
    if (m_last >= 0 && bytes == m_lastBytes)
        return m_last;
    const auto it = m_ids.find(bytes);
    if (it != m_ids.end()) {
        m_lastBytes = it->first;
        m_last = it->second;
    } else {
        m_last = add(QByteArray(utf8.data(), utf8.size()), QString::fromUtf8(utf8));
        // The cached view points into the pool's own copy, since the caller's bytes need not
        // outlive the call.
        m_lastBytes = std::string_view(m_raw.last().constData(), size_t(m_raw.last().size()));
    }
    return m_last;
}

int ReportTextPool::id(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const auto it = m_ids.find(std::string_view(bytes.constData(), size_t(bytes.size())));
    // This overload leaves the last-read shortcut as it was.
    return it != m_ids.end() ? it->second : add(bytes, text);
}

int ReportTextPool::add(const QByteArray &utf8, const QString &text)
{
    const int n = int(m_texts.size());
    m_raw << utf8;
    m_ids.emplace(std::string_view(m_raw.last().constData(), size_t(utf8.size())), n);
    // As the text reads (bytes that are no UTF-8 are written as the text shows them).
    m_utf8 << text.toUtf8();
    m_texts << text;
    return n;
}

QList<int> ReportTextPool::ranks(QList<int> used) const
{
    // Sorts the ids by the bytes of m_utf8; for used {3, 1} with texts "b" and "a", rank[1] is 0,
    // rank[3] is 1, every other id -1.
    std::sort(used.begin(), used.end(), [this](int a, int b) { return m_utf8.at(a) < m_utf8.at(b); });
    QList<int> rank(m_texts.size(), -1);
    for (qsizetype i = 0; i < used.size(); ++i)
        rank[used[i]] = int(i);
    return rank;
}
