/*
 * Gives the data checks a failure handler that reports each failure under FrmVerify.
 */
#include "shell/DataVerifier.h"

#include "platform/MsgBoxRouting.h"

using namespace Qt::StringLiterals;

DataVerifier::DataVerifier()
{
    onFailure = [](const ErrInfo &err, const QString &procedure) {
        ShowUnexpectedError(err, procedure, u"FrmVerify"_s, u"Form"_s);
    };
}
