// Other processes writing the same database: a writer killed at random
// moments leaves a sound file with its totals in step, and two
// workstations posting to the same customer and product at once lose no
// posting.
//
// The writers are this test program itself, started again with a filter
// for the hidden writer test and the environment below.

#include "records/CReceive.h"
#include "records/CSale.h"
#include "records/AdoConnection.h"
#include "platform/ProgramTitle.h"
#include "records/Connections.h"
#include "records/ProgramOptions.h"
#include "tests/testkit/InvariantCheck.h"
#include "tests/testkit/LedgerTestData.h"
#include "tests/records/RandomShop.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using namespace ledgertest;

namespace {

// Environment of a writer process.
constexpr char kWriterMode[] = "NB_LEDGER_WRITER";       // "random" or "fixed"
constexpr char kWriterDb[] = "NB_LEDGER_DB";
constexpr char kWriterSeed[] = "NB_LEDGER_SEED";
constexpr char kWriterTerminal[] = "NB_LEDGER_TERMINAL";
constexpr char kWriterCustomer[] = "NB_LEDGER_CUSTOMER";
constexpr char kWriterProduct[] = "NB_LEDGER_PRODUCT";
constexpr char kWriterRounds[] = "NB_LEDGER_ROUNDS";
constexpr char kWriterBarrier[] = "NB_LEDGER_BARRIER";   // a file to wait for before writing

// Printed by a random writer once it is writing.
constexpr char kWritingMarker[] = "LEDGER-WRITER-WRITING";

// What one fixed writer does per round, and so what it adds in all.
struct FixedRound {
    static constexpr qint64 kLineTotal = 1500;   // inserted at 1,000, raised to 1,500
    static constexpr int kLinePoints = 10;
    static constexpr double kLineQuantity = 2;   // inserted at 1, raised to 2
    static constexpr qint64 kReceipt = 700;
    static constexpr int kReceiptPoints = 3;
    static bool keepsLine(int round) { return round % 5 != 0; }
    static bool takesReceipt(int round) { return round % 4 == 0; }
};

int intFromEnv(const char *name)
{
    return qEnvironmentVariableIntValue(name);
}

// Writes until it is killed: random operations of every kind.
void runRandomWriter(MsgResponder &msg)
{
    RandomShop shop(msg, std::uint32_t(intFromEnv(kWriterSeed)));
    ASSERT_TRUE(shop.loadShop());
    bool announced = false;
    for (;;) {
        bool ok = false;
        shop.step(ok);
        if (!announced) {
            std::printf("%s\n", kWritingMarker);
            std::fflush(stdout);
            announced = true;
        }
    }
}

// A fixed number of rounds on one customer and one product, so that the
// parent knows exactly what must have been posted.
void runFixedWriter()
{
    const int customer = intFromEnv(kWriterCustomer);
    const int product = intFromEnv(kWriterProduct);
    const int rounds = intFromEnv(kWriterRounds);
    // Both workstations start together, so that their writes interleave.
    const QString barrier = qEnvironmentVariable(kWriterBarrier);
    for (int i = 0; i < 3000 && !barrier.isEmpty() && !QFileInfo::exists(barrier); ++i)
        QThread::msleep(10);
    for (int round = 0; round < rounds; ++round) {
        CSale sale;
        sale.ClearField();
        sale.setFldSaleDay(u"2026-03-15"_s);
        sale.setFldCCode(customer);
        sale.setFldPCode(product);
        sale.setFldQuantity(1);
        sale.setFldTotal(Money::fromWon(1000));
        sale.setFldPoint(FixedRound::kLinePoints);
        ASSERT_TRUE(sale.Save(true)) << "round " << round;
        const int line = sale.fldCode();
        QVariant total = double(FixedRound::kLineTotal);
        ASSERT_TRUE(sale.EditCol(line, u"합계금액"_s, total)) << "round " << round;
        QVariant quantity = FixedRound::kLineQuantity;
        ASSERT_TRUE(sale.EditCol(line, u"수량"_s, quantity)) << "round " << round;
        if (FixedRound::takesReceipt(round)) {
            CReceive receipt;
            receipt.setFldClientCode(customer);
            receipt.setFldType(2);
            receipt.setFldAmount(Money::fromWon(FixedRound::kReceipt));
            receipt.setFldUsePoint(FixedRound::kReceiptPoints);
            ASSERT_TRUE(receipt.Save(true)) << "round " << round;
        }
        if (!FixedRound::keepsLine(round)) {
            sale.setFldCode(line);
            ASSERT_TRUE(sale.Delete()) << "round " << round;
        }
        // A pause between customers, as at a counter; without it one
        // workstation could keep the lock to itself until it is done.
        QThread::msleep(5);
    }
}

class WriterProcesses : public LedgerTest
{
protected:
    std::unique_ptr<QProcess> startWriter(const QProcessEnvironment &extra)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(QString::fromLatin1(kWriterDb), folder->mainDatabase());
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        process->setProcessEnvironment(env);
        process->setProgram(QCoreApplication::applicationFilePath());
        process->setArguments({u"--gtest_filter=LedgerWriter.DISABLED_WritesUntilStopped"_s,
                               u"--gtest_also_run_disabled_tests"_s});
        process->start();
        return process;
    }

    static bool waitForMarker(QProcess &process, QByteArray &seen)
    {
        for (int i = 0; i < 200; ++i) {
            if (seen.contains(kWritingMarker))
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(100);
            seen += process.readAllStandardOutput();
        }
        return seen.contains(kWritingMarker);
    }

    QString journal() const { return folder->mainDatabase() + u"-journal"_s; }
};

} // namespace

