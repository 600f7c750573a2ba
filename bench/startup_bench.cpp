// Start-up of the application against a bare Qt Widgets program: from starting the process to
// its first painted frame (the sign-in route, nobody signed in), and resident memory then.
// Both programs print "first-frame rss_kb=..." when ORVANTA_EXIT_AFTER_FIRST_FRAME=1.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

QString buildDir()
{
    // bench/orvanta_bench sits one level below the build folder.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().absoluteFilePath(QStringLiteral(".."));
}

struct Run {
    double seconds = 0;
    double rssKb = 0;
    bool ok = false;
};

Run launch(const QString& program, const QStringList& arguments, const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    Run run;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray out;
    while (!out.contains('\n') && process.waitForReadyRead(20000))
        out += process.readAllStandardOutput();
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    process.waitForFinished(10000);
    static const QRegularExpression rss(QStringLiteral("first-frame rss_kb=(\\d+)"));
    const auto match = rss.match(QString::fromUtf8(out));
    run.ok = match.hasMatch();
    run.rssKb = match.captured(1).toDouble();
    return run;
}

void startUp(benchmark::State& state, const QString& relativeProgram, const QStringList& arguments = {})
{
    const QString program = buildDir() + QLatin1Char('/') + relativeProgram;
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    double rss = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        const Run run = launch(program, arguments, home.path());
        if (!run.ok) {
            state.SkipWithError("the program did not report its first frame");
            return;
        }
        state.SetIterationTime(run.seconds);
        millis.push_back(run.seconds * 1e3);
        rss = run.rssKb;
    }
    // One slow launch on a busy machine moves the mean; the median is the figure to compare.
    std::sort(millis.begin(), millis.end());
    if (!millis.empty())
        state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["rss_kb"] = rss;
}

void BM_StartupBareWindow(benchmark::State& state)
{
    startUp(state, QStringLiteral("bench/orvanta_bare_window"));
}
// The same window with one label: the share of the gap that any program painting text pays.
void BM_StartupBareWindowWithLabel(benchmark::State& state)
{
    startUp(state, QStringLiteral("bench/orvanta_bare_window"), {QStringLiteral("--label")});
}
void BM_StartupApplication(benchmark::State& state)
{
    startUp(state, QStringLiteral("host/orvanta_erp_desktop"));
}

BENCHMARK(BM_StartupBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupBareWindowWithLabel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupApplication)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
