#include "screenkit/FrmCalendar.h"

#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Design size 2370 x 2265 twips; the calendar's own minimum wins when the
// desktop's font needs more room.
constexpr int kDesignWidth = 2370 / 15;
constexpr int kDesignHeight = 2265 / 15;

// The spellings of a full date the program writes or users type:
// year-month-day with '-', '/' or '.' (the same one twice), month and day
// with or without leading zeros, and "2024년 2월 29일".
std::optional<QDate> readDate(const QString &text)
{
    static const QRegularExpression numeric(u"^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})$"_s);
    static const QRegularExpression korean(u"^([0-9]{4})년 *([0-9]{1,2})월 *([0-9]{1,2})일$"_s);
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch m = numeric.match(trimmed);
    int year = 0;
    int month = 0;
    int day = 0;
    if (m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(3).toInt();
        day = m.captured(4).toInt();
    } else if (m = korean.match(trimmed); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}

FrmCalendar::FrmCalendar(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FrmCalendar"_s);
    setWindowTitle(u"일자 선택"_s);

    m_monthView = new QCalendarWidget(this);
    m_monthView->setObjectName(u"MonthView1"_s);
    // The window is small: days only, no week numbers.
    m_monthView->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_monthView);

    const QSize need = m_monthView->minimumSizeHint().expandedTo(QSize(kDesignWidth, kDesignHeight));
    setFixedSize(need);

    // The window sees every key before the calendar and its parts do.
    m_monthView->installEventFilter(this);
    for (QWidget *child : m_monthView->findChildren<QWidget *>())
        child->installEventFilter(this);

    connect(m_monthView, &QCalendarWidget::clicked, this, &FrmCalendar::pick);
}

void FrmCalendar::setText(const QString &sText)
{
    const std::optional<QDate> date = readDate(sText);
    if (!date)
        return;
    m_text = sText;
    m_monthView->setSelectedDate(*date);
    m_monthView->setCurrentPage(date->year(), date->month());
}

void FrmCalendar::pick(const QDate &date)
{
    if (!date.isValid())
        return;
    m_text = date.toString(u"yyyy-MM-dd"_s);
    accept();
}

bool FrmCalendar::handleKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pick(m_monthView->selectedDate());
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool FrmCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
