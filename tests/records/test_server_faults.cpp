// Faults of a network installation: several workstations writing one
// server database at once, a workstation killed inside its units, and the
// server restarted under them. Afterwards every running total equals its
// lines and every unit a workstation saw committed is there.
//
// The workstations are this test program itself, started again with a
// filter for the hidden writer test. Each writes what it saw committed,
// one line per unit, to a file of its own (flushed at once, so a killed
// writer's file still holds all it saw).

#include "platform/MsgBoxRouting.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramTitle.h"
#include "records/CPayment.h"
#include "records/CPurchase.h"
#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "records/AdoConnection.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ServerTestCluster.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// Environment of a writer process.
constexpr char kWriterAcks[] = "NB_FAULT_ACKS";          // the file of committed units
constexpr char kWriterTerminal[] = "NB_FAULT_TERMINAL";
constexpr char kWriterCustomer[] = "NB_FAULT_CUSTOMER";
constexpr char kWriterSupplier[] = "NB_FAULT_SUPPLIER";
constexpr char kWriterProduct[] = "NB_FAULT_PRODUCT";
constexpr char kWriterSeconds[] = "NB_FAULT_SECONDS";    // writes this long, then stops
constexpr char kWriterBarrier[] = "NB_FAULT_BARRIER";    // a file to wait for before writing
constexpr char kWriterOutages[] = "NB_FAULT_OUTAGES";    // how often the server goes away meanwhile

// What one round adds, so that a run without faults has exact totals.
struct Round {
    static constexpr qint64 kFirstTotal = 1000;
    static constexpr qint64 kLineTotal = 1500;
    static constexpr int kLinePoints = 10;
    static constexpr double kFirstQuantity = 1;
    static constexpr double kLineQuantity = 2;
    static constexpr qint64 kReceipt = 700;
    static constexpr int kReceiptPoints = 3;
    static constexpr qint64 kPayment = 300;
    static constexpr double kPurchaseQuantity = 3;
    static bool keepsLine(int round) { return round % 5 != 0; }
    static bool takesReceipt(int round) { return round % 4 == 0; }
    static bool paysSupplier(int round) { return round % 3 == 0; }
    static bool buys(int round) { return round % 3 == 1; }
};

int intFromEnv(const char *name)
{
    return qEnvironmentVariableIntValue(name);
}

// The writer's units, one a line: "S <line>" sale line saved, "T <line>"
// its total raised, "Q <line>" its quantity raised, "D <line>" deleted,
// "R <code>" receipt, "P <code>" payment, "B <code>" purchase line; "d
// <line>" its delete begins; "X <line>" a later unit of the line's round
// failed.
class AckFile
{
public:
    explicit AckFile(const QString &path) : m_file(path) { m_file.open(QIODevice::WriteOnly | QIODevice::Append); }
    bool isOpen() const { return m_file.isOpen(); }
    void note(char what, int code)
    {
        m_file.write(QByteArray(1, what) + ' ' + QByteArray::number(code) + '\n');
        m_file.flush();
    }

private:
    QFile m_file;
};

