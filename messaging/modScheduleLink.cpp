/*
 * Starts the schedule program DAZizudodu, whose install folder is read from section General.
 */
#include "messaging/modScheduleLink.h"

#include "messaging/SiblingLauncher.h"

using namespace Qt::StringLiterals;

void ShowSchedule(const QString &dataFolder)
{
    StartSiblingWithDataFolder({u"DAZizudodu"_s, u"한결일정"_s, u"General"_s},
                               u"한결일정 실행파일을 찾을 수 없습니다."_s, dataFolder);
}
