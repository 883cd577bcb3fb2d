/*
 * Both callbacks keep the saved record's code and name in m_lNewAddedCode and m_sNewAddedName.
 * Only the client callback touches the party box: it adds a code-name entry for a new party and
 * otherwise hands the record to partyEdited.
 */
#include "frames/EntryWindowOpener.h"

#include "records/CClient.h"
#include "records/CProduct.h"
#include "screenkit/modComboBox.h"

#include <QComboBox>

void EntryWindowOpener::LinkUpdateClient(CClient &record, bool bAdd)
{
    m_lNewAddedCode = record.fldCode();
    m_sNewAddedName = record.fldName();
    if (bAdd)
        partyBox()->addItem(CodeNameText(record.fldCode(), record.fldName()));
    else
        partyEdited(record);
}

void EntryWindowOpener::LinkUpdateProduct(CProduct &record, bool bAdd)
{
    Q_UNUSED(bAdd);
    m_lNewAddedCode = record.fldCode();
    m_sNewAddedName = record.fldName();
}