// Rounds of sale, edits, receipt, payment, purchase and delete on one
// customer, supplier and product that every writer shares, until the time
// is up. A unit that fails (the server went away) ends its round; the next
// round begins with a new unit, which reconnects. The number of units that
// failed.
int writeRounds(AckFile &acks)
{
    int failures = 0;
    const int customer = intFromEnv(kWriterCustomer);
    const int supplier = intFromEnv(kWriterSupplier);
    const int product = intFromEnv(kWriterProduct);
    const QString barrier = qEnvironmentVariable(kWriterBarrier);
    for (int i = 0; i < 3000 && !barrier.isEmpty() && !QFileInfo::exists(barrier); ++i)
        QThread::msleep(10);
    QElapsedTimer clock;
    clock.start();
    const qint64 until = qint64(intFromEnv(kWriterSeconds)) * 1000;
    for (int round = 0; clock.elapsed() < until; ++round) {
        int line = 0;
        // A failed unit may still have landed (the server went away while
        // committing it): its line is noted as in doubt.
        const auto failed = [&acks, &line, &failures] {
            ++failures;
            if (line > 0)
                acks.note('X', line);
            QThread::msleep(20);   // the server is away: do not spin
            return true;
        };
        CSale sale;
        sale.ClearField();
        sale.setFldSaleDay(u"2026-03-15"_s);
        sale.setFldCCode(customer);
        sale.setFldPCode(product);
        sale.setFldQuantity(Round::kFirstQuantity);
        sale.setFldTotal(Money::fromWon(Round::kFirstTotal));
        sale.setFldPoint(Round::kLinePoints);
        if (!sale.Save(true) && failed())
            continue;
        line = sale.fldCode();
        acks.note('S', line);
        QVariant total = double(Round::kLineTotal);
        if (!sale.EditCol(line, u"합계금액"_s, total) && failed())
            continue;
        acks.note('T', line);
        QVariant quantity = Round::kLineQuantity;
        if (!sale.EditCol(line, u"수량"_s, quantity) && failed())
            continue;
        acks.note('Q', line);
        if (Round::takesReceipt(round)) {
            CReceive receipt;
            receipt.setFldClientCode(customer);
            receipt.setFldType(2);
            receipt.setFldAmount(Money::fromWon(Round::kReceipt));
            receipt.setFldUsePoint(Round::kReceiptPoints);
            if (!receipt.Save(true) && failed())
                continue;
            acks.note('R', receipt.fldCode());
        }
        if (Round::paysSupplier(round)) {
            CPayment payment;
            payment.setFldClientCode(supplier);
            payment.setFldType(0);
            payment.setFldAmount(Money::fromWon(Round::kPayment));
            payment.setFldPaymentDate(u"2026-03-15"_s);
            if (!payment.Save(true) && failed())
                continue;
            acks.note('P', payment.fldCode());
        }
        if (Round::buys(round)) {
            int code = 0;
            if (!CPurchase::AddPurchase(supplier, u"2026-03-15"_s, code) && failed())
                continue;
            QVariant product_ = product;
            QVariant bought = Round::kPurchaseQuantity;
            if ((!CPurchase::EditCol(code, u"상품코드"_s, product_) || !CPurchase::EditCol(code, u"수량"_s, bought))
                && failed())
                continue;
            acks.note('B', code);
        }
        if (!Round::keepsLine(round)) {
            sale.setFldCode(line);
            acks.note('d', line);   // from here the line may be gone unseen
            if (!sale.Delete() && failed())
                continue;
            acks.note('D', line);
        }
    }
    return failures;
}

// What the writers saw committed, read back from their files.
struct Acks {
    QHash<int, QByteArray> lines;   // sale line -> its notes in order ("STQ", "STQD")
    QList<int> receipts;
    QList<int> payments;
    QList<int> purchases;

    void read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (line.size() < 3)
                continue;   // the last line of a killed writer may be cut
            const int code = line.mid(2).toInt();
            switch (line.at(0)) {
            case 'R': receipts.append(code); break;
            case 'P': payments.append(code); break;
            case 'B': purchases.append(code); break;
            default: lines[code] += line.at(0); break;
            }
        }
    }
    int units() const
    {
        qsizetype n = receipts.size() + payments.size() + purchases.size();
        for (const QByteArray &notes : lines)
            n += notes.size();
        return int(n);
    }
};

