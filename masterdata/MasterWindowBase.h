#pragma once

#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;
class QKeyEvent;
class SpreadGrid;

// One column of a master-data grid: its header, the query column it shows
// (its column id) and the cell type that column's data type gives it
// (a DaoField code).
struct MasterColumn {
    QString header;
    QString field;
    int type;
};

// What the list window and the picker of one record kind share: the grid
// spList read-only and filled from the window's query, the find box TxtFind,
// the key-help line, the function keys, and adding, editing and deleting
// through the kind's edit dialog. A window adds its query, its columns, the
// row its call-back writes, and how it prepares the edit dialog.
//
// The kind's noun ("고객", "상품", ...) makes the family's texts: "수정할 고객을
// 선택하세요.", "삭제할 고객을 선택하세요.", the question "[name] 고객을 정말로
// 삭제 하시겠습니까?" titled "고객삭제", and "리스트에서 고객을 선택하세요.".
class MasterWindowBase : public QDialog, public IListWindow, public IFindBox
{
    Q_OBJECT
public:
    void ActionAdd() override;
    void ActionEdit() override;
    void ActionDelete() override;
    void RefreshSheet() override;
    QWidget *TxtFind() const override;

    SpreadGrid *spList() const { return m_spList; }
    // The last reload could not read the records (its box has told why):
    // the grid shows no result of it.
    bool readFailed() const { return m_readFailed; }
    // The code in column 1 of the active row; -1 when there is none.
    int GetSelCode() const;

protected:
    // formKind: formList or formPicker (modFormKeys.h).
    MasterWindowBase(QWidget *parent, const QString &name, const QString &noun, int formKind);

    // The grid's columns, set once while the window loads.
    void defineColumns(const QList<MasterColumn> &columns);

    // The rows of the window's query; no value when it could not be opened.
    virtual std::optional<QList<QStringList>> loadRows() = 0;
    // After a reload (rows shown or the grid left empty).
    virtual void afterRefresh() {}
    // The kind's edit dialog: what adds and edits, and whose right (with
    // that of its list outside the list) guards a delete as well.
    virtual EditDialogKind editDialogKind() const = 0;
    // Presets of this window on the dialog after Mode (and CCode for an
    // edit) were set and before CallForm; mode 1 add, 2 edit.
    virtual void prepareEditDialog(QDialog *dialog, int mode) { Q_UNUSED(dialog); Q_UNUSED(mode); }
    // Deletes the record through its record class (which tells the user why
    // it could not); true when it is gone.
    virtual bool deleteRecord(int code) = 0;
    virtual QString deleteQuestion(const QString &name) const;
    // Enter on the grid or a double-click on a data row.
    virtual void onRowChosen() = 0;
    // Enter in the find box (swallowed).
    virtual void onFindEnter() = 0;
    // Whether Enter on the grid's active data row chooses it now (a grid
    // with editable columns lets Enter end their edit instead).
    virtual bool enterChoosesRow() const { return true; }
    // Keys the window handles before its controls, after the function keys;
    // true swallows the key.
    virtual bool previewKey(QObject *watched, QKeyEvent *event) { Q_UNUSED(watched); Q_UNUSED(event); return false; }

    // The row a call-back writes: a new last row with bAdd, else the active row.
    int rowForUpdate(bool bAdd);
    // Makes the written row the active row, keeping the active column.
    void finishRowUpdate(int row);

    // Called at the end of the window's loading: the key preview on every
    // control.
    void watchKeys();
    bool eventFilter(QObject *watched, QEvent *event) override;

    const QString &noun() const { return m_noun; }
    void setHasFindBox(bool has) { m_hasFindBox = has; }

    SpreadGrid *m_spList = nullptr;
    QLineEdit *m_txtFind = nullptr;
    QLabel *m_pnlHelp = nullptr;

    // The grid or a part of it (its viewport).
    bool inGrid(QObject *watched) const;

private:
    void openEditDialog(int mode, int code);
    void focusGrid();

    QString m_noun;
    int m_formKind;
    bool m_hasFindBox = true;
    bool m_readFailed = false;
};
