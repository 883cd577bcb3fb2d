// Spreadsheet export of a grid: the file, its content, the questions, and
// the grid left as it was.

#include "screenkit/SpreadGrid.h"
#include "screenkit/modExcel.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardItemModel>
#include <QTableView>
#include <QXmlStreamReader>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// One cell as the sheet holds it.
struct SheetCell {
    // Set for every value whose cell type is not the shared-string type "s", so the tests treat
    // any other typed value as a number and keep its raw text.
    bool number = false;
    // For a shared string, the text of all its t runs joined; for a number, the raw v text without
    // separators, e.g. "1234500" for a grid showing "1,234,500".
    QString value;
    // The cell's s attribute, an index into the cellXfs list; a cell without s reads as 0 because
    // toInt of an empty value gives 0.
    int style = 0;
    // Resolved through styleFormats; a style whose numFmtId is in neither the built-in table nor
    // the file's numFmt list reads as "?".
    QString format;   // number format code ("General" when none)
};

// The first sheet of a spreadsheet file: its name and its cells by
// reference ("A1").
struct Spreadsheet {
    // Name attribute of the first sheet element in workbook.xml; stays empty when there is none.
    QString sheetName;
    // Only cells that carry a v element are entered, so a cell written without a value and a cell
    // not written at all are both absent.
    QHash<QString, SheetCell> cells;
    // Filled from the r attribute of every row element, in document order; a missing r reads as 0.
    QList<int> rows;             // row numbers that hold cells, in order
    // Set once any f element appears anywhere in the sheet.
    bool hasFormula = false;
    // Stays false when the archive is invalid, because the constructor returns before reaching the
    // last line.
    bool ok = false;

    // Reads the workbook, shared strings, styles and then the sheet, in that order, because the
    // sheet pass looks values up in the string and style tables built before it; the cells always
    // come from sheet1.xml, whatever the first sheet is named.
    explicit Spreadsheet(const QString &file)
    {
        const ZipArchive zip(file);
        // An unreadable archive leaves every member at its default and ok false.
        if (!zip.isValid())
            return;
        QXmlStreamReader book(zip.member(u"xl/workbook.xml"_s));
        // When readNextStartElement stops at an end element, the loop keeps going while input
        // remains and the readNext below steps past that end element, so the search can climb out
        // of the current parent and reach the sheet element.
        while (book.readNextStartElement() || !book.atEnd()) {
            if (book.isStartElement() && book.name() == u"sheet"_s) {
                sheetName = book.attributes().value(u"name"_s).toString();
                break;
            }
            if (!book.isStartElement())
                book.readNext();
        }
        // Indexed by the position of each si item, which is the number a type-s cell stores in its
        // v.
        QStringList shared;
        QXmlStreamReader strings(zip.member(u"xl/sharedStrings.xml"_s));
        QString current;
        // Only t elements inside an si are taken.
        bool inItem = false;
        while (!strings.atEnd()) {
            strings.readNext();
            if (strings.isStartElement() && strings.name() == u"si"_s) {
                inItem = true;
                current.clear();
            } else if (strings.isStartElement() && strings.name() == u"t"_s && inItem) {
                // Rich-text items split their text across several t runs, and appending joins them
                // into one string.
                current += strings.readElementText();
            } else if (strings.isEndElement() && strings.name() == u"si"_s) {
                // Appended at the end of every si, even one with no t, so later items keep the
                // index the cells refer to.
                shared << current;
                inItem = false;
            }
        }
        // Number formats by style index: the file's own codes, and the
        // built-in ones a writer refers to by number.
        QHash<int, QString> codes{{0, u"General"_s}, {1, u"0"_s}, {2, u"0.00"_s}, {3, u"#,##0"_s}, {4, u"#,##0.00"_s}};
        // One entry per xf inside cellXfs, in file order, so a cell's s attribute indexes it
        // directly.
        QList<QString> styleFormats;
        QXmlStreamReader styles(zip.member(u"xl/styles.xml"_s));
        // Separates the xf elements of cellXfs from the xf elements of cellStyleXfs, which share
        // the name; a cell's s refers only to the first list.
        bool inCellXfs = false;
        while (!styles.atEnd()) {
            styles.readNext();
            // The file's own format codes are added before the xf lookups use them, because the
            // standard layout puts numFmts ahead of cellXfs.
            if (styles.isStartElement() && styles.name() == u"numFmt"_s)
                codes.insert(styles.attributes().value(u"numFmtId"_s).toInt(),
                             styles.attributes().value(u"formatCode"_s).toString());
            else if (styles.isStartElement() && styles.name() == u"cellXfs"_s)
                inCellXfs = true;
            else if (styles.isEndElement() && styles.name() == u"cellXfs"_s)
                inCellXfs = false;
            else if (inCellXfs && styles.isStartElement() && styles.name() == u"xf"_s)
                styleFormats << codes.value(styles.attributes().value(u"numFmtId"_s).toInt(), u"?"_s);
        }
        // Kept so that ok can tell a missing sheet member (empty bytes) from a sheet that parsed.
        const QByteArray sheetXml = zip.member(u"xl/worksheets/sheet1.xml"_s);
        QXmlStreamReader sheet(sheetXml);
        // Carried from the latest c element to its v child and never reset, so each value is filed
        // under the most recent cell reference.
        QString ref, type;
        int style = 0;
        while (!sheet.atEnd()) {
            sheet.readNext();
            if (!sheet.isStartElement())
                continue;
            if (sheet.name() == u"row"_s) {
                rows << sheet.attributes().value(u"r"_s).toInt();
            } else if (sheet.name() == u"c"_s) {
                ref = sheet.attributes().value(u"r"_s).toString();
                type = sheet.attributes().value(u"t"_s).toString();
                style = sheet.attributes().value(u"s"_s).toInt();
            } else if (sheet.name() == u"f"_s) {
                hasFormula = true;
            } else if (sheet.name() == u"v"_s) {
                // readElementText consumes the element up to its end tag, so the loop resumes
                // after the value.
                const QString v = sheet.readElementText();
                SheetCell cell;
                cell.style = style;
                // A style index past the end of the list falls back to "General".
                cell.format = styleFormats.value(style, u"General"_s);
                if (type == u"s"_s) {
                    // An out-of-range string index gives an empty string, not a failure.
                    cell.value = shared.value(v.toInt());
                } else {
                    // Booleans and any other non-"s" type land here as well, counted as numbers
                    // with their raw text.
                    cell.number = true;
                    cell.value = v;
                }
                cells.insert(ref, cell);
            }
        }
        // Only the sheet member decides ok; a missing workbook, shared strings or styles member
        // still leaves ok true.
        ok = !sheetXml.isEmpty() && !sheet.hasError();
    }