class ServerFaults : public LedgerTest
{
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        ASSERT_TRUE(ServerTestCluster::engineIsServer()) << "runs with the main database on the server";
    }

    void TearDown() override
    {
        stopAll();
        LedgerTest::TearDown();
    }

    void makeParties()
    {
        customer = AddParty(u"단골손님"_s, Money::fromWon(5000), 1000);
        supplier = AddParty(u"미용재료상"_s, Money::fromWon(90000), 0, 1);
        product = AddProduct(u"헤어에센스"_s, 100000);
        ASSERT_GT(customer, 0);
        ASSERT_GT(supplier, 0);
        ASSERT_GT(product, 0);
    }

    QString ackFile(int terminal) const { return folder->file(u"acks-%1.txt"_s.arg(terminal)); }

    QProcess &startWriter(int terminal, int seconds, const QString &barrier = {}, int outages = 0)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(QString::fromLatin1(kWriterAcks), ackFile(terminal));
        env.insert(QString::fromLatin1(kWriterTerminal), QString::number(terminal));
        env.insert(QString::fromLatin1(kWriterCustomer), QString::number(customer));
        env.insert(QString::fromLatin1(kWriterSupplier), QString::number(supplier));
        env.insert(QString::fromLatin1(kWriterProduct), QString::number(product));
        env.insert(QString::fromLatin1(kWriterSeconds), QString::number(seconds));
        env.insert(QString::fromLatin1(kWriterBarrier), barrier);
        env.insert(QString::fromLatin1(kWriterOutages), QString::number(outages));
        process->setProcessEnvironment(env);
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({u"--gtest_filter=ServerFaultWriter.DISABLED_WritesRounds"_s,
                               u"--gtest_also_run_disabled_tests"_s});
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(folder->file(u"writer-%1.log"_s.arg(terminal)));
        process->start();
        writers.push_back(std::move(process));
        return *writers.back();
    }

    // Waits for a writer that stops by itself; its log on failure.
    ::testing::AssertionResult finishedCleanly(QProcess &writer, int terminal, int ms)
    {
        const bool finished = writer.waitForFinished(ms);
        QFile log(folder->file(u"writer-%1.log"_s.arg(terminal)));
        log.open(QIODevice::ReadOnly);
        const QByteArray out = log.readAll();
        if (!finished)
            return ::testing::AssertionFailure() << "writer " << terminal << " did not stop\n" << out.toStdString();
        if (writer.exitStatus() != QProcess::NormalExit || writer.exitCode() != 0
            || !out.contains("[  PASSED  ] 1 test"))
            return ::testing::AssertionFailure() << "writer " << terminal << " failed\n" << out.toStdString();
        return ::testing::AssertionSuccess();
    }

    // Every writer stopped and reaped, on every path out of a test.
    void stopAll()
    {
        for (auto &writer : writers) {
            if (writer->state() != QProcess::NotRunning) {
                writer->kill();
                writer->waitForFinished(10000);
            }
        }
        writers.clear();
    }

    // Everything the writers saw committed is in the database as they
    // left it.
    ::testing::AssertionResult acknowledgedUnitsStored(const Acks &acks)
    {
        QStringList missing;
        for (auto it = acks.lines.cbegin(); it != acks.lines.cend(); ++it) {
            const QByteArray &notes = it.value();
            // What became of a failed unit, or of a delete the writer was
            // killed in, is not known.
            if (notes.contains('X') || (notes.contains('d') && !notes.contains('D')))
                continue;
            const QVariantMap row = StoredRow(u"매출"_s, u"매출코드"_s, it.key());
            if (notes.contains('D')) {
                if (!row.isEmpty())
                    missing << u"sale line %1 deleted but still there"_s.arg(it.key());
                continue;
            }
            if (row.isEmpty()) {
                missing << u"sale line %1 missing"_s.arg(it.key());
                continue;
            }
            if (notes.contains('T') && Money::fromVariant(row.value(u"합계금액"_s)) != Money::fromWon(Round::kLineTotal))
                missing << u"sale line %1 lost its total"_s.arg(it.key());
            if (notes.contains('Q') && row.value(u"수량"_s).toDouble() != Round::kLineQuantity)
                missing << u"sale line %1 lost its quantity"_s.arg(it.key());
        }
        const auto present = [&](const QString &table, const QString &key, const QList<int> &codes) {
            for (int code : codes) {
                if (StoredRow(table, key, code).isEmpty())
                    missing << u"%1 %2 missing"_s.arg(table).arg(code);
            }
        };
        present(u"수금"_s, u"수금코드"_s, acks.receipts);
        present(u"지불"_s, u"지불코드"_s, acks.payments);
        present(u"매입"_s, u"매입코드"_s, acks.purchases);
        if (missing.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << missing.join(u'\n').toStdString();
    }

    // Several writers at once for the given time, then the checks.
    void writeAtOnce(int count, int seconds)
    {
        makeParties();
        const QString barrier = folder->file(u"start-writers"_s);
        for (int terminal = 1; terminal <= count; ++terminal)
            ASSERT_TRUE(startWriter(terminal, seconds, barrier).waitForStarted(10000));
        QFile go(barrier);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
        go.close();
        Acks all;
        for (int terminal = 1; terminal <= count; ++terminal) {
            ASSERT_TRUE(finishedCleanly(*writers[size_t(terminal - 1)], terminal, (seconds + 60) * 1000));
            Acks mine;
            mine.read(ackFile(terminal));
            EXPECT_GT(mine.units(), 0) << "writer " << terminal << " wrote nothing";
            EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 매출 WHERE 등록자리 = ?"_s, {QString::number(terminal)}).toInt(),
                      std::count_if(mine.lines.cbegin(), mine.lines.cend(),
                                    [](const QByteArray &n) { return !n.contains('D'); }));
            all.read(ackFile(terminal));
        }
        EXPECT_TRUE(acknowledgedUnitsStored(all));
        EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));

        // Without faults every round ran whole: the totals are exactly
        // what the writers saw committed.
        qint64 kept = 0;
        for (const QByteArray &notes : all.lines)
            kept += notes.contains('D') ? 0 : 1;
        const qint64 receipts = all.receipts.size();
        EXPECT_EQ(BalanceOf(customer),
                  Money::fromWon(5000 + kept * Round::kLineTotal - receipts * Round::kReceipt));
        EXPECT_EQ(PointsOf(customer), int(1000 + kept * Round::kLinePoints - receipts * Round::kReceiptPoints));
        EXPECT_DOUBLE_EQ(StockOf(product), 100000 - double(kept) * Round::kLineQuantity
                                               + double(all.purchases.size()) * Round::kPurchaseQuantity);
        EXPECT_EQ(BalanceOf(supplier), Money::fromWon(90000 - qint64(all.payments.size()) * Round::kPayment));

        // The writers really wrote at the same time: their lines interleave.
        const auto lineCode = [](const char *aggregate, int terminal) {
            return Scalar(u"SELECT "_s + QString::fromLatin1(aggregate) + u"(매출코드) FROM 매출 WHERE 등록자리 = ?"_s,
                          {QString::number(terminal)})
                .toInt();
        };
        for (int terminal = 2; terminal <= count; ++terminal) {
            EXPECT_TRUE(lineCode("MIN", terminal) < lineCode("MAX", 1) && lineCode("MIN", 1) < lineCode("MAX", terminal))
                << "writer " << terminal << " did not overlap writer 1";
        }
    }

    int customer = -1;
    int supplier = -1;
    int product = -1;
    std::vector<std::unique_ptr<QProcess>> writers;
};

