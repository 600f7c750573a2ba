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

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString program(const QString& relative)
{
    return buildDir() + QLatin1Char('/') + relative;
}

void startUp(benchmark::State& state, const QString& relativeProgram, const QStringList& arguments = {})
{
    const QString path = program(relativeProgram);
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    double rss = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        const Run run = launch(path, arguments, home.path());
        if (!run.ok) {
            state.SkipWithError("the program did not report its first frame");
            return;
        }
        state.SetIterationTime(run.seconds);
        millis.push_back(run.seconds * 1e3);
        rss = run.rssKb;
    }
    // One slow launch on a busy machine moves the mean; the median is the figure to compare.
    state.counters["median_ms"] = median(millis);
    state.counters["rss_kb"] = rss;
}

void BM_StartupBareWindow(benchmark::State& state)
{
    startUp(state, QStringLiteral("bench/orvanta_bare_window"));
}

// The application against the bare window that shows one label, launch by launch in turn, so
// that a change in the machine's load falls on both alike. Each iteration is one pair; the
// time reported is the application's. "ratio" is the median of the pairs' own ratios, which a
// machine whose speed drifts during the run moves far less than a ratio of the two medians
// ("ratio_of_medians", kept beside it).
void BM_StartupApplicationAgainstLabelWindow(benchmark::State& state)
{
    // ORVANTA_BENCH_APP names another build of the application, to compare before and after.
    const QString app = qEnvironmentVariable("ORVANTA_BENCH_APP", program(QStringLiteral("host/orvanta_erp_desktop")));
    const QString bare = program(QStringLiteral("bench/orvanta_bare_window"));
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    std::vector<double> appMs;
    std::vector<double> labelMs;
    std::vector<double> pairRatios;
    double rss = 0;
    for (auto _ : state) {
        const Run a = launch(app, {}, home.path());
        const Run b = launch(bare, {QStringLiteral("--label")}, home.path());
        if (!a.ok || !b.ok) {
            state.SkipWithError("a program did not report its first frame");
            return;
        }
        state.SetIterationTime(a.seconds);
        appMs.push_back(a.seconds * 1e3);
        labelMs.push_back(b.seconds * 1e3);
        pairRatios.push_back(b.seconds > 0 ? a.seconds / b.seconds : 0);
        rss = a.rssKb;
    }
    const double appMedian = median(appMs);
    const double labelMedian = median(labelMs);
    state.counters["median_ms"] = appMedian;
    state.counters["label_median_ms"] = labelMedian;
    state.counters["ratio"] = median(pairRatios);
    state.counters["ratio_of_medians"] = labelMedian > 0 ? appMedian / labelMedian : 0;
    state.counters["rss_kb"] = rss;
}

BENCHMARK(BM_StartupBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupApplicationAgainstLabelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(41);

} // namespace
