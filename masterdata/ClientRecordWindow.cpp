#include "masterdata/ClientRecordWindow.h"

#include "records/CClient.h"
#include "screenkit/WindowRegistry.h"

QDialog *ClientRecordWindow::CreateDialog(QWidget *parent)
{
    return CreateEditDialog(EditDialogKind::Client, parent);
}

bool ClientRecordWindow::Delete(int code)
{
    CClient client;
    client.setFldCode(code);
    return client.Delete();
}
