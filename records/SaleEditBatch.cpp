/*
 * Wraps one write unit on g_cnMain, with its failure message; finish commits it.
 */
#include "records/SaleEditBatch.h"

#include "records/Connections.h"

using namespace Qt::StringLiterals;

SaleEditBatch::SaleEditBatch()
    : m_unit(g_cnMain, u"자료를 수정하는 중 오류가 발생했습니다."_s)
{
}

bool SaleEditBatch::finish()
{
    return m_unit.finish();
}
