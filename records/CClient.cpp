#include "records/CClient.h"

#include "records/writeunit/WriteUnit.h"
#include "records/RecordText.h"
#include "records/RowReader.h"
#include "records/modAdoDB.h"
#include "records/modRecordIO.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"

#include <QSqlQuery>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kModule = u"CClient"_s;

const QString kSaveFailed = u"자료를 저장하는 중 오류가 발생했습니다."_s;
const QString kPostFailed = u"자료를 수정하는 중 오류가 발생했습니다."_s;

// The columns a save writes after the stamps, in this order; the current
// totals are handled apart because a rewrite moves them instead of
// overwriting them.
const QStringList kTextColumns = {
    u"고객명"_s, u"고객약명"_s,
    u"전화번호1"_s, u"전화번호2"_s, u"전화번호3"_s, u"전화번호4"_s, u"전화번호5"_s, u"전화번호6"_s,
    u"우편번호"_s, u"주소일반"_s, u"주소상세"_s, u"생일"_s, u"기념일"_s,
    u"대표자명"_s, u"사업자번호"_s, u"업태"_s, u"종목"_s, u"메모"_s,
};

}

CClient::CClient()
{
    ClearField();
}

void CClient::setFldMoneyLeftBegin(Money v)
{
    // A current value past the range is refused when the record is saved.
    const std::optional<Money> change = v.minus(m_moneyLeftBegin);
    const std::optional<Money> current = change ? m_moneyLeftCurrent.plus(*change) : std::nullopt;
    if (current)
        m_moneyLeftCurrent = *current;
    else
        m_outOfRange = true;
    m_moneyLeftBegin = v;
}

void CClient::setFldPointBegin(int v)
{
    const qint64 current = qint64(m_pointCurrent) + v - m_pointBegin;
    if (current < std::numeric_limits<int>::min() || current > std::numeric_limits<int>::max())
        m_outOfRange = true;
    else
        m_pointCurrent = int(current);
    m_pointBegin = v;
}

void CClient::setFldBirthDay(const QString &v)
{
    m_birthDay = RecordIO::DateFromDigits(v);
}

void CClient::setFldMemoDay(const QString &v)
{
    m_memoDay = RecordIO::DateFromDigits(v);
}

void CClient::ClearField()
{
    m_code = -1;
    m_section = 0;
    m_bcode.clear();
    m_name.clear();
    m_shortName.clear();
    m_moneyLeftBegin = Money();
    m_pointBegin = 0;
    for (QString &t : m_tel)
        t.clear();
    m_zipCode.clear();
    m_addr1.clear();
    m_addr2.clear();
    m_birthDay.clear();
    m_isMDay = false;
    m_level = 0;
    m_memoDay.clear();
    m_ceoName.clear();
    m_serialNum.clear();
    m_status.clear();
    m_item.clear();
    m_memo.clear();
    m_pointCurrent = 0;
    m_moneyLeftCurrent = Money();
    m_regDate.clear();
    m_outOfRange = false;
}

bool CClient::UpdateBalance(int code, Money cValue)
{
    return postTotal(u"현재미수금"_s, code, cValue.toVariant(), [cValue](const QVariant &stored) {
        const std::optional<Money> now = Money::fromStored(stored);
        return now && now->plus(cValue);
    });
}

bool CClient::UpdatePoint(int code, int lValue)
{
    return postTotal(u"현재포인트"_s, code, lValue, [lValue](const QVariant &stored) {
        bool ok = false;
        const qint64 sum = stored.toLongLong(&ok) + lValue;
        return ok && sum >= std::numeric_limits<int>::min() && sum <= std::numeric_limits<int>::max();
    });
}

// One statement that adds the change, so postings of several workstations
// add up instead of overwriting each other. The unit holds the write lock,
// so the total read first is the one the change lands on: a sum past the
// column's range is refused before anything is written.
bool CClient::postTotal(const QString &column, int code, const QVariant &change,
                        const std::function<bool(const QVariant &)> &fits)
{
    if (code == -1) {
        MsgWarn(u"고객코드 정의 오류입니다."_s);
        return false;
    }
    m_code = code;

    WriteUnit unit(g_cnMain, kPostFailed);
    const QString notFound = RecordIO::NotFoundText(u"고객코드"_s, code);
    ErrInfo err;
    QVariant stored;
    bool found = false;
    if (unit.ok() && !RecordIO::QuietScalar(g_cnMain, u"SELECT "_s + column + u" FROM 고객 WHERE 고객코드 = ?"_s, {code},
                                            stored, found, err))
        unit.fail(err);
    else if (!found)
        unit.warn(notFound);
    else if (!fits(stored))
        unit.fail(kErrOverflow);
    unit.changeOne(u"UPDATE 고객 SET "_s + column + u" = "_s + column + u" + ? WHERE 고객코드 = ?"_s, {change, code},
                   [&] { unit.warn(notFound); });
    return unit.finish();
}

