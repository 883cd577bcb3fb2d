#pragma once

#include "records/CodeTable.h"

#include <QDialog>

class QListWidget;

// The two code-table windows: "판매구분 관리" (FrmSTypeAdmin, the sale
// categories) and "고객등급 관리" (FrmCLevelAdmin, the customer levels). A
// list of names in code order with add, rename and delete; every change is
// written at once. Sale categories keep their codes without gaps: only the
// last one can be deleted.
class CodeTableAdmin : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { SaleType, ClientLevel };
    explicit CodeTableAdmin(Kind kind, QWidget *parent = nullptr);

    QListWidget *List1() const { return m_list; }

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();

private:
    struct Texts {
        QString noun;        // "구분명" / "등급명"
        QString inUse;
    };

    Kind m_kind;
    CodeTable m_table;
    Texts m_texts;
    QListWidget *m_list = nullptr;
};
