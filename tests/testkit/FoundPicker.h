#pragma once

#include "records/ProductPicks.h"
#include "screenkit/WindowContracts.h"

#include <QDialog>

// A product picker that finds one product without reading the records, as
// the real one does with what it read a moment before: a test can then
// make a read that follows the look-up fail (a column renamed meanwhile by
// another workstation). In multi-select mode it answers as the real picker
// does, the product with no quantity typed.
class FoundPicker : public QDialog, public IPicker, public IFilteredPicker
{
public:
    FoundPicker(QWidget *parent, int code, QString name)
        : QDialog(parent), m_code(code), m_name(std::move(name))
    {
    }
    int FindRecords(const QString &) override { return 1; }
    int ResultCode() const override { return m_code; }
    QString ResultName() const override
    {
        return m_multi ? FormatProductPicks({{m_code, m_name, QString()}}) : m_name;
    }
    void setCFilter(short filter) override { m_multi = filter == 1; }

private:
    int m_code;
    QString m_name;
    bool m_multi = false;
};
