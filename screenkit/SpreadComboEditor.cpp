/*
 * Reports each closing of its list through popupClosed, once Qt's own hidePopup has run.
 */
#include "screenkit/SpreadComboEditor.h"

SpreadComboEditor::SpreadComboEditor(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

void SpreadComboEditor::hidePopup()
{
    QComboBox::hidePopup();
    emit popupClosed();
}
