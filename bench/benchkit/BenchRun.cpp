/*
 * Builds the Qt application before Google Benchmark reads its flags from argc and argv. The
 * destructor clears the message-box responder again.
 */
#include "bench/benchkit/BenchRun.h"

#include "bench/shopgen/BenchBoxes.h"
#include "bench/shopgen/ShopCache.h"
#include "platform/MsgBoxRouting.h"

#include <QApplication>

BenchRun::BenchRun(int &argc, char **argv, QString *firstBox, int answer)
{
    // The variable must be set before the QApplication is constructed, or the offscreen platform
    // is not used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchBoxes::catchFirst(firstBox, answer);
    m_cache = ShopCache::prepare();
}

BenchRun::~BenchRun()
{
    benchmark::Shutdown();
    SetMsgBoxResponder({});
}

bool SkipOnBox(benchmark::State &state, const QString &firstBox)
{
    // An empty firstBox means no box has been shown yet.
    if (firstBox.isEmpty())
        return false;
    state.SkipWithError(("a message box was shown: " + firstBox.toStdString()).c_str());
    return true;
}
