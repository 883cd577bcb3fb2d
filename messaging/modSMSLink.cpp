/*
 * Turns ticked grid rows into a phone-list file and starts a messaging program with it.
 * TransFromRows first finds the kind's program folder through GetLinkProgramPath, which tells the
 * user when the program is missing. With ticked rows, CreateTelListFile writes the list into that
 * folder and its path becomes the argument. With none ticked, the user is asked, and "0" is passed
 * instead. The program starts with its own folder as the working folder.
 */
#include "messaging/modSMSLink.h"

#include "messaging/SiblingProgram.h"
#include "platform/MsgBoxRouting.h"
#include "platform/RuntimeErrors.h"
#include "platform/Shell.h"
#include "records/modString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

struct MessagingProgram {
    SiblingProgram program;
    QString label;
};

// Kind 0 selects the text-message program, and every other value selects the fax/voice program.
MessagingProgram programOf(int kind)
{
    if (kind == 0)
        return {{u"RUREZ"_s, u"로벨SMS"_s, u"환경설정"_s}, u"문자전송"_s};
    return {{u"LVFarcast"_s, u"로벨파캐스트"_s, u"환경설정"_s}, u"팩스/음성전송"_s};
}

bool isTicked(const PhoneListRow &row)
{
    // Only the exact text "1" counts as ticked.
    return row.check == u"1"_s;
}

} // namespace

QStringList SplitPhoneNumbers(const QString &phones)
{
    QStringList numbers;
    QString rest = phones.trimmed();
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(u',');
        // No comma, or a comma at index 0, ends the loop with the whole rest taken as one number.
        // For example, "010-1, 02-2" gives "010-1" and "02-2", while ",010" stays ",010".
        if (comma <= 0) {
            numbers << rest;
            break;
        }
        const QString number = rest.left(comma).trimmed();
        if (!number.isEmpty())
            numbers << number;
        rest = rest.mid(comma + 1).trimmed();
    }
    return numbers;
}

QString GetLinkProgramPath(int kind)
{
    const MessagingProgram target = programOf(kind);
    const QString folder = SiblingProgramFolder(target.program);
    if (folder.isEmpty()) {
        MsgInfo(u"문자전송 실행파일을 찾을 수 없습니다."_s);
        return {};
    }
    const QString path = SiblingProgramPath(folder, target.program);
    if (!QFileInfo(path).isFile()) {
        MsgInfo(u"문자전송 프로그램을 찾을 수 없습니다.\r\n파일명:"_s + path
                + u"\r\n로벨소프트 홈페이지에서 문자전송 프로그램을 다운받아 설치하세요."_s);
        return {};
    }
    return folder;
}

bool CreateTelListFile(const QList<PhoneListRow> &rows, const QString &path)
{
    QString text;
    for (const PhoneListRow &row : rows) {
        if (!isTicked(row))
            continue;
        QString name = row.name;
        // Semicolons and colons are stripped from the name, and a row with several numbers yields
        // one line per number.
        name.remove(u';').remove(u':');
        for (const QString &number : SplitPhoneNumbers(row.phones))
            text += name + u',' + number + u"\r\n"_s;
    }
    bool converted = false;
    // When converted is false, the file is not written and the error box is shown.
    const QByteArray bytes = ToAnsiBytes(text, &converted);
    QFile file(path);
    // An existing list is removed before writing. Any failing step shows kErrFileAccess, with the
    // native path appended when the file reports an error text.
    if (!converted || (file.exists() && !file.remove()) || !file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        ErrInfo err = kErrFileAccess;
        if (!file.errorString().isEmpty())
            err.description += u" ("_s + QDir::toNativeSeparators(path) + u')';
        ShowUnexpectedError(err, u"CreateTelListFile"_s, u"modSMSLink"_s);
        return false;
    }
    file.close();
    return true;
}

bool TransFromRows(const QList<PhoneListRow> &rows, int kind)
{
    const MessagingProgram target = programOf(kind);
    const QString folder = GetLinkProgramPath(kind);
    if (folder.isEmpty())
        return false;
    QString parameter = u"0"_s;
    // With no ticked row the program still starts after a yes, receiving "0".
    if (std::none_of(rows.begin(), rows.end(), isTicked)) {
        if (MsgYesNo(u"전송할 자료를 선택하지 않았습니다.\r\n그래도, "_s + target.label + u" 프로그램을 실행할까요?"_s,
                     u"SMS"_s, true) != vbYes)
            return false;
    } else {
        const QString listPath = QDir(folder).filePath(kTelListFileName);
        // A list that could not be written must not start the program as
        // if nothing had been chosen: the user has been told and decides.
        if (!CreateTelListFile(rows, listPath))
            return false;
        parameter = listPath;
    }
    // The messaging program starts in its own folder, where its list lies.
    StartProgram(SiblingProgramPath(folder, target.program), {parameter}, folder);
    return true;
}
