#pragma once

#include "masterdata/MasterWindowBase.h"

#include <QRect>

class QCheckBox;
class QFrame;
class QMenuBar;
class QComboBox;
class QHBoxLayout;
class QMenu;
class QPushButton;

// The list window of a record kind: the search panel (search column, find
// box, "일치", "다음") with room for the window's own filters, the buttons
// 추가/수정/삭제/닫기, the tool menu with the export (F7) and print (F8)
// items, placement and column widths kept in the window's settings file, and
// the list loaded at the first showing.
class MasterListWindow : public MasterWindowBase, public INextFind
{
    Q_OBJECT
public:
    void ActionNextFind() override;

    QComboBox *CmbFind() const { return m_cmbFind; }
    QCheckBox *ChkExactly() const { return m_chkExactly; }
    QMenu *mnutool() const { return m_mnutool; }

    // The tool menu's export and print items.
    void ExportList();
    void PrintList();

protected:
    MasterListWindow(QWidget *parent, const QString &name, const QString &caption, const QString &noun);

    // Where a window puts its own filters, right of the search controls.
    QHBoxLayout *filterArea() const { return m_filterArea; }
    // The line under the title of the printed list; none by default.
    virtual QString printSubTitle() const { return QString(); }
    // 1 portrait, 2 landscape.
    virtual int printOrientation() const { return 2; }

    // A list without the search panel, the tool menu, the key-help line and
    // a settings file: F6 and F7 do nothing there. Before finishLoading.
    void dropSearchAndTools();

    // The end of loading: saved placement and column widths, the
    // search-column list from the headers (item 1 chosen), the key preview.
    void finishLoading();

    void onRowChosen() override;
    void onFindEnter() override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QComboBox *m_cmbFind = nullptr;
    QCheckBox *m_chkExactly = nullptr;
    QPushButton *m_btnNextFind = nullptr;
    QHBoxLayout *m_filterArea = nullptr;
    QMenu *m_mnutool = nullptr;
    QFrame *m_pnlSearch = nullptr;
    QMenuBar *m_menuBar = nullptr;
    bool m_keepsPlacement = true;
    bool m_activated = false;
    QRect m_loadedGeometry;
};
