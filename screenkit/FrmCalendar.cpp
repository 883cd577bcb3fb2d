/*
 * A modal date picker whose fixed-size dialog is filled by a month calendar. setText moves the
 * calendar to a date read from text, and a click goes through pick, which stores the date as text
 * and accepts. Key presses on the calendar and on every child it has at construction pass through
 * eventFilter to handleKey, so Enter and Escape are acted on before the calendar can consume them.
 */
#include "screenkit/FrmCalendar.h"

#include "records/modDate.h"
#include "screenkit/modFormDesign.h"

#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Design size 2370 x 2265 twips; the calendar's own minimum wins when the
// desktop's font needs more room.
constexpr int kDesignWidth = 2370 / kTwipsPerPixel;
constexpr int kDesignHeight = 2265 / kTwipsPerPixel;

}

FrmCalendar::FrmCalendar(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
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

    // Each dimension takes the larger of the calendar's minimum hint and the design size, so a
    // large desktop font grows the window rather than cropping the calendar.
    const QSize need = m_monthView->minimumSizeHint().expandedTo(QSize(kDesignWidth, kDesignHeight));
    setFixedSize(need);

    // The window sees every key before the calendar and its parts do.
    m_monthView->installEventFilter(this);
    // Filtering each child, not just the calendar, catches keys sent to whichever inner part holds
    // the focus.
    for (QWidget *child : m_monthView->findChildren<QWidget *>())
        child->installEventFilter(this);

    connect(m_monthView, &QCalendarWidget::clicked, this, &FrmCalendar::pick);
}

void FrmCalendar::setText(const QString &sText)
{
    const std::optional<QDate> date = ReadDateText(sText);
    // Unreadable text leaves m_text and the shown page untouched, so Text() still returns the
    // earlier value.
    if (!date)
        return;
    m_text = sText;
    m_monthView->setSelectedDate(*date);
    m_monthView->setCurrentPage(date->year(), date->month());
}

void FrmCalendar::pick(const QDate &date)
{
    // An invalid date (no selection) neither changes the text nor closes the dialog.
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
        // Enter takes the selected date, so a day reached with the arrow keys is picked without a
        // click.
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
    // Returning true stops the key here; every other key and event goes on to the calendar.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