bool CClient::Save(bool bNew)
{
    QVariantList texts;
    for (const QString *t : {&m_name, &m_shortName, &m_tel[0], &m_tel[1], &m_tel[2], &m_tel[3], &m_tel[4],
                             &m_tel[5], &m_zipCode, &m_addr1, &m_addr2, &m_birthDay, &m_memoDay, &m_ceoName,
                             &m_serialNum, &m_status, &m_item, &m_memo})
        texts << RecordIO::NotNull(*t);
    // A text no column can hold is refused first, before it is even
    // looked for among the names.
    if (const auto refusal = RecordText::Refusal(u"고객"_s, kTextColumns + QStringList{u"바코드"_s},
                                                 texts + QVariantList{RecordIO::NotNull(m_bcode)})) {
        MsgError(kSaveFailed, *refusal);
        return false;
    }

    // The question comes before the write unit: no lock is held while the
    // user thinks.
    if (bNew) {
        const FailedReads failed;
        const int same = RecCount(g_cnMain, u"고객"_s, u" WHERE 고객명 = ?"_s,
                                  {RecordIO::NotNull(m_name)});
        // A count nobody could read ends the save as any failed read does
        // (it has been told): the name may well be there.
        if (failed.any())
            return false;
        if (same > 0) {
            const int answer = MsgYesNo(u"이미 같은 이름의 고객이 있습니다.\r\n정말로 등록하시겠습니까?"_s,
                                        QString(), false);
            if (answer != vbYes)
                return false;
        }
        m_code = -1;
    }


    const QString now = RecordIO::NowStamp();

    WriteUnit unit(g_cnMain, kSaveFailed);
    if (bNew && m_outOfRange)
        unit.fail(kErrOverflow);

    QSqlQuery q(g_cnMain);
    ErrInfo err;
    QString regDate;
    bool ok = false;
    if (!unit.ok()) {
        // Nothing is written.
    } else if (bNew) {
        regDate = RecordIO::TodayStamp();
        QString sql = u"INSERT INTO 고객 (고객등록일자, 등록자리, 고객구분, 최종수정일, 초기미수금, 현재미수금, "
                      u"초기포인트, 현재포인트, 등급, 음력여부, 바코드"_s;
        for (const QString &c : kTextColumns)
            sql += u", "_s + c;
        sql += u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"_s + u", ?"_s.repeated(kTextColumns.size()) + u')';
        QVariantList params = {regDate, g_sTerminalNo, m_section, now,
                               m_moneyLeftBegin.toVariant(), m_moneyLeftCurrent.toVariant(),
                               m_pointBegin, m_pointCurrent, m_level, m_isMDay ? 1 : 0,
                               RecordIO::NotNull(m_bcode)};
        params << texts;
        ok = ExecSql(g_cnMain, sql, params, &err, &q);
        if (ok) {
            const int newCode = DbEngine::insertedKey(g_cnMain, q).toInt(&ok);
            if (ok)
                m_code = newCode;
            else
                err = RecordIO::NoCurrentRecord();
        }
    } else {
        // The stored totals move by the change of the opening values only,
        // against the row as stored now (the unit holds the write lock), so
        // a posting another workstation made after this record was loaded
        // survives; a total that would leave its range is refused.
        std::optional<Money> balance;
        qint64 points = 0;
        {
            QSqlQuery stored(g_cnMain);
            ok = ExecSql(g_cnMain, u"SELECT 현재미수금, 초기미수금, 현재포인트, 초기포인트 FROM 고객 WHERE 고객코드 = ?"_s,
                         {m_code}, &err, &stored);
            if (ok && !stored.next()) {
                ok = false;
                err = RecordIO::NoCurrentRecord();
            }
            if (ok) {
                const std::optional<Money> current = Money::fromStored(stored.value(0));
                const std::optional<Money> begin = Money::fromStored(stored.value(1));
                const std::optional<Money> change = begin ? m_moneyLeftBegin.minus(*begin) : std::nullopt;
                balance = current && change ? current->plus(*change) : std::nullopt;
                points = stored.value(2).toLongLong() + m_pointBegin - stored.value(3).toLongLong();
                if (!balance || points < std::numeric_limits<int>::min() || points > std::numeric_limits<int>::max()) {
                    ok = false;
                    err = kErrOverflow;
                }
            }
        }
        QString sql = u"UPDATE 고객 SET 고객구분 = ?, 최종수정일 = ?, "
                      u"현재미수금 = ?, 초기미수금 = ?, 현재포인트 = ?, 초기포인트 = ?, "
                      u"등급 = ?, 음력여부 = ?, 바코드 = ?"_s;
        for (const QString &c : kTextColumns)
            sql += u", "_s + c + u" = ?"_s;
        sql += u" WHERE 고객코드 = ?"_s;
        QVariantList params = {m_section, now,
                               balance.value_or(Money()).toVariant(), m_moneyLeftBegin.toVariant(),
                               points, m_pointBegin, m_level, m_isMDay ? 1 : 0,
                               RecordIO::NotNull(m_bcode)};
        params << texts << m_code;
        ok = ok && ExecSql(g_cnMain, sql, params, &err, &q);
        if (ok && q.numRowsAffected() < 1) {
            ok = false;
            err = RecordIO::NoCurrentRecord();
        }
        if (ok) {
            // The object shows the totals as they now stand.
            QSqlQuery back(g_cnMain);
            ok = ExecSql(g_cnMain, u"SELECT 현재미수금, 현재포인트 FROM 고객 WHERE 고객코드 = ?"_s, {m_code},
                         &err, &back)
                 && back.next();
            if (ok) {
                m_moneyLeftCurrent = Money::fromVariant(back.value(0));
                m_pointCurrent = back.value(1).toInt();
            } else if (err.number == 0) {
                err = RecordIO::NoCurrentRecord();
            }
        }
    }
    q.finish();
    if (!ok)
        unit.fail(err);
    if (!unit.finish())
        return false;
    if (bNew)
        m_regDate = regDate;
    return true;
}

