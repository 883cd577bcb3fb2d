/*
 * Builds the resizable dialog that lists verification repairs: one list in 12-point 굴림 filling the
 * window edge to edge. The verify window fills it through List1 and then opens it.
 */
#include "shell/FrmVerifyReport.h"

#include "screenkit/modFormKeys.h"

#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FrmVerifyReport::FrmVerifyReport(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FrmVerifyReport"_s);
    setWindowTitle(u"자료검증 결과"_s);
    resize(812, 539);
    // It can grow freely but not shrink below 5000 × 5000 twips.
    setMinimumSize(333, 333);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"List1"_s);
    QFont font(u"굴림"_s);
    font.setPointSize(12);
    m_list->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    CenterForm(this, true);
}
