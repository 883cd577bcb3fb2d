#pragma once

#include <QString>

// One staff member, a row of 직원. Code 0 is the built-in row that stands
// for "no staff member" on a sale line; it is never edited or deleted.
class CEmploye
{
public:
    QString fldMemoDay() const { return m_memoDay; }
    // Eight characters YYYYMMDD are stored as "YYYY-MM-DD" (not validated).
    void setFldMemoDay(const QString &v);
    QString fldBirthDay() const { return m_birthDay; }
    void setFldBirthDay(const QString &v);
    QString fldAddr2() const { return m_addr2; }
    void setFldAddr2(const QString &v) { m_addr2 = v; }
    QString fldAddr1() const { return m_addr1; }
    void setFldAddr1(const QString &v) { m_addr1 = v; }
    QString fldZipCode() const { return m_zipCode; }
    void setFldZipCode(const QString &v) { m_zipCode = v; }
    QString fldTel2() const { return m_tel2; }
    void setFldTel2(const QString &v) { m_tel2 = v; }
    QString fldTel1() const { return m_tel1; }
    void setFldTel1(const QString &v) { m_tel1 = v; }
    // 0 delivery staff ("배달 담당자"), 1 other staff.
    int fldType() const { return m_type; }
    void setFldType(int v) { m_type = v; }
    QString fldLeaveDay() const { return m_leaveDay; }
    void setFldLeaveDay(const QString &v);
    QString fldJoinDay() const { return m_joinDay; }
    void setFldJoinDay(const QString &v);
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    QString fldName() const { return m_name; }
    void setFldName(const QString &v) { m_name = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();
    // Inserts (bNew, under a new code) or rewrites the row fldCode.
    bool Save(bool bNew);
    bool Delete();
    // Loads the row fldCode; false without a message when there is none.
    bool Find();
    // 직원명 of a code (-1: fldCode); "0" when there is none.
    QString GetEmployeName(int EmployeCode = -1);

private:
    QString m_memoDay;
    QString m_birthDay;
    QString m_addr2;
    QString m_addr1;
    QString m_zipCode;
    QString m_tel2;
    QString m_tel1;
    int m_type = 0;
    QString m_leaveDay;
    QString m_joinDay;
    int m_code = 0;
    QString m_name;
    QString m_memo;
};