    // A reference with no cell gives an empty string from the default SheetCell.
    QString text(const QString &ref) const { return cells.value(ref).value; }
    bool isNumber(const QString &ref) const { return cells.value(ref).number; }
};

// Everything a user could see of a grid.
struct GridSnapshot {
    // Each cell is kept as "shown text|item flags", so a comparison notices both changed text and
    // changed editability.
    QList<QStringList> cells;
    QStringList headers;
    int rows = 0, cols = 0;
    // Part of the comparison, so moving the current cell counts as a change.
    QModelIndex current;

    explicit GridSnapshot(const QTableView &grid)
    {
        const QAbstractItemModel *m = grid.model();
        rows = m->rowCount();
        cols = m->columnCount();
        for (int c = 0; c < cols; ++c)
            headers << m->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < cols; ++c)
                row << m->index(r, c).data().toString() + u'|' + QString::number(int(m->flags(m->index(r, c))));
            cells << row;
        }
        current = grid.currentIndex();
    }
    // The defaulted equality compares every member, the current index included.
    bool operator==(const GridSnapshot &) const = default;
};

class Export : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        grid.setObjectName(u"spList"_s);
        // The model is a child of the grid and is deleted with it.
        model = new QStandardItemModel(&grid);
        model->setHorizontalHeaderLabels({u"코드"_s, u"고객명"_s, u"전화번호"_s, u"미수금"_s, u"비고"_s});
        grid.setModel(model);
    }

    // One item per text, in column order; locked items are made read-only, which the flags part of
    // a GridSnapshot records.
    void addRow(const QStringList &cells, bool locked = true)
    {
        QList<QStandardItem *> items;
        for (const QString &text : cells) {
            auto *item = new QStandardItem(text);
            item->setEditable(!locked);
            items << item;
        }
        model->appendRow(items);
    }

    // The list of a report window: codes with leading zeros, telephone
    // numbers, amounts with separators, Hangul, characters XML escapes, a
    // blank row between data rows and the blank entry row at the end.
    void fillList()
    {
        // Grid row 0 becomes sheet row 2: "007" must stay text to keep its leading zeros, and
        // "1,234,500" becomes the number 1234500.
        addRow({u"007"_s, u"홍길동"_s, u"010-1234-5678"_s, u"1,234,500"_s, QString()});
        // "12" becomes a number, "-2,000.50" becomes -2000.5, the empty phone leaves C3 absent,
        // and "&" and "<" must come back unescaped.
        addRow({u"12"_s, u"김 & <철수>"_s, QString(), u"-2,000.50"_s, u"메모"_s});
        // An all-blank row between data rows: sheet row 4 gets no row element, which gives the
        // expected row list {1, 2, 3, 5}.
        addRow({QString(), QString(), QString(), QString(), QString()});
        // "1.5.2" does not parse as a number and stays text, while "0" becomes a number.
        addRow({u"3"_s, u"이영희"_s, u"02-123-4567"_s, u"0"_s, u"1.5.2"_s});
        // The trailing editable blank row is not exported; being unlocked, it also lets the
        // snapshot check that the export leaves lock states alone.
        addRow({QString(), QString(), QString(), QString(), QString()}, false);
        // Put off the first cell so that a reset of the current index would show in the snapshot.
        grid.setCurrentIndex(model->index(1, 1));
    }

    // Every export in these tests is expected under this one fixed stem in ExpExcel; the suffix
    // chooses the sheet or its log.
    QString expFile(const QString &suffix) const
    {
        return folder->file(u"ExpExcel/Exp260315_103000"_s + suffix);
    }

    // The closing message: where the sheet went, every time.
    void expectClosingMessage()
    {
        // The path is shown with native separators, so the expected text matches on any platform.
        msg.expect(u"MsgInfo"_s, u"파일은 다음 위치에 저장되었습니다.\r\n"_s + QDir::toNativeSeparators(expFile(u".XLS"_s)));
    }

    // QDir sorts by name by default, which fixes the order of the expected file lists.
    QStringList exported() const
    {
        return QDir(folder->file(u"ExpExcel"_s)).entryList(QDir::Files);
    }

    QTableView grid;
    QStandardItemModel *model = nullptr;
};

}