bool CClient::Delete()
{
    return RecordIO::DeleteRecordRow(u"고객"_s, u"고객코드"_s, m_code,
                                     u"해당 고객의 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
}

bool CClient::Find()
{
    // Into a copy first: a row that cannot be read leaves the object as it
    // was. Loaded as stored: the date rule belongs to entry, not to reading.
    CClient loaded(*this);
    if (!RecordIO::LoadRow(u"SELECT * FROM 고객 WHERE 고객코드 = ?"_s, {m_code}, [&loaded](RowReader &row) {
            loaded.m_section = row.integer(u"고객구분"_s);
            loaded.m_bcode = row.text(u"바코드"_s);
            loaded.m_name = row.text(u"고객명"_s);
            loaded.m_shortName = row.text(u"고객약명"_s);
            loaded.m_moneyLeftBegin = row.money(u"초기미수금"_s);
            loaded.m_moneyLeftCurrent = row.money(u"현재미수금"_s);
            loaded.m_pointBegin = row.integer(u"초기포인트"_s);
            loaded.m_pointCurrent = row.integer(u"현재포인트"_s);
            for (int i = 0; i < 6; ++i)
                loaded.m_tel[i] = row.text(u"전화번호"_s + QString::number(i + 1));
            loaded.m_zipCode = row.text(u"우편번호"_s);
            loaded.m_addr1 = row.text(u"주소일반"_s);
            loaded.m_addr2 = row.text(u"주소상세"_s);
            loaded.m_birthDay = row.text(u"생일"_s);
            loaded.m_isMDay = row.boolean(u"음력여부"_s);
            loaded.m_level = row.integer(u"등급"_s);
            loaded.m_memoDay = row.text(u"기념일"_s);
            loaded.m_ceoName = row.text(u"대표자명"_s);
            loaded.m_serialNum = row.text(u"사업자번호"_s);
            loaded.m_status = row.text(u"업태"_s);
            loaded.m_item = row.text(u"종목"_s);
            loaded.m_memo = row.text(u"메모"_s);
            loaded.m_regDate = row.text(u"고객등록일자"_s);
        }))
        return false;
    *this = loaded;
    return true;
}

QString CClient::GetClientName(int ClientCode)
{
    QString name;
    if (!RecordIO::LookupText(u"SELECT 고객명 FROM 고객 WHERE 고객코드 = ?"_s, ClientCode == -1 ? m_code : ClientCode,
                               u"GetClientName"_s, kModule, name))
        return u"0"_s;
    return name;
}

Money CClient::GetBalance(int ClientCode)
{
    QVariant balance;
    if (!RecordIO::LookupValue(u"SELECT 현재미수금 FROM 고객 WHERE 고객코드 = ?"_s, ClientCode == -1 ? m_code : ClientCode,
                               u"GetBalance"_s, kModule, balance))
        return {};
    return Money::fromVariant(balance);
}
