/*
 * Exports a QTableView to a spreadsheet file through libxlsxwriter and writes a text log beside
 * it. readGrid first copies the header texts and every row down to the last one with data into
 * SheetData. Each cell becomes a SheetValue: either a number with a separator and decimal setting,
 * or plain text. writeSheet then writes that data through the Workbook wrapper, which owns the
 * lxw_workbook and caches its formats. ExportToExcelFile runs the whole path: it asks, builds both
 * file names from one clock reading, writes sheet and log under a wait cursor, and removes the
 * sheet file when writing failed.
 */
#include "screenkit/modExcel.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modMsgBox.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// A cell text that is a plain number as the grid shows one: optional minus,
// digits with or without thousands separators, optional decimals. Codes with
// leading zeros ("007") and telephone numbers stay text.
struct SheetValue {
    QString text;
    // isNumber decides whether the cell is written as a number, using value and a format built
    // from separators and decimals, or as text.
    bool isNumber = false;
    double value = 0;
    bool separators = false;
    int decimals = 0;
};

SheetValue fromShownText(const QString &text)
{
    // plain takes up to 15 integer digits with no leading zero except a lone 0, so "007" fails.
    // grouped needs a first group of 1 to 3 digits, then 1 to 4 comma groups of three. Both allow
    // 1 to 10 decimals.
    static const QRegularExpression plain(u"^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"_s);
    static const QRegularExpression grouped(u"^-?[1-9][0-9]{0,2}(,[0-9]{3}){1,4}(\\.[0-9]{1,10})?$"_s);
    SheetValue n;
    n.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return n;
    n.separators = grouped.match(t).hasMatch();
    if (!n.separators && !plain.match(t).hasMatch())
        return n;
    QString digits = t;
    digits.remove(u',');
    bool ok = false;
    n.value = digits.toDouble(&ok);
    if (!ok)
        return n;
    const qsizetype dot = digits.indexOf(u'.');
    // Decimals are counted from the text, not the value. For example, "1,234.50" becomes digits
    // "1234.50", value 1234.5, dot at 4 and size 7, so decimals are 7 - 4 - 1 = 2 and the trailing
    // zero survives in the format.
    n.decimals = dot < 0 ? 0 : int(digits.size() - dot - 1);
    n.isNumber = true;
    return n;
}

// A cell of the program's grid: number and money cells give their raw
// value and their own format; any other cell is read from its text.
SheetValue fromSpreadCell(const SpreadGrid *grid, int col, int row)
{
    const QString shown = grid->CellText(col, row);
    const SpreadCellFormat format = grid->CellFormat(col, row);
    if (format.type != SpreadCellType::Number && format.type != SpreadCellType::Currency)
        return fromShownText(shown);
    SheetValue v;
    v.text = shown;
    bool ok = false;
    // GetText gives the cell's stored value rather than its formatted text. When that is empty,
    // unreadable or infinite, the shown text is parsed instead.
    const QString raw = grid->GetText(col, row).trimmed();
    v.value = raw.toDouble(&ok);
    if (raw.isEmpty() || !ok || !std::isfinite(v.value))
        return fromShownText(shown);
    v.isNumber = true;
    // Currency cells always get thousands separators. Decimals are clamped to 0..10, the range
    // that numberFormat's key relies on.
    v.separators = format.separator || format.type == SpreadCellType::Currency;
    v.decimals = std::clamp(format.decimals, 0, 10);
    return v;
}

// What one grid looks like on the sheet: header rows, then data rows.
struct SheetData {
    int columns = 0;
    QList<QStringList> headerRows;
    QList<QList<SheetValue>> dataRows;
};

// Rows down to the last one that holds data (0-based; -1 when none).
int lastDataRow(const QTableView *grid)
{
    if (auto *spread = qobject_cast<const SpreadGrid *>(grid))
        return spread->DataRowCnt() - 1;
    // For other views the model is scanned from the bottom, so trailing rows that are blank in
    // every column are dropped, while blank rows between data rows are kept.
    const QAbstractItemModel *model = grid->model();
    for (int r = model->rowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!model->index(r, c).data(Qt::DisplayRole).toString().trimmed().isEmpty())
                return r;
        }
    }
    return -1;
}

