#pragma once

// The lines Qt's own code writes (its SQL drivers among them) while one of
// these lives: what a user would find on the program's standard error. The
// kit's handler is installed once and stays, passing every message on to
// the handler there was before, so that a handler the program installs
// later keeps its place.

#include <QString>
#include <QStringList>

class QtMessages
{
public:
    QtMessages();
    ~QtMessages();
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    const QStringList &lines() const { return m_lines; }
    // The lines that contain text.
    QStringList containing(const QString &text) const;

private:
    QStringList m_lines;
    QtMessages *m_outer = nullptr;
};
