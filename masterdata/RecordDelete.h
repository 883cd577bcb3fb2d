#pragma once

// Deletes the record of a code through its record class, which tells the
// user why it could not; true when it is gone. Shared by the list window
// and the picker of each record kind.
template<typename Record>
bool DeleteRecordByCode(int code)
{
    Record record;
    record.setFldCode(code);
    return record.Delete();
}
