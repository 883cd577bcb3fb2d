#include "records/modCommonData.h"

#include "records/modAdoDB.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

QString GetShopName()
{
    RecordsetPtr rs;
    QString name;
    if (OpenAdoRecordset(g_cnMain, rs, u"SELECT 상호명 FROM 사용자정보"_s) && !rs->eof())
        name = NullToStr(rs->value(0));
    CloseAdoObject(rs);
    return name.isEmpty() ? u"로벨Soft"_s : name;
}
