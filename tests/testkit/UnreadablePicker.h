#pragma once

#include "records/writeunit/FailedReads.h"
#include "screenkit/WindowContracts.h"

#include <QDialog>

// A picker whose read fails, as the real one's does when the records
// cannot be read: the failure is counted, and it is not "no match".
class UnreadablePicker : public QDialog, public IPicker
{
public:
    explicit UnreadablePicker(QWidget *parent) : QDialog(parent) {}
    int FindRecords(const QString &) override
    {
        FailedReads::note();
        return kSearchFailed;
    }
    int ResultCode() const override { return -1; }
    QString ResultName() const override { return QString(); }
};