TEST_F(Export, WritesHeadersThenRowsAsValuesAndOpensTheFile)
{
    fillList();
    const GridSnapshot before(grid);
    LaunchRecorder launches;
    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
    expectClosingMessage();

    // In these tests the yes/no question is expected only when the third argument is true and the
    // fourth is false.
    EXPECT_TRUE(ExportToExcelFile(&grid, u"Sheet1"_s, true, false));

    // First the question, then the closing message.
    ASSERT_EQ(msg.boxes().size(), 2);
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    EXPECT_TRUE(msg.boxes()[0].style & vbYesNo);
    // vbDefaultButton2 unset means the first button, Yes, has the focus.
    EXPECT_FALSE(msg.boxes()[0].style & vbDefaultButton2) << "Yes is the default";

    // A log file is written beside the sheet even when the export succeeds.
    EXPECT_EQ(exported(), (QStringList{u"Exp260315_103000.XLS"_s, u"Exp260315_103000LOG.TXT"_s}));
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests()[0].target, expFile(u".XLS"_s));

    const Spreadsheet sheet(expFile(u".XLS"_s));
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.sheetName, u"Sheet1"_s);
    EXPECT_FALSE(sheet.hasFormula);
    // Grid row r goes to sheet row r + 2 below the header: grid rows 0, 1 and 3 become 2, 3 and 5.
    EXPECT_EQ(sheet.rows, (QList<int>{1, 2, 3, 5})) << "header first; the blank middle row has no cells; no entry row";

    const QStringList heads{u"코드"_s, u"고객명"_s, u"전화번호"_s, u"미수금"_s, u"비고"_s};
    for (int c = 0; c < heads.size(); ++c) {
        // u'A' + c gives letters A to E for the five columns.
        const QString ref = QChar(u'A' + c) + u"1"_s;
        EXPECT_EQ(sheet.text(ref), heads[c]) << ref.toStdString();
        EXPECT_FALSE(sheet.isNumber(ref));
        // A non-zero style index means the header cell uses an xf other than the default one.
        EXPECT_NE(sheet.cells.value(ref).style, 0) << "headers carry their bold, centred format";
    }

    const struct {
        const char *ref;
        QString value;
        bool number;
    } expected[] = {
        {"A2", u"007"_s, false},          {"B2", u"홍길동"_s, false},
        {"C2", u"010-1234-5678"_s, false}, {"D2", u"1234500"_s, true},
        {"A3", u"12"_s, true},            {"B3", u"김 & <철수>"_s, false},
        {"D3", u"-2000.5"_s, true},       {"E3", u"메모"_s, false},
        {"A5", u"3"_s, true},             {"D5", u"0"_s, true},
        {"E5", u"1.5.2"_s, false},
    };
    // Numbers are compared as doubles, so any textual form of the same value, such as "1234500.0",
    // passes.
    for (const auto &e : expected) {
        const QString ref = QString::fromLatin1(e.ref);
        ASSERT_TRUE(sheet.cells.contains(ref)) << e.ref;
        EXPECT_EQ(sheet.isNumber(ref), e.number) << e.ref;
        if (e.number)
            EXPECT_DOUBLE_EQ(sheet.text(ref).toDouble(), e.value.toDouble()) << e.ref;
        else
            EXPECT_EQ(sheet.text(ref), e.value) << e.ref;
    }
    // The empty note in grid row 0 must not become an empty string cell.
    EXPECT_FALSE(sheet.cells.contains(u"E2"_s)) << "an empty cell stays empty";
    EXPECT_FALSE(sheet.cells.contains(u"C3"_s));

    EXPECT_TRUE(GridSnapshot(grid) == before) << "the grid shows exactly what it showed before";

    QFile log(expFile(u"LOG.TXT"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logText = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logText.contains(u"Result    : OK"_s)) << logText.toStdString();
    // The log's data-row count is checked against the five-row grid whose last row is the blank
    // entry row.
    EXPECT_TRUE(logText.contains(u"Data rows : 4"_s)) << logText.toStdString();
}

