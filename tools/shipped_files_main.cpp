// nuribit-shipped-files FOLDER: makes the databases every program folder
// starts from, to ship with the programs: FOLDER/DBS/dbReport_SRC.db (the
// report template) and FOLDER/DBS/dbPost.db (the empty postal database).
// Run by the build; the files are made anew each time.

#include "records/modSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << u"usage: nuribit-shipped-files FOLDER\n"_s;
        return 2;
    }
    const QString dbs = QDir(args[0]).filePath(u"DBS"_s);
    if (!QDir().mkpath(dbs)) {
        err << u"nuribit-shipped-files: 폴더를 만들 수 없습니다: "_s << dbs << u"\n"_s;
        return 1;
    }
    const QString reportTemplate = dbs + u"/dbReport_SRC.db"_s;
    const QString postDatabase = dbs + u"/dbPost.db"_s;
    QFile::remove(reportTemplate);
    QFile::remove(postDatabase);
    QString error;
    if (!Schema::createReportTemplate(reportTemplate, &error) || !Schema::createPostDatabase(postDatabase, &error)) {
        err << u"nuribit-shipped-files: "_s << error << u"\n"_s;
        return 1;
    }
    return 0;
}
