/*
 * Builds the postal search query, formats postal codes and replaces the Post table from a text
 * list. ImportPostList reads the list, decodes it (UTF-8 first, CP949 when that fails) and checks
 * every line into PostEntry values. Only then does it open the database for writing. The delete
 * and all the inserts run in one transaction, so a failure at any row leaves the old entries in
 * place.
 */
#include "records/PostQueries.h"

#include "engine/ScopedConnection.h"
#include "platform/ProgramFolder.h"
#include "records/modString.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <unicode/ucnv.h>

#include <memory>

using namespace Qt::StringLiterals;

QString PostDatabaseFile()
{
    return ProgramPath(u"DBS/dbPost.db"_s);
}

ListQuery PostSearchQuery(const QString &text)
{
    ListQuery q;
    q.sql = u"SELECT ZIPCODE, SIDO, GUGUN, DONG, BUNJI FROM Post"_s;
    if (!text.isEmpty()) {
        // The column is chosen by the first character, counting both halves of a surrogate pair.
        // When LenByAnsi gives 2 for it, the search is on DONG; any other text, digits included,
        // is searched in ZIPCODE.
        const bool doubleByte = LenByAnsi(text.left(text.at(0).isHighSurrogate() ? 2 : 1)) == 2;
        q.sql += doubleByte ? u" WHERE DONG LIKE ?"_s : u" WHERE ZIPCODE LIKE ?"_s;
        q.sql += kLikeEscape;
        q.params << LikeContains(text);
    }
    q.sql += u" ORDER BY ZIPCODE"_s;
    return q;
}

QString FormatZipCode(const QString &code)
{
    // Example: "123456" becomes "123-456", while "12345" is returned as it is.
    if (code.size() != 6)
        return code;
    return code.left(3) + u'-' + code.mid(3);
}

namespace {

struct ConverterCloser {
    void operator()(UConverter *conv) const { ucnv_close(conv); }
};

// The file's text: UTF-8 (with or without its byte-order mark) when it is
// valid UTF-8, else CP949; no value when it is neither.
std::optional<QString> decodeList(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> conv(ucnv_open("windows-949", &status));
    if (U_FAILURE(status))
        return std::nullopt;
    // The stop callback makes any byte that is not valid CP949 an error instead of a substitute
    // character, so such a file gives no value.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Each CP949 byte or byte pair yields at most one UTF-16 unit, so this length always suffices;
    // the extra unit leaves room for the terminating zero.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // n is the count of units written; the rest of the buffer is dropped.
    out.truncate(n);
    return out;
}

struct PostEntry {
    QString fields[5];
};

}

bool ImportPostList(const QString &dbFile, const QString &listFile, int *rowCount, QString *error)
{
    // The error text is set only when the caller asked for it; every failure returns false.
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };

    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(listFile + u": 파일을 읽을 수 없습니다 ("_s + file.errorString() + u")."_s);
    const std::optional<QString> text = decodeList(file.readAll());
    if (!text)
        return fail(listFile + u": UTF-8도 CP949도 아닌 파일입니다."_s);

    // Every line is checked before anything is written.
    static const QRegularExpression zipPattern(u"^\\d+(-\\d+)?$"_s);
    QList<PostEntry> entries;
    const QStringList lines = text->split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A mark left at the start of the first line is removed, so it cannot join the first
        // ZIPCODE and fail the pattern.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.trimmed().isEmpty())
            continue;
        // Each line picks its own separator, so tab and comma lines may be mixed. A comma line
        // whose field holds a comma splits into six parts and is refused below.
        const QStringList parts = line.split(line.contains(u'\t') ? u'\t' : u',');
        const QString where = listFile + u' ' + QString::number(i + 1) + u"번째 줄: "_s;
        if (parts.size() != 5)
            return fail(where + u"다섯 칸(ZIPCODE, SIDO, GUGUN, DONG, BUNJI)이 아니라 "_s
                        + QString::number(parts.size()) + u"칸입니다."_s);
        PostEntry entry;
        for (int c = 0; c < 5; ++c)
            entry.fields[c] = parts[c].trimmed();
        // Example: "100011" and "100-011" pass, while "100-01-1" and "" are refused.
        if (!zipPattern.match(entry.fields[0]).hasMatch())
            return fail(where + u"우편번호 '"_s + entry.fields[0] + u"'가 숫자가 아닙니다."_s);
        if (entry.fields[3].isEmpty())
            return fail(where + u"동(DONG)이 비어 있습니다."_s);
        entries << entry;
    }

    if (!QFile::exists(dbFile))
        return fail(dbFile + u": 우편번호 데이터베이스가 없습니다."_s);

    bool ok = false;
    QString why;
    {
        // The connection lives only in this block, so it is closed before the result is reported.
        const ScopedConnection cn(dbFile, ScopedConnection::ReadWrite, 30000);
        if (!cn.isOpen()) {
            why = cn.error();
        } else {
            const QSqlDatabase db = cn.db();
            QSqlQuery q(db);
            // BEGIN IMMEDIATE takes the write lock before the delete, so no other writer can slip
            // in between the delete and the inserts.
            ok = q.exec(u"BEGIN IMMEDIATE"_s) && q.exec(u"DELETE FROM Post"_s)
                 && q.prepare(u"INSERT INTO Post (ZIPCODE, SIDO, GUGUN, DONG, BUNJI) VALUES (?, ?, ?, ?, ?)"_s);
            for (int i = 0; ok && i < entries.size(); ++i) {
                for (int c = 0; c < 5; ++c)
                    q.bindValue(c, entries[i].fields[c]);
                ok = q.exec();
            }
            if (ok)
                ok = q.exec(u"COMMIT"_s);
            // The error is taken from q before the rollback runs on a separate query, so the
            // rollback cannot replace the reason reported.
            if (!ok) {
                why = q.lastError().text();
                QSqlQuery(db).exec(u"ROLLBACK"_s);
            }
        }
    }
    if (!ok)
        return fail(dbFile + u": "_s + why);
    // Blank lines were never added, so this is the number of rows inserted.
    if (rowCount)
        *rowCount = int(entries.size());
    return true;
}