// The file's place closes every export: a program that takes the file may
// still show nothing (a spreadsheet program without a display), and with
// no program at all the user is told that as well.
TEST_F(Export, TheClosingMessageNamesTheFileWhetherAProgramTookItOrNot)
{
    // taken sets whether the LaunchRecorder reports that a program accepted the file; both cases
    // still expect exactly one launch request.
    const struct {
        bool taken;
        QString told;
    } cases[] = {
        {true, u"엑셀 파일로 내보냈습니다.\r\n파일은 다음 위치에 저장되었습니다.\r\n"_s},
        {false, u"엑셀 파일을 열 프로그램이 없습니다.\r\n파일은 다음 위치에 저장되었습니다.\r\n"_s},
    };
    fillList();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.taken ? "taken" : "not taken");
        // Cleared on every pass so the sheet found afterwards is this pass's own and the export
        // has to create the folder again.
        QDir(folder->file(u"ExpExcel"_s)).removeRecursively();
        // Drops the previous pass's boxes and expectations, so the counts below are per case.
        msg.clear();
        LaunchRecorder launches(c.taken);
        msg.expect(u"MsgInfo"_s, c.told);
        EXPECT_TRUE(ExportToExcelFile(&grid, u"Sheet1"_s, true, true));
        ASSERT_EQ(launches.requests().size(), 1);
        EXPECT_EQ(launches.requests()[0].target, expFile(u".XLS"_s));
        EXPECT_TRUE(QFile::exists(expFile(u".XLS"_s)));
        // Every expected box was shown.
        EXPECT_EQ(msg.pending(), 0);
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].text, c.told + QDir::toNativeSeparators(expFile(u".XLS"_s)));
        EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    }
}

TEST_F(Export, NoQuestionWhenTheCallerSaysSoAndTheUnlockedGridStaysUnlocked)
{
    fillList();
    const GridSnapshot before(grid);
    LaunchRecorder launches;
    expectClosingMessage();
    // A Hangul sheet name has to reach the workbook unchanged.
    EXPECT_TRUE(ExportToExcelFile(&grid, u"매입등록"_s, false, true));
    ASSERT_EQ(msg.boxes().size(), 1) << "no question, only the closing message";
    EXPECT_EQ(msg.boxes()[0].routine, u"MsgInfo"_s);
    const Spreadsheet sheet(expFile(u".XLS"_s));
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.sheetName, u"매입등록"_s);
    // Also covers the unlocked entry row, whose editable flag must survive.
    EXPECT_TRUE(GridSnapshot(grid) == before);
}

