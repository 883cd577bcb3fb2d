#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

// The engine's quick check of every page of a database file (Schema::
// checkPages), run on a thread of its own through a read-only connection of
// its own, so that the start of the program need not wait for it: on a shop
// of a million sale lines it reads the whole file, several times as long as
// the rest of the start.
class BackgroundPageCheck : public QObject
{
    Q_OBJECT

public:
    enum class Outcome { Running, Sound, Damaged, NotChecked };

    explicit BackgroundPageCheck(const QString &file, QObject *parent = nullptr);
    // Waits for the check to end.
    ~BackgroundPageCheck() override;

    void start();
    // Blocks until the check has ended and returns its outcome.
    Outcome wait();
    Outcome outcome() const;
    // The engine's findings for the user when damaged; the reason when not checked.
    QString problem() const;

signals:
    // On the thread of this object, once the check has ended.
    void finished(BackgroundPageCheck::Outcome outcome);

private:
    void run();

    QString m_file;
    std::unique_ptr<QThread> m_thread;
    // Written by the check's thread before it ends, read after.
    Outcome m_result = Outcome::NotChecked;
    QString m_problem;
};
