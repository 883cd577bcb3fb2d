#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file's whole contents, for tests that compare or damage files byte by
// byte: empty when it cannot be read.
inline QByteArray fileBytes(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Writes bytes as the whole file; false when that failed.
inline bool writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}