TEST_F(Export, EmptyGridGetsTheNoDataBoxAndNoFile)
{
    LaunchRecorder launches;
    // A grid with no rows and a grid whose rows are all blank must both count as having no data.
    for (int blankRows : {0, 2}) {
        // setRowCount adds rows without items, so every cell has no data.
        model->setRowCount(blankRows);
        msg.expect(u"MsgInfo"_s, u"엑셀로 보낼 데이터가 없습니다.\n자료 검색후 엑셀로 보내세요."_s);
        EXPECT_FALSE(ExportToExcelFile(&grid, u"Sheet1"_s, true, false)) << blankRows;
        // The export must not add or remove rows, not even blank ones.
        EXPECT_EQ(model->rowCount(), blankRows);
    }
    // One no-data box per pass.
    ASSERT_EQ(msg.boxes().size(), 2);
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    EXPECT_TRUE(exported().isEmpty());
    EXPECT_TRUE(launches.requests().isEmpty());
}

TEST_F(Export, AnsweringNoLeavesEverythingAsItWas)
{
    fillList();
    const GridSnapshot before(grid);
    LaunchRecorder launches;
    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbNo);
    EXPECT_FALSE(ExportToExcelFile(&grid, u"Sheet1"_s, true, false));
    // No sheet and no log: declining stops the export before anything is written.
    EXPECT_TRUE(exported().isEmpty());
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_TRUE(GridSnapshot(grid) == before);
}

TEST_F(Export, FailedWriteWarnsLeavesNoSheetAndOpensNothing)
{
    fillList();
    const GridSnapshot before(grid);
    LaunchRecorder launches;
    // A name a spreadsheet cannot take makes the writer fail.
    msg.expect(u"MsgWarn"_s, u"엑셀로 내보내기에 실패했습니다."_s);
    // No question is expected here, only the warning.
    EXPECT_FALSE(ExportToExcelFile(&grid, u"Sheet[1]"_s, true, true));
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].title, u"누리빗"_s);
    // The sheet is removed or never left behind, while the log below still records FAILED.
    EXPECT_FALSE(QFile::exists(expFile(u".XLS"_s)));
    QFile log(expFile(u"LOG.TXT"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("FAILED"));
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_TRUE(GridSnapshot(grid) == before);
}