// Waits (bounded) until a writer has noted its first committed unit.
bool hasWritten(QProcess &writer, const QString &acks)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (QFileInfo(acks).size() > 0)
            return true;
        if (writer.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(5);
    }
    return false;
}

// Waits (bounded) until a file has grown beyond size.
bool growsBeyond(const QString &file, qint64 size)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (QFileInfo(file).size() > size)
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

// The writer, run only inside a writer process.
TEST(ServerFaultWriter, DISABLED_WritesRounds)
{
    if (qEnvironmentVariableIsEmpty(kWriterAcks))
        GTEST_SKIP() << "runs only as a writer process";
    // A unit cut by the server's restart tells the user; the workstation
    // answers and goes on.
    int awayBoxes = 0;
    int otherBoxes = 0;
    SetMsgBoxResponder([&](const MsgBoxCall &call) {
        ++(call.text.contains(u"서버와의 연결이 끊어졌습니다"_s) ? awayBoxes : otherBoxes);
        EXPECT_FALSE(call.text.contains(u"SELECT"_s) || call.text.contains(u"INSERT"_s)
                     || call.text.contains(u"UPDATE"_s))
            << "a statement shown to the user: " << call.text.toStdString();
        return int(vbOK);
    });
    g_sAppTitle = kAppTitle;
    // A terminal number is one digit (등록자리 holds one character): a
    // writer numbered past 9 stamps its last digit.
    g_sTerminalNo = QString::number(intFromEnv(kWriterTerminal) % 10);
    g_sDBPath = qEnvironmentVariable("NURIBIT_HOME") + u"/DBS"_s;
    g_sDBMainFile = g_sDBPath + u'/' + kMainDBFileName;
    ASSERT_TRUE(OpenMainDatabase(g_cnMain, u"main"_s));
    AckFile acks(qEnvironmentVariable(kWriterAcks));
    ASSERT_TRUE(acks.isOpen());
    const int failures = writeRounds(acks);
    CloseAdoObject(g_cnMain);
    // The server's going away is told once per outage, however many units
    // it cut; a unit that failed otherwise is told itself; a unit that went
    // through never.
    const int boxes = awayBoxes + otherBoxes;
    EXPECT_LE(awayBoxes, intFromEnv(kWriterOutages));
    EXPECT_LE(boxes, failures);
    EXPECT_EQ(failures > 0, boxes > 0) << failures << " units failed";
    std::printf("message boxes: %d (server away: %d), failed units: %d\n", boxes, awayBoxes, failures);
}

