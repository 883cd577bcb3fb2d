#pragma once

#include <QDialog>

class QListWidget;

// The list of repairs of the last verification run.
class FrmVerifyReport : public QDialog
{
    Q_OBJECT
public:
    explicit FrmVerifyReport(QWidget *parent = nullptr);
    QListWidget *List1() const { return m_list; }

private:
    QListWidget *m_list = nullptr;
};
