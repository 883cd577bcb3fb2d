#include "records/modDate.h"

#include "platform/Clock.h"
#include "platform/MsgBoxRouting.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool isAsciiDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Digits are reshaped into the date layout; anything else is kept as typed
// behind the prefix, and the date test refuses it unless it reads as a date.
QString completeDate(const QString &typed)
{
    const QDate today = Clock::today();
    const bool digits = isAsciiDigits(typed);
    switch (typed.size()) {
    case 1:
    case 2:
        return today.toString(u"yyyy-MM-"_s) + (digits ? typed.rightJustified(2, u'0') : typed);
    case 3:
    case 4:
        if (digits) {
            const QString mmdd = typed.rightJustified(4, u'0');
            return today.toString(u"yyyy"_s) + u'-' + mmdd.left(2) + u'-' + mmdd.mid(2);
        }
        return today.toString(u"yyyy"_s) + typed;
    case 6:
        // Always a year of the 2000s.
        if (digits)
            return u"20"_s + typed.left(2) + u'-' + typed.mid(2, 2) + u'-' + typed.mid(4);
        return u"20"_s + typed;
    case 8:
        if (digits)
            return typed.left(4) + u'-' + typed.mid(4, 2) + u'-' + typed.mid(6);
        return typed;
    default:
        return typed;
    }
}

QString dateRefusal(const QString &typed)
{
    // The first line's trailing blanks widen the box as the shop is used to.
    const QStringList lines{
        u"["_s + typed + u"]는 날짜형식이 아닙니다.             "_s,
        QString(),
        u" 가능한 형식은 아래와 같습니다."_s,
        QString(),
        u"   * 2004-01-01"_s,
        u"   * 20040101"_s,
        u"   * 040101"_s,
        u"   * 0101"_s,
        u"   * 101 (※10월1일은 1001)"_s,
        u"   * 1 (당월의 일자지정시)"_s,
    };
    return lines.join(u"\r\n"_s);
}

QString timeRefusal(const QString &completed)
{
    const QStringList lines{
        u"["_s + completed + u"]는 시간형식이 아닙니다."_s,
        u"시:분 방식으로 입력하세요."_s,
        u"예) 14:25 또는 1425"_s,
        u"     01:05 또는 0105"_s,
    };
    return lines.join(u"\r\n"_s);
}

// "HH:MM" with two digits each, 00:00 to 23:59.
bool isTimeText(const QString &text)
{
    if (text.size() != 5 || text.at(2) != u':')
        return false;
    const QString hh = text.left(2);
    const QString mm = text.mid(3);
    if (!isAsciiDigits(hh) || !isAsciiDigits(mm))
        return false;
    return hh.toInt() <= 23 && mm.toInt() <= 59;
}

}

// The full date spellings we take: year-month-day with '-', '/' or '.' (the
// same one twice), month and day with or without leading zeros, and the
// Korean "2004년 1월 1일". A four-digit year from 1000 keeps the stored
// text sortable; a month above 12 or a day the month lacks is refused.
std::optional<QDate> ReadDateText(const QString &text)
{
    static const QRegularExpression numeric(
        u"^([0-9]{4})([-/.])([0-9]{1,2})\\2([0-9]{1,2})$"_s);
    static const QRegularExpression korean(
        u"^([0-9]{4})년 *([0-9]{1,2})월 *([0-9]{1,2})일$"_s);
    const QString trimmed = text.trimmed();
    int year = 0;
    int month = 0;
    int day = 0;
    if (const auto m = numeric.match(trimmed); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(3).toInt();
        day = m.captured(4).toInt();
    } else if (const auto k = korean.match(trimmed); k.hasMatch()) {
        year = k.captured(1).toInt();
        month = k.captured(2).toInt();
        day = k.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    if (year < 1000 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

bool CheckDateInput(QString &date)
{
    const QString typed = date;
    if (const auto value = ReadDateText(completeDate(typed))) {
        date = value->toString(u"yyyy-MM-dd"_s);
        return true;
    }
    MsgInfo(dateRefusal(typed));
    return false;
}

bool CheckTimeInput(QString &time)
{
    const QString typed = time;
    QString completed;
    switch (typed.size()) {
    case 1:
    case 2:
        completed = (isAsciiDigits(typed) ? typed.rightJustified(2, u'0') : typed) + u":00"_s;
        break;
    case 4:
        completed = typed.left(2) + u':' + typed.mid(2);
        break;
    case 5:
        // Any separator in the middle is taken for the colon (14.25, 14 25).
        completed = typed.left(2) + u':' + typed.mid(3);
        break;
    default:
        return false;
    }
    if (isTimeText(completed)) {
        time = completed;
        return true;
    }
    MsgInfo(timeRefusal(completed));
    return false;
}