TEST_F(ServerFaults, TwoWorkstationsWritingAtOnceLoseNothingAndDoNotDrift)
{
    writeAtOnce(2, 30);
}

TEST_F(ServerFaults, ThreeWorkstationsWritingAtOnceLoseNothingAndDoNotDrift)
{
    writeAtOnce(3, 30);
}

TEST_F(ServerFaults, WorkstationKilledInsideUnitsLeavesNothingHalfWritten)
{
    makeParties();
    std::mt19937 rng(4321u);
    constexpr int kKills = 50;
    Acks all;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE(i);
        const int terminal = 1 + i;
        QProcess &writer = startWriter(terminal, 60);
        ASSERT_TRUE(hasWritten(writer, ackFile(terminal)));
        QThread::msleep(std::uniform_int_distribution<int>(0, 30)(rng));
        writer.kill();   // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        writers.clear();

        // The server rolled the cut unit back whole: the totals hold and
        // what the writer saw committed is there.
        Acks mine;
        mine.read(ackFile(terminal));
        ASSERT_TRUE(acknowledgedUnitsStored(mine));
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
        all.read(ackFile(terminal));
    }
    EXPECT_TRUE(acknowledgedUnitsStored(all));

    // The cut units' lock went with their sessions: this workstation
    // writes on.
    const int line = AddSale(customer, product, 1, Money::fromWon(100), 1);
    EXPECT_GT(line, 0);
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
}

TEST_F(ServerFaults, ServerRestartedWhileWorkstationsWriteLosesNothing)
{
    // The server of this test alone: the other tests' cluster stays up.
    ServerTestCluster::PrivateCluster server;
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    QString error;
    ASSERT_TRUE(openOnCluster(server.cluster(), &error)) << error.toStdString();
    makeParties();

    constexpr int kWriters = 2;
    constexpr int kSeconds = 20;
    for (int terminal = 1; terminal <= kWriters; ++terminal)
        startWriter(terminal, kSeconds, {}, 1);
    for (int terminal = 1; terminal <= kWriters; ++terminal) {
        ASSERT_TRUE(hasWritten(*writers[size_t(terminal - 1)], ackFile(terminal)));
        ASSERT_TRUE(growsBeyond(ackFile(terminal), 400));
    }
    QString restartOutput;
    ASSERT_TRUE(server.restart(&restartOutput)) << restartOutput.toStdString();
    // Each workstation goes on after the restart: it notes new units.
    for (int terminal = 1; terminal <= kWriters; ++terminal)
        ASSERT_TRUE(growsBeyond(ackFile(terminal), QFileInfo(ackFile(terminal)).size())) << "writer " << terminal;
    Acks all;
    for (int terminal = 1; terminal <= kWriters; ++terminal) {
        ASSERT_TRUE(finishedCleanly(*writers[size_t(terminal - 1)], terminal, (kSeconds + 60) * 1000));
        all.read(ackFile(terminal));
        QFile log(folder->file(u"writer-%1.log"_s.arg(terminal)));
        log.open(QIODevice::ReadOnly);
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.startsWith("message boxes"))
                std::printf("writer %d: %s, %d units\n", terminal, line.constData(), all.units());
        }
    }

    // This workstation's session was cut too: it opens again, as the
    // program does on its next unit.
    closeDatabases();
    ASSERT_TRUE(openDatabases());
    EXPECT_TRUE(acknowledgedUnitsStored(all));
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    closeDatabases();
}
