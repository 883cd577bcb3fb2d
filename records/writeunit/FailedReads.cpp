/*
 * Counts failed reads per thread; each watch saves the count at creation and any() compares
 * against it.
 */
#include "records/writeunit/FailedReads.h"


namespace {

thread_local quint64 t_failedReads = 0;

}

FailedReads::FailedReads()
    : m_start(t_failedReads)
{
}

bool FailedReads::any() const
{
    // Failures noted before this watch existed don't count.
    return t_failedReads != m_start;
}

void FailedReads::note()
{
    ++t_failedReads;
}
