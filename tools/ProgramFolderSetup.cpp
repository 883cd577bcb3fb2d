#include "tools/ProgramFolderSetup.h"

#include "platform/InstallSettings.h"
#include "platform/PasswordRecord.h"
#include "platform/ProgramFolder.h"
#include "engine/DbEngine.h"
#include "records/ServerPlace.h"
#include "records/ShopMove.h"
#include "records/modSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

bool makeFolder(const QString &path, QString *error)
{
    if (!QDir().mkpath(path)) {
        if (error)
            *error = u"폴더를 만들 수 없습니다: "_s + path;
        return false;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

enum class Shipped { Copied, None, Failed };

// Copies a shipped file into the folder, owner-only like everything there.
// An existing copy is replaced only when refresh is set and it differs.
Shipped copyShipped(const QString &shipped, const QString &target, bool refresh, QString *error)
{
    if (shipped.isEmpty() || !QFileInfo(shipped).isFile())
        return Shipped::None;
    const bool present = QFile::exists(target);
    if (present && (!refresh || sameContents(shipped, target)))
        return Shipped::Copied;
    // The old copy goes only once the new one is complete beside it.
    const QString partial = target + u".new"_s;
    QFile::remove(partial);
    if (!QFile::copy(shipped, partial) || !QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner)
        || (present && !QFile::remove(target)) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        if (error)
            *error = u"설치된 파일을 복사할 수 없습니다: "_s + target;
        return Shipped::Failed;
    }
    return Shipped::Copied;
}

// A database from the shipped files, else made here.
bool placeDatabase(const QString &shipped, const QString &target, bool (*create)(const QString &, QString *),
                   QString *error)
{
    switch (copyShipped(shipped, target, false, error)) {
    case Shipped::Copied: return true;
    case Shipped::Failed: return false;
    case Shipped::None: break;
    }
    return create(target, error);
}

// The program's schema in the server's database, when it has none yet.
bool prepareServerDatabase(const InstallSettings::Server &server, bool &created, QString *error)
{
    const QString name = u"setup-server"_s;
    bool ok = false;
    {
        QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
        ErrInfo err;
        if (!DbEngine::openServer(cn, server, err)) {
            if (error)
                *error = err.description;
        } else {
            ErrInfo notOurs;
            if (Schema::recogniseMainDatabase(cn, nullptr, &notOurs)) {
                ok = true;   // a shop's database is never made anew
            } else {
                ok = Schema::createServerDatabase(cn, error);
                created = ok;
            }
            cn.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Moves the folder's shop into the server's database: the schema made there
// when it has none, then every table in one checked transaction.
bool moveShopToServer(const InstallSettings::Server &server, const QString &mainFile, const QString &iniFile,
                      QStringList &moved, QString *error)
{
    bool created = false;
    if (!prepareServerDatabase(server, created, error))
        return false;
    const QString password = QSettings(iniFile, QSettings::IniFormat).value(u"Install/DataBasePassword"_s).toString();
    const QString name = u"setup-move"_s;
    ShopMove::Outcome out;
    {
        QSqlDatabase cn = DbEngine::newConnection(DbEngine::Kind::Server, name);
        ErrInfo err;
        if (!DbEngine::openServer(cn, server, err))
            out.error = err.description;
        else
            out = ShopMove::moveInto(mainFile, password, cn);
        cn.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!out.ok && error)
        *error = u"가게 자료를 서버로 옮기지 않았습니다: "_s + out.error;
    moved = out.copied;
    return out.ok;
}

// A file as it was, to put back when a step that changes it together with
// another one fails.
struct FileBefore {
    QString path;
    bool existed = false;
    QByteArray bytes;

    explicit FileBefore(const QString &file)
        : path(file)
    {
        QFile f(file);
        existed = f.open(QIODevice::ReadOnly);
        if (existed)
            bytes = f.readAll();
    }
    void putBack() const
    {
        if (!existed) {
            QFile::remove(path);
            return;
        }
        QSaveFile f(path);
        if (f.open(QIODevice::WriteOnly) && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
            && f.write(bytes) == bytes.size())
            f.commit();
    }
};

// Names the server in install.ini and, with a password typed, writes it
// into the folder's password file: both or neither.
bool nameServer(const QString &iniFile, const InstallSettings::Server &server, const QString &password,
                const QString &downloadPage, QString *error)
{
    const FileBefore ini(iniFile);
    const bool named = (QFile::exists(iniFile)
                        || InstallSettings::write(iniFile, PasswordRecord::randomSecret(24), downloadPage))
                       && InstallSettings::writeServer(iniFile, server);
    if (!named) {
        ini.putBack();
        if (error)
            *error = u"설치 설정을 쓸 수 없습니다: "_s + iniFile;
        return false;
    }
    if (!password.isEmpty() && !ServerPlace::writePasswordFile(server.passwordFile, server, password, error)) {
        ini.putBack();
        return false;
    }
    return true;
}

}

bool ProgramFolderSetup::run(QString *error)
{
    // With a password typed, the server must let the role in with it before
    // anything is done; the step then connects through a password file of
    // its own, and the folder's password file and install.ini change only
    // once the whole step succeeded.
    InstallSettings::Server connectAs = server;
    std::optional<QTemporaryDir> pending;
    if (server.isSet() && !serverPassword.isEmpty()) {
        QString problem;
        if (!ServerPlace::canLogIn(server, serverPassword, &problem)) {
            if (error)
                *error = problem;
            return false;
        }
        pending.emplace();
        connectAs.passwordFile = pending->filePath(u"server.pgpass"_s);
        if (!pending->isValid()
            || !ServerPlace::writePasswordFile(connectAs.passwordFile, server, serverPassword, error))
            return false;
    }
    return layOut(connectAs, error);
}

bool ProgramFolderSetup::layOut(const InstallSettings::Server &connectAs, QString *error)
{
    createdMainDatabase = false;
    const QString root = QDir::cleanPath(folder);
    if (!makeFolder(root, error))
        return false;
    for (const QString &sub : {u"RPT"_s, u"DBS"_s, u"FormIni"_s, u"ExpExcel"_s, u"Image"_s, u"Doc"_s}) {
        if (!makeFolder(root + u'/' + sub, error))
            return false;
    }

    const QString dbs = root + u"/DBS/"_s;
    const QString mainFile = dbs + kMainDBFileName;
    const QString iniFile = root + u"/install.ini"_s;
    if (server.isSet() && moveShop) {
        if (!QFile::exists(mainFile) || !QFile::exists(iniFile)) {
            if (error)
                *error = u"옮길 가게 자료가 없습니다: "_s + mainFile;
            return false;
        }
        if (!moveShopToServer(connectAs, mainFile, iniFile, moved, error))
            return false;
    } else if (server.isSet()) {
        if (!prepareServerDatabase(connectAs, createdMainDatabase, error))
            return false;
    } else if (client) {
        if (!QFile::exists(iniFile)
            && !InstallSettings::write(iniFile, PasswordRecord::randomSecret(24), downloadPage)) {
            if (error)
                *error = u"설치 설정을 쓸 수 없습니다: "_s + iniFile;
            return false;
        }
    } else if (!QFile::exists(mainFile)) {
        QString password = dataBasePassword;
        if (password.isEmpty())
            password = PasswordRecord::randomSecret(24);
        // The settings first: a database whose password is written nowhere
        // could never be opened.
        if (!InstallSettings::write(iniFile, password, downloadPage)) {
            if (error)
                *error = u"설치 설정을 쓸 수 없습니다: "_s + iniFile;
            return false;
        }
        if (!Schema::createMainDatabase(mainFile, password, error))
            return false;
        createdMainDatabase = true;
    }

    // The template is rebuilt when missing or made by an older setup (its
    // work tables differ); it holds no data of its own.
    const auto shipped = [this](const QString &relative) {
        return shippedFiles.isEmpty() ? QString() : shippedFiles + u'/' + relative;
    };
    const QString reportTemplate = dbs + u"dbReport_SRC.db"_s;
    if (QFile::exists(reportTemplate) && !Schema::reportTemplateIsCurrent(reportTemplate))
        QFile::remove(reportTemplate);
    if (!QFile::exists(reportTemplate)
        && !placeDatabase(shipped(u"DBS/dbReport_SRC.db"_s), reportTemplate, Schema::createReportTemplate, error))
        return false;
    const QString postDatabase = dbs + u"dbPost.db"_s;
    if (!QFile::exists(postDatabase)
        && !placeDatabase(shipped(u"DBS/dbPost.db"_s), postDatabase, Schema::createPostDatabase, error))
        return false;

    // The manual follows the installed program; a picture the shop put in
    // place of a shipped one stays.
    if (!shippedFiles.isEmpty()) {
        for (const auto &[sub, refresh] : {std::pair{u"Doc"_s, true}, std::pair{u"Image"_s, false}}) {
            const QDir from(shippedFiles + u'/' + sub);
            for (const QString &name : from.entryList(QDir::Files)) {
                if (copyShipped(from.filePath(name), root + u'/' + sub + u'/' + name, refresh, error)
                    == Shipped::Failed)
                    return false;
            }
        }
    }

    // The backup program the counter program starts lies in the program
    // folder; a newer build beside this tool replaces the one there.
    const QString backupTool = CompanionProgram(u"데이터압축"_s);
    const QString installedTool = root + u"/데이터압축"_s;
    if (!backupTool.isEmpty()
        && QFileInfo(backupTool).canonicalFilePath() != QFileInfo(installedTool).canonicalFilePath()) {
        QFile::remove(installedTool);
        if (!QFile::copy(backupTool, installedTool)) {
            if (error)
                *error = u"백업 프로그램을 복사할 수 없습니다: "_s + installedTool;
            return false;
        }
        QFile::setPermissions(installedTool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Last, once everything else worked: install.ini names the server, with
    // the password file beside it.
    return !server.isSet() || nameServer(iniFile, server, serverPassword, downloadPage, error);
}
