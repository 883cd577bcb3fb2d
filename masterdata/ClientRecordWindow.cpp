/*
 * Deletes a customer by code through a CClient that carries only that code.
 */
#include "masterdata/ClientRecordWindow.h"

#include "records/CClient.h"

bool ClientRecordWindow::Delete(int code)
{
    CClient client;
    client.setFldCode(code);
    return client.Delete();
}
