#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The rights editor: which windows ask for the administrator password.
// Every window of the program's catalogue has its line, stored or not yet;
// only the lines the user changed are written, on OK.
class frmAuthority : public QDialog
{
    Q_OBJECT
public:
    explicit frmAuthority(QWidget *parent = nullptr);

    // Visible list (descriptions, ticked = right 1) for tests and callers.
    QListWidget *list() const { return m_list; }

private:
    void LoadAuthority();
    void onItemChanged(QListWidgetItem *item);
    void onAllClicked(bool checked);
    void onOK();

    QCheckBox *m_chkAll = nullptr;
    QListWidget *m_list = nullptr;      // List1(0)
    QStringList m_names;                // List1(1): window names at the same positions
    QStringList m_descriptions;         // what a line not yet stored is stored with
    QList<bool> m_changed;              // List1(1) tick marks: lines the user changed
    bool m_loading = false;
};
