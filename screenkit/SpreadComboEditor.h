#pragma once

#include <QComboBox>

// The editor of a combo cell: a drop-down list that tells when its list
// closes (the grid reports that as ComboCloseUp).
class SpreadComboEditor : public QComboBox
{
    Q_OBJECT

public:
    explicit SpreadComboEditor(QWidget *parent = nullptr);
    void hidePopup() override;

Q_SIGNALS:
    void popupClosed();
};
