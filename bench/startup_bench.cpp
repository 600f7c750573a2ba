// Start-up of the application against a bare Qt Widgets program: from starting the process to
// its first painted frame (the sign-in route, nobody signed in), and resident memory and threads
// then. Both programs print "first-frame rss_kb=..." when ORVANTA_EXIT_AFTER_FIRST_FRAME=1.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QString buildDir()
{
    // bench/orvanta_bench sits one level below the build folder.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().absoluteFilePath(QStringLiteral(".."));
}

QString program(const QString& relative)
{
    return buildDir() + QLatin1Char('/') + relative;
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

struct Run {
    double seconds = 0;
    double rssKb = 0;
    double threads = 0;
    QString threadNames;
    bool ok = false;
};

// Where a program is shown: Qt's platform plug-in and, for X11, the display.
struct Target {
    QString name;
    QString platform;
    QString display;
};

QString field(const QString& line, const QString& name)
{
    const QRegularExpression re(QStringLiteral("\\b%1=(\\S*)").arg(name));
    return re.match(line).captured(1);
}

Run launch(const QString& program, const QStringList& arguments, const QString& home, const Target& target)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVANTA_EXIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home + QStringLiteral("/Documents"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), target.platform);
    if (!target.display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), target.display);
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
    const QString line = QString::fromUtf8(out.left(out.indexOf('\n')));
    run.ok = line.startsWith(QStringLiteral("first-frame "));
    run.rssKb = field(line, QStringLiteral("rss_kb")).toDouble();
    run.threads = field(line, QStringLiteral("threads")).toDouble();
    run.threadNames = field(line, QStringLiteral("thread_names"));
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A private X server with a plain window manager, as a user's desktop has one: without a window
// manager the first frame skips the map and configure round trips a real session pays.
class PrivateX11 {
public:
    PrivateX11()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString wm = qEnvironmentVariable("ORVANTA_BENCH_WM", QStringLiteral("openbox"));
        const QString wmPath = QStandardPaths::findExecutable(wm);
        if (xvfb.isEmpty() || wmPath.isEmpty()) {
            m_why = QStringLiteral("Xvfb or the window manager %1 is not installed (scripts/install_deps.sh)").arg(wm);
            return;
        }
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty()) {
            m_why = QStringLiteral("Xvfb did not start");
            return;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_wm.setProcessEnvironment(env);
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        m_wm.start(wmPath, {});
        // Ready once it has claimed the screen (the property every EWMH window manager sets).
        for (int i = 0; i < 100; ++i) {
            QProcess xprop;
            xprop.setProcessEnvironment(env);
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished(5000);
            if (xprop.readAllStandardOutput().contains("window id"))
                return;
            QThread::msleep(100);
        }
        m_why = QStringLiteral("the window manager %1 did not take the screen").arg(wm);
    }

    ~PrivateX11()
    {
        for (QProcess* p : {&m_wm, &m_server}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    bool ok() const { return m_why.isEmpty(); }
    const QString& why() const { return m_why; }
    const QString& display() const { return m_display; }

private:
    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QString m_why;
};

void BM_StartupBareWindow(benchmark::State& state)
{
    const QString path = program(QStringLiteral("bench/orvanta_bare_window"));
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));
    const Target offscreen{QStringLiteral("offscreen"), QStringLiteral("offscreen"), QString()};
    double rss = 0;
    std::vector<double> millis;
    for (auto _ : state) {
        const Run run = launch(path, {}, home.path(), offscreen);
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

// What one program gave on one target over the rounds.
struct Series {
    std::vector<double> ms;
    std::vector<double> ratios; // against the label window of the same round
    double rssKb = 0;
    double threads = 0;
    QString threadNames;
};

// The application against the window that shows one label, under X11 (a private Xvfb with a
// window manager) and offscreen, launch by launch in turn, so that a change in the machine's
// load falls on all alike. ORVANTA_BENCH_BEFORE names another build of the application, which
// then takes its turn in every round too. "ratio" is the median of the rounds' own ratios,
// which a machine whose speed drifts during the run moves far less than a ratio of medians.
// The threads are those alive at the first frame; RSS is read then too.
// The time reported per iteration is the application's offscreen.
void BM_StartupApplicationAgainstLabelWindow(benchmark::State& state)
{
    const QString app = qEnvironmentVariable("ORVANTA_BENCH_APP", program(QStringLiteral("host/orvanta_erp_desktop")));
    const QString before = qEnvironmentVariable("ORVANTA_BENCH_BEFORE");
    const QString label = program(QStringLiteral("bench/orvanta_bare_window"));
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Documents"));

    const PrivateX11 x11;
    std::vector<Target> targets;
    if (x11.ok())
        targets.push_back({QStringLiteral("x11"), QStringLiteral("xcb"), x11.display()});
    else
        std::fprintf(stderr, "start-up under X11 not measured: %s\n", qPrintable(x11.why()));
    targets.push_back({QStringLiteral("offscreen"), QStringLiteral("offscreen"), QString()});

    struct Program {
        std::string name;
        QString path;
        QStringList arguments;
    };
    std::vector<Program> programs{{"label", label, {QStringLiteral("--label")}}, {"app", app, {}}};
    if (!before.isEmpty())
        programs.push_back({"before", before, {}});

    std::map<std::string, Series> series; // "<target>_<program>"
    const double loadStart = loadAverage();
    std::size_t roundNumber = 0;
    for (auto _ : state) {
        // Each round starts with the next program, so none is always the first after a pause.
        std::vector<Program> order = programs;
        std::rotate(order.begin(), order.begin() + std::ptrdiff_t(roundNumber++ % order.size()), order.end());
        for (const Target& target : targets) {
            std::map<std::string, Run> round;
            for (const Program& p : order) {
                round[p.name] = launch(p.path, p.arguments, home.path(), target);
                if (!round[p.name].ok) {
                    state.SkipWithError(("the program " + p.name + " did not report its first frame under " +
                                         target.name.toStdString()).c_str());
                    return;
                }
            }
            for (const Program& p : programs) {
                const Run& r = round[p.name];
                Series& s = series[target.name.toStdString() + "_" + p.name];
                s.ms.push_back(r.seconds * 1e3);
                s.ratios.push_back(r.seconds / round["label"].seconds);
                s.rssKb = r.rssKb;
                s.threads = r.threads;
                s.threadNames = r.threadNames;
            }
            if (target.platform == QStringLiteral("offscreen"))
                state.SetIterationTime(round["app"].seconds);
        }
    }
    const double loadEnd = loadAverage();

    std::fprintf(stderr, "\nstart-up to the first frame, %lld rounds, load average %.2f at the start and %.2f at the end "
                         "(%d cores)\n",
                 static_cast<long long>(state.iterations()), loadStart, loadEnd, QThread::idealThreadCount());
    std::fprintf(stderr, "%-18s %9s %8s %9s %8s  %s\n", "", "median_ms", "ratio", "rss_kb", "threads", "thread names");
    for (const Target& target : targets) {
        for (const Program& p : programs) {
            const std::string key = target.name.toStdString() + "_" + p.name;
            const Series& s = series[key];
            std::fprintf(stderr, "%-18s %9.1f %8.2f %9.0f %8.0f  %s\n", key.c_str(), median(s.ms), median(s.ratios),
                         s.rssKb, s.threads, qPrintable(s.threadNames));
            state.counters[key + "_ms"] = median(s.ms);
            state.counters[key + "_rss_kb"] = s.rssKb;
            if (p.name != "label") {
                state.counters[key + "_ratio"] = median(s.ratios);
                state.counters[key + "_threads"] = s.threads;
            }
        }
    }
    state.counters["load_start"] = loadStart;
    state.counters["load_end"] = loadEnd;
}

BENCHMARK(BM_StartupBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupApplicationAgainstLabelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);

} // namespace
