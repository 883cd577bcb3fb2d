#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <string_view>
#include <unordered_map>

// The texts of one report build (names, dates, labels), each kept once: as
// UTF-8 for the work table's bound cells and as text for the window. A
// text read from the engine goes through QString once, however often the
// rows repeat it.
class ReportTextPool
{
public:
    // The text read last is found without a look-up: rows read in order
    // repeat their dates and names one after another.
    int id(QByteArrayView utf8);
    int id(const QString &text);

    qsizetype size() const { return m_texts.size(); }
    const QByteArray &utf8(int id) const { return m_utf8.at(id); }
    const QString &text(int id) const { return m_texts.at(id); }
    const QStringList &texts() const { return m_texts; }

    // The rank of each of the given texts in the engine's order of texts
    // (their UTF-8 bytes); -1 for every other text of the pool.
    QList<int> ranks(QList<int> used) const;

private:
    int add(const QByteArray &utf8, const QString &text);

    // By the bytes as read, which m_raw keeps (a QByteArray's bytes stay
    // put when the list grows).
    std::unordered_map<std::string_view, int> m_ids;
    QList<QByteArray> m_raw;
    int m_last = -1;
    std::string_view m_lastBytes;   // as read, of m_last
    QList<QByteArray> m_utf8;
    QStringList m_texts;
};
