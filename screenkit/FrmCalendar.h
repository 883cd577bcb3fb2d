#pragma once

#include <QDialog>
#include <QString>

class QCalendarWidget;
class QDate;

// The date picker: a small fixed window filled by a month calendar. A click
// on a day or Enter picks the date and closes it; Escape closes it and keeps
// the text it had.
class FrmCalendar : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCalendar(QWidget *parent = nullptr);

    // The picked date as "YYYY-MM-DD"; before a pick, the start text when it
    // read as a date (as the caller wrote it), else empty.
    QString Text() const { return m_text; }
    // A text that reads as a date is kept as written and the calendar moves
    // there; any other text changes nothing.
    void setText(const QString &sText);

    QCalendarWidget *MonthView1() const { return m_monthView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pick(const QDate &date);
    bool handleKey(QKeyEvent *event);

    QCalendarWidget *m_monthView = nullptr;
    QString m_text;
};