TEST_F(Export, FolderThatCannotBeMadeIsAnUnexpectedError)
{
    fillList();
    QDir(folder->file(u"ExpExcel"_s)).removeRecursively();
    // A plain file takes the folder's path, so the folder cannot be created.
    QFile blocker(folder->file(u"ExpExcel"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchRecorder launches;
    // A general error box naming the procedure, not the write-failure warning.
    msg.expect(u"MsgBox"_s, u"in procedure ExportToExcelFile of Module modExcel"_s);
    EXPECT_FALSE(ExportToExcelFile(&grid, u"Sheet1"_s, true, true));
    EXPECT_TRUE(launches.requests().isEmpty());
}

TEST_F(Export, MissingFolderIsCreated)
{
    fillList();
    QDir(folder->file(u"ExpExcel"_s)).removeRecursively();
    LaunchRecorder launches;
    expectClosingMessage();
    // The export itself creates the missing ExpExcel folder.
    EXPECT_TRUE(ExportToExcelFile(&grid, u"Sheet1"_s, true, true));
    EXPECT_TRUE(QFile::exists(expFile(u".XLS"_s)));
}

TEST_F(Export, ProgramGridGivesRawNumbersInItsOwnFormats)
{
    SpreadGrid sheetGrid;
    sheetGrid.setObjectName(u"spList"_s);
    sheetGrid.SetMaxCols(5);
    sheetGrid.SetMaxRows(5);
    const QStringList heads{u"일자"_s, u"고객명"_s, u"수량"_s, u"금액"_s, QString()};
    for (int c = 1; c <= 5; ++c)
        sheetGrid.SetText(c, 0, heads[c - 1]);
    // Column 3 then shows 1234.5 as "1,234.50", as the assertion below checks, while its raw text
    // stays "1234.5".
    sheetGrid.SetNumberCell(3, -1, 2, true);
    sheetGrid.SetCurrencyCell(4, -1);
    sheetGrid.SetBlock(1, 1, {{u"2026-03-15"_s, u"홍길동"_s, u"1234.5"_s, u"15000"_s, u"x"_s},
                              {u"2026-03-16"_s, u"007"_s, u"2"_s, u"-3000"_s, QString()}});
    sheetGrid.SetMaxRows(5);   // blank rows after the data, as list grids have them
    sheetGrid.Lock(-1, -1, true);
    sheetGrid.SetActiveCell(2, 2);

    // Per cell, raw text, shown text and lock state, over the header row and all MaxRows rows,
    // plus the active cell, so any change the export makes to the grid shows up.
    const auto snapshot = [&] {
        QStringList cells;
        for (int r = 0; r <= sheetGrid.MaxRows(); ++r)
            for (int c = 1; c <= sheetGrid.MaxCols(); ++c)
                cells << sheetGrid.GetText(c, r) + u'|' + sheetGrid.CellText(c, r) + u'|'
                             + QString::number(sheetGrid.IsLocked(c, r));
        cells << QString::number(sheetGrid.ActiveCol()) + u',' + QString::number(sheetGrid.ActiveRow());
        return cells;
    };
    const QStringList before = snapshot();
    ASSERT_EQ(sheetGrid.CellText(3, 1), u"1,234.50"_s);

    LaunchRecorder launches;
    msg.expect(u"MsgYesNo"_s, u"엑셀로 자료를 내보내기 하시겠습니까?"_s, vbYes);
    expectClosingMessage();
    ASSERT_TRUE(ExportToExcelFile(&sheetGrid, u"Sheet1"_s, true, false));
    EXPECT_EQ(snapshot(), before) << "same rows, same texts, same lock state";
    // The export must not trim the grid down to its data rows.
    EXPECT_EQ(sheetGrid.MaxRows(), 5);

    const Spreadsheet sheet(expFile(u".XLS"_s));
    ASSERT_TRUE(sheet.ok);
    // Header plus two data rows; the three blank rows after the data are left out.
    EXPECT_EQ(sheet.rows, (QList<int>{1, 2, 3}));
    EXPECT_EQ(sheet.text(u"A1"_s), u"일자"_s);
    EXPECT_EQ(sheet.text(u"D1"_s), u"금액"_s);
    // An empty header is written empty rather than replaced by a column letter.
    EXPECT_EQ(sheet.text(u"E1"_s), QString()) << "a header without text is not a column letter";
    EXPECT_EQ(sheet.text(u"A2"_s), u"2026-03-15"_s);
    EXPECT_FALSE(sheet.isNumber(u"A2"_s));
    EXPECT_EQ(sheet.text(u"B3"_s), u"007"_s);
    ASSERT_TRUE(sheet.isNumber(u"C2"_s));
    EXPECT_DOUBLE_EQ(sheet.text(u"C2"_s).toDouble(), 1234.5);
    // The raw value 1234.5 is written with the column's own two-decimal format instead of the
    // shown text.
    EXPECT_EQ(sheet.cells.value(u"C2"_s).format, u"#,##0.00"_s);
    ASSERT_TRUE(sheet.isNumber(u"D3"_s));
    EXPECT_DOUBLE_EQ(sheet.text(u"D3"_s).toDouble(), -3000);
    EXPECT_EQ(sheet.cells.value(u"D3"_s).format, u"#,##0"_s);
}

TEST_F(Export, ShownNumbersKeepTheirSeparatorsAndDecimals)
{
    fillList();
    LaunchRecorder launches;
    expectClosingMessage();
    ASSERT_TRUE(ExportToExcelFile(&grid, u"Sheet1"_s, true, true));
    const Spreadsheet sheet(expFile(u".XLS"_s));
    ASSERT_TRUE(sheet.ok);
    // With a plain model the format is derived from the shown text: "1,234,500" gives "#,##0",
    // "-2,000.50" gives "#,##0.00", and "12" gives "0".
    EXPECT_EQ(sheet.cells.value(u"D2"_s).format, u"#,##0"_s);
    EXPECT_EQ(sheet.cells.value(u"D3"_s).format, u"#,##0.00"_s);
    EXPECT_EQ(sheet.cells.value(u"A3"_s).format, u"0"_s);
}