SheetData readGrid(const QTableView *grid)
{
    SheetData data;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return data;
    const auto *spread = qobject_cast<const SpreadGrid *>(grid);
    data.columns = model->columnCount();
    // The header texts as set (the program's grid shows column letters where
    // a header has none; the file gets only what was set).
    QStringList header;
    for (int c = 0; c < data.columns; ++c) {
        // SpreadGrid addresses cells 1-based with row 0 as the header row, hence c + 1 here and c
        // + 1, r + 1 below.
        header << (spread ? spread->GetText(c + 1, 0)
                          : model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    data.headerRows << header;

    const int last = lastDataRow(grid);
    for (int r = 0; r <= last; ++r) {
        QList<SheetValue> row;
        for (int c = 0; c < data.columns; ++c) {
            row << (spread ? fromSpreadCell(spread, c + 1, r + 1)
                           : fromShownText(model->index(r, c).data(Qt::DisplayRole).toString()));
        }
        data.dataRows << row;
    }
    return data;
}

class Workbook
{
public:
    explicit Workbook(const QString &file)
        : m_book(workbook_new(QFile::encodeName(file).constData()))
    {
    }
    ~Workbook()
    {
        // close() sets m_book to null, so the destructor closes only a workbook left behind by an
        // early return in writeSheet.
        if (m_book)
            workbook_close(m_book);   // releases it; only after a failure
    }
    bool ok() const { return m_book != nullptr; }

    lxw_format *headerFormat()
    {
        // Created on first use and then reused for every header cell.
        if (!m_header) {
            m_header = workbook_add_format(m_book);
            format_set_bold(m_header);
            format_set_align(m_header, LXW_ALIGN_CENTER);
            format_set_align(m_header, LXW_ALIGN_VERTICAL_CENTER);
        }
        return m_header;
    }

    lxw_format *numberFormat(bool separators, int decimals)
    {
        // Decimals stay within 0..10, so each separator and decimals pair gives a distinct key.
        // For example, separators with 2 decimals is key 102 and pattern "#,##0.00".
        const int key = (separators ? 100 : 0) + decimals;
        if (lxw_format *f = m_numberFormats.value(key))
            return f;
        QString pattern = separators ? u"#,##0"_s : u"0"_s;
        if (decimals > 0)
            pattern += u'.' + QString(decimals, u'0');
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, pattern.toUtf8().constData());
        m_numberFormats.insert(key, f);
        return f;
    }

    // The sheet, or nullptr with the writer's reason in error.
    lxw_worksheet *addSheet(const QString &name, lxw_error *error)
    {
        const QByteArray utf8 = name.toUtf8();
        *error = workbook_validate_sheet_name(m_book, utf8.constData());
        if (*error != LXW_NO_ERROR)
            return nullptr;
        lxw_worksheet *sheet = workbook_add_worksheet(m_book, utf8.constData());
        if (!sheet)
            *error = LXW_ERROR_MEMORY_MALLOC_FAILED;
        return sheet;
    }

    // Writes the file; the error of the writer, LXW_NO_ERROR on success.
    lxw_error close()
    {
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e;
    }

private:
    lxw_workbook *m_book;
    lxw_format *m_header = nullptr;
    QHash<int, lxw_format *> m_numberFormats;
};

// Writes the sheet; LXW_NO_ERROR on success.
lxw_error writeSheet(const QString &file, const QString &sheetName, const SheetData &data)
{
    Workbook book(file);
    if (!book.ok())
        return LXW_ERROR_CREATING_XLSX_FILE;
    lxw_error error = LXW_NO_ERROR;
    lxw_worksheet *sheet = book.addSheet(sheetName, &error);
    if (!sheet)
        return error;

    lxw_row_t row = 0;
    for (const QStringList &header : data.headerRows) {
        for (int c = 0; c < data.columns; ++c) {
            // header.value(c) gives an empty text for a header row shorter than the column count.
            const lxw_error e = worksheet_write_string(sheet, row, lxw_col_t(c),
                                                       header.value(c).toUtf8().constData(),
                                                       book.headerFormat());
            if (e != LXW_NO_ERROR)
                return e;
        }
        ++row;
    }
    for (const QList<SheetValue> &cells : data.dataRows) {
        for (int c = 0; c < data.columns; ++c) {
            const SheetValue n = cells.value(c);
            // Empty non-number cells are skipped, which leaves the sheet cell blank.
            // cells.value(c) yields such a default SheetValue for a missing column.
            if (n.text.isEmpty() && !n.isNumber)
                continue;
            const lxw_error e = n.isNumber
                ? worksheet_write_number(sheet, row, lxw_col_t(c), n.value,
                                         book.numberFormat(n.separators, n.decimals))
                : worksheet_write_string(sheet, row, lxw_col_t(c), n.text.toUtf8().constData(), nullptr);
            if (e != LXW_NO_ERROR)
                return e;
        }
        ++row;
    }
    // The writer puts the file on disk at close, so close's error is what tells whether the file
    // was written.
    return book.close();
}

void writeLog(const QString &logFile, const QDateTime &stamp, const QString &sheetFile,
              const QString &sheetName, const SheetData &data, lxw_error result)
{
    // QSaveFile writes to a temporary file and replaces the log only on commit. A log that cannot
    // be opened is skipped without telling the user.
    QSaveFile log(logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QString text;
    text += u"Export    : "_s + stamp.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u'\n';
    text += u"File      : "_s + sheetFile + u'\n';
    text += u"Sheet     : "_s + sheetName + u'\n';
    text += u"Header rows: "_s + QString::number(data.headerRows.size()) + u'\n';
    text += u"Data rows : "_s + QString::number(data.dataRows.size()) + u'\n';
    text += u"Columns   : "_s + QString::number(data.columns) + u'\n';
    text += u"Result    : "_s
        + (result == LXW_NO_ERROR ? u"OK"_s : u"FAILED ("_s + QString::fromUtf8(lxw_strerror(result)) + u')')
        + u'\n';
    log.write(text.toUtf8());
    log.commit();
}

}

bool ExportToExcelFile(QTableView *grid, const QString &sheetName, bool lockedList, bool noQuestion)
{
    Q_UNUSED(lockedList)
    if (!grid || !grid->model())
        return false;

    // The grid is read once, before any question, so the no-data box comes before the
    // confirmation.
    const SheetData data = readGrid(grid);
    if (data.dataRows.isEmpty()) {
        MsgInfo(u"엑셀로 보낼 데이터가 없습니다.\n자료 검색후 엑셀로 보내세요."_s);
        return false;
    }
    if (!noQuestion && MsgYesNo(u"엑셀로 자료를 내보내기 하시겠습니까?"_s, QString(), true) != vbYes)
        return false;

    const QString folder = ProgramPath(u"ExpExcel"_s);
    if (!QDir().mkpath(folder)) {
        ShowUnexpectedError(kErrFileAccess, u"ExportToExcelFile"_s, u"modExcel"_s);
        return false;
    }
    // Both names from one reading of the clock.
    const QDateTime stamp = Clock::now();
    const QString base = folder + u"/Exp"_s + stamp.toString(u"yyMMdd_HHmmss"_s);
    const QString sheetFile = base + u".XLS"_s;
    // The log name appends LOG.TXT directly to the stamped base, with no dot in between, so the
    // log sits beside its sheet.
    const QString logFile = base + u"LOG.TXT"_s;

    lxw_error result;
    {
        WaitCursor wait;
        result = writeSheet(sheetFile, sheetName.isEmpty() ? u"Sheet1"_s : sheetName, data);
        // The log is written whatever the result, so a failed export still leaves a record with
        // the writer's error text.
        writeLog(logFile, stamp, sheetFile, sheetName, data, result);
    }
    if (result != LXW_NO_ERROR) {
        QFile::remove(sheetFile);   // never leave half a file to be opened later
        MsgWarn(u"엑셀로 내보내기에 실패했습니다."_s);
        return false;
    }
    // Where the file went is told even when a program took it: that
    // program may show nothing, and the file is the user's to find again.
    const ShownFile shown = ShowFile(sheetFile);
    MsgInfo(shown.told(u"엑셀 파일로 내보냈습니다.\r\n파일은 다음 위치에 저장되었습니다."_s,
                       u"엑셀 파일을 열 프로그램이 없습니다.\r\n파일은 다음 위치에 저장되었습니다."_s));
    return true;
}
