/*
 * Builds the rights dialog and fills its checkable list from the stored rights merged with the
 * window catalogue, sorted by description. m_names, m_descriptions and m_changed follow the list
 * rows by index, so the list is rebuilt only together with them in LoadAuthority. Ticking a row
 * marks it changed, and the All box ticks or clears every row. OK collects only the changed rows,
 * as right 1 or 0, saves them in one call, and accepts only when the save succeeds.
 */
#include "shell/frmAuthority.h"

#include "records/modOption.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modMsgBox.h"
#include "shell/FormCatalogue.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The failure message handed to SaveFormRights.
const QString kFailed = u"프로그램 수행도중 오류가 발생했습니다."_s;
}

frmAuthority::frmAuthority(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmAuthority"_s);
    setWindowTitle(u"사용 권한 설정"_s);
    setFixedSize(466, 591);

    m_chkAll = PlaceControl(new QCheckBox(u"전체"_s, this), u"chkAll"_s, QRect(8, 8, 60, 22));
    auto *hint = new QLabel(u"- 관리자만 사용할 프로그램에 체크를 해 주세요."_s, this);
    hint->setGeometry(72, 8, 380, 22);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    QFont font(u"굴림"_s);
    font.setPointSizeF(9.75);
    m_list->setFont(font);
    m_list->setGeometry(8, 36, 450, 500);

    auto *keys = new QLabel(u"선택: 스페이스바, 클릭"_s, this);
    keys->setGeometry(8, 552, 200, 22);
    auto *ok = PlaceControl(new QPushButton(u"확인(&O)"_s, this), u"cmdOK"_s, QRect(300, 548, 76, 30));
    ok->setDefault(true);
    auto *cancel = PlaceControl(new QPushButton(u"취소(&C)"_s, this), u"cmdCancel"_s, QRect(382, 548, 76, 30));

    connect(m_list, &QListWidget::itemChanged, this, &frmAuthority::onItemChanged);
    connect(m_chkAll, &QCheckBox::clicked, this, &frmAuthority::onAllClicked);
    connect(ok, &QPushButton::clicked, this, &frmAuthority::onOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    LoadAuthority();
}

void frmAuthority::LoadAuthority()
{
    // While set, onItemChanged ignores the itemChanged signals raised by creating rows and setting
    // their tick, so loading marks nothing changed.
    m_loading = true;
    m_list->clear();
    m_names.clear();
    m_changed.clear();
    QList<FormRight> rights;
    LoadFormRights(rights);
    // Every window of the program has its line from the first start, with
    // the right it opens with until one is stored.
    for (const CataloguedForm &form : FormCatalogue()) {
        const bool stored = std::any_of(rights.cbegin(), rights.cend(), [&form](const FormRight &r) {
            // Names are compared without case, so a stored row matches its catalogue window
            // whatever its case.
            return r.form.compare(form.name, Qt::CaseInsensitive) == 0;
        });
        if (!stored)
            rights.append({form.name, form.description, form.defaultRight});
    }
    // The comparison is QString's code-unit order; stable_sort keeps the loaded order among equal
    // descriptions.
    std::stable_sort(rights.begin(), rights.end(),
                     [](const FormRight &a, const FormRight &b) { return a.description < b.description; });
    m_descriptions.clear();
    for (const FormRight &r : rights) {
        m_descriptions << r.description;
        auto *item = new QListWidgetItem(r.description, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only right 1 shows ticked; other values written by hand stay as they are.
        item->setCheckState(r.right == 1 ? Qt::Checked : Qt::Unchecked);
        m_names << r.form;
        m_changed << false;
    }
    m_loading = false;
}

void frmAuthority::onItemChanged(QListWidgetItem *item)
{
    if (m_loading)
        return;
    const int row = m_list->row(item);
    // The bounds test guards against a row that is not in the list (-1).
    if (row >= 0 && row < m_changed.size())
        m_changed[row] = true;
}

void frmAuthority::onAllClicked(bool checked)
{
    for (int i = 0; i < m_list->count(); ++i) {
        m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        // Set explicitly because setCheckState emits no itemChanged when a row already has that
        // state, so All marks every row for writing.
        m_changed[i] = true;
    }
}

void frmAuthority::onOK()
{
    QList<FormRight> changed;
    for (int i = 0; i < m_list->count(); ++i) {
        // For example, with three rows of which only row 1 was ticked, one FormRight {name1,
        // desc1, 1} is saved. A row holding any stored right other than 1 shows unticked and, once
        // changed, is saved as 1 or 0.
        if (m_changed[i])
            changed.append({m_names[i], m_descriptions[i], m_list->item(i)->checkState() == Qt::Checked ? 1 : 0});
    }
    // All the changes land together or none does.
    if (!SaveFormRights(changed, kFailed))
        return;
    m_changed.fill(false);
    accept();
}