// The writer, run only inside a writer process.
TEST(LedgerWriter, DISABLED_WritesUntilStopped)
{
    const QByteArray mode = qgetenv(kWriterMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as a writer process";
    MsgResponder msg;
    g_sAppTitle = kAppTitle;
    g_sTerminalNo = QString::number(intFromEnv(kWriterTerminal));
    g_cnMain = NewConnection(u"main"_s);
    ASSERT_TRUE(OpenAdoConnection(g_cnMain, qEnvironmentVariable(kWriterDb), TempProgramFolder::password()));
    if (mode == "random")
        runRandomWriter(msg);
    else
        runFixedWriter();
    EXPECT_EQ(msg.pending(), 0);
    CloseAdoObject(g_cnMain);
}

TEST_F(WriterProcesses, KilledAtRandomMomentsTheFileAndTotalsStaySound)
{
    RandomShop shop(msg, 7u);
    ASSERT_TRUE(shop.createShop());
    std::mt19937 rng(1234u);
    constexpr int kKills = 30;
    int killedMidWrite = 0;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE(i);
        QProcessEnvironment extra;
        extra.insert(QString::fromLatin1(kWriterMode), u"random"_s);
        extra.insert(QString::fromLatin1(kWriterSeed), QString::number(1000 + i));
        extra.insert(QString::fromLatin1(kWriterTerminal), QString::number(1 + i % 9));
        std::unique_ptr<QProcess> writer = startWriter(extra);
        QByteArray output;
        ASSERT_TRUE(waitForMarker(*writer, output))
            << output.toStdString() << writer->readAllStandardError().toStdString();
        QThread::msleep(std::uniform_int_distribution<int>(0, 40)(rng));
        writer->kill();   // SIGKILL: no clean-up of any kind
        ASSERT_TRUE(writer->waitForFinished(10000));
        ASSERT_EQ(writer->exitStatus(), QProcess::CrashExit);
        if (QFileInfo(journal()).size() > 0)
            ++killedMidWrite;

        // The next reader rolls an interrupted unit back as a whole.
        ASSERT_EQ(Scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        ASSERT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    }
    // The writers did write, and were stopped inside a write unit.
    EXPECT_GT(Scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), 0);
    EXPECT_GT(killedMidWrite, 0);

    // And the shop works on afterwards.
    for (int i = 0; i < 50; ++i) {
        bool ok = false;
        const QString what = shop.step(ok);
        ASSERT_TRUE(ok) << what.toStdString();
    }
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    EXPECT_EQ(Scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

TEST_F(WriterProcesses, TwoWorkstationsPostingAtOnceLoseNoPosting)
{
    const int customer = AddParty(u"단골손님"_s, Money::fromWon(5000), 1000);
    const int product = AddProduct(u"헤어에센스"_s, 1000);
    constexpr int kRounds = 150;
    const QString barrier = folder->file(u"start-writers"_s);
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int terminal : {1, 2}) {
        QProcessEnvironment extra;
        extra.insert(QString::fromLatin1(kWriterMode), u"fixed"_s);
        extra.insert(QString::fromLatin1(kWriterTerminal), QString::number(terminal));
        extra.insert(QString::fromLatin1(kWriterCustomer), QString::number(customer));
        extra.insert(QString::fromLatin1(kWriterProduct), QString::number(product));
        extra.insert(QString::fromLatin1(kWriterRounds), QString::number(kRounds));
        extra.insert(QString::fromLatin1(kWriterBarrier), barrier);
        writers.push_back(startWriter(extra));
    }
    for (auto &writer : writers)
        ASSERT_TRUE(writer->waitForStarted(10000));
    QFile go(barrier);
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (auto &writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(120000));
        const QByteArray out = writer->readAllStandardOutput() + writer->readAllStandardError();
        ASSERT_EQ(writer->exitStatus(), QProcess::NormalExit) << out.toStdString();
        ASSERT_EQ(writer->exitCode(), 0) << out.toStdString();
        ASSERT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }

    int kept = 0;
    int receipts = 0;
    for (int round = 0; round < kRounds; ++round) {
        kept += FixedRound::keepsLine(round) ? 1 : 0;
        receipts += FixedRound::takesReceipt(round) ? 1 : 0;
    }
    EXPECT_EQ(BalanceOf(customer),
              Money::fromWon(5000 + 2 * (kept * FixedRound::kLineTotal - receipts * FixedRound::kReceipt)));
    EXPECT_EQ(PointsOf(customer), 1000 + 2 * (kept * FixedRound::kLinePoints - receipts * FixedRound::kReceiptPoints));
    EXPECT_DOUBLE_EQ(StockOf(product), 1000 - 2 * kept * FixedRound::kLineQuantity);
    for (const QString &terminal : {u"1"_s, u"2"_s}) {
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM 매출 WHERE 등록자리 = ?"_s, {terminal}).toInt(), kept);
    }
    EXPECT_TRUE(InvariantCheck::TotalsHold(g_cnMain));
    // The two really wrote at the same time: their lines interleave.
    const auto lineCode = [](const char *aggregate, const QString &terminal) {
        return Scalar(u"SELECT "_s + QString::fromLatin1(aggregate) + u"(매출코드) FROM 매출 WHERE 등록자리 = ?"_s,
                      {terminal})
            .toInt();
    };
    const int firstOfOne = lineCode("MIN", u"1"_s);
    const int lastOfOne = lineCode("MAX", u"1"_s);
    const int firstOfTwo = lineCode("MIN", u"2"_s);
    const int lastOfTwo = lineCode("MAX", u"2"_s);
    EXPECT_TRUE(firstOfTwo < lastOfOne && firstOfOne < lastOfTwo) << "the writers did not overlap";
}
