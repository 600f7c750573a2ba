// The sources keep the rule for co_await (README, "Rules the code keeps"): GCC 12 can destroy a
// temporary built inside a co_await expression twice, so what is awaited is always a named
// local: `x`, `std::move(x)` or a member of a name (`job.finished`), never a call, a braced
// object or anything else that makes a temporary.
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace orv::test {
namespace {

// Blanks comments, string and character literals (keeping the line breaks), so a co_await in
// a comment or a text is not read as code.
QString codeOnly(const QString& source)
{
    // The copy is edited in place and keeps its length: each character taken out becomes one
    // space. An offset found in the result is therefore the same offset in the source, which
    // unnamedAwaits relies on when it counts line breaks.
    QString out = source;
    // The state carries over from one character to the next. The branches that `continue` leave
    // their character as it stands or have blanked it themselves, while those that `break` have it
    // blanked at the foot of the loop.
    enum class In { Code, LineComment, BlockComment, String, Char, RawString } in = In::Code;
    QString rawEnd;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                in = In::LineComment;
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                in = In::BlockComment;
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                continue;
            } else if (c == QLatin1Char('R') && next == QLatin1Char('"') &&
                       (i == 0 || !(out[i - 1].isLetterOrNumber() || out[i - 1] == QLatin1Char('_')))) {
                // The delimiter stands between the quote and the parenthesis. For `R"x(...)x"` it
                // is `x`, so rawEnd becomes `)x"`. An R that ends a longer word does not get here,
                // because the character before it is checked.
                const qsizetype open = out.indexOf(QLatin1Char('('), i + 2);
                rawEnd = QLatin1Char(')') + out.mid(i + 2, open - i - 2) + QLatin1Char('"');
                in = In::RawString;
                continue;
            } else if (c == QLatin1Char('"')) {
                in = In::String;
                continue;
            } else if (c == QLatin1Char('\'') && !(i > 0 && out[i - 1].isDigit())) {
                in = In::Char; // a digit separator (1'000) is not a character literal
                continue;
            } else {
                continue;
            }
            break;
        case In::LineComment:
            // The line break ends the comment and is kept, so the lines below it hold their
            // numbers.
            if (c == QLatin1Char('\n')) {
                in = In::Code;
                continue;
            }
            break;
        case In::BlockComment:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                in = In::Code;
                continue;
            }
            break;
        case In::String:
        case In::Char:
            if (c == QLatin1Char('\\')) {
                // A backslash and the character after it are blanked as a pair, so `\"` does not
                // end the string. An escaped line break stays, or every later line number would be
                // one too low.
                out[i] = QLatin1Char(' ');
                if (i + 1 < out.size() && out[i + 1] != QLatin1Char('\n'))
                    out[++i] = QLatin1Char(' ');
                continue;
            }
            // The closing quote depends on the state, so an apostrophe inside a string, or a
            // double quote as a character literal, does not end it.
            if (c == QLatin1Char(in == In::String ? '"' : '\'')) {
                in = In::Code;
                continue;
            }
            break;
        case In::RawString:
            // The whole terminator is compared, so a lone parenthesis or quote inside the raw text
            // does not close it. All of it but the last quote is blanked, and the loop's own step
            // then moves past that quote.
            if (out.mid(i, rawEnd.size()) == rawEnd) {
                for (qsizetype k = 0; k < rawEnd.size() - 1; ++k)
                    out[i + k] = QLatin1Char(' ');
                i += rawEnd.size() - 1;
                in = In::Code;
                continue;
            }
            break;
        }
        if (c != QLatin1Char('\n'))
            out[i] = QLatin1Char(' ');
    }
    return out;
}

// The 1-based lines whose co_await awaits something other than a name, std::move of a name or
// a member of a name.
std::vector<int> unnamedAwaits(const QString& source)
{
    // Not `operator co_await`, which declares one.
    static const QRegularExpression await(QStringLiteral("(?<!operator)(?<!operator )\\bco_await\\b"));
    // The atomic group and the possessive `*+` forbid giving characters back. Without them
    // `task()` would pass: refused at the parenthesis, the match would shrink to `tas`, which is
    // followed by a harmless `k`. `std::move(make())` fails the first form, and the second stops
    // at `std`, which the `::` after it rules out.
    static const QRegularExpression named(QStringLiteral(
        "^\\s*(?>std::move\\s*\\(\\s*[A-Za-z_]\\w*+\\s*\\)|[A-Za-z_]\\w*+(?:\\s*\\.\\s*[A-Za-z_]\\w*+)*+)"
        "(?!\\s*(?:\\(|\\{|\\[|->|::|<|\\.))"));
    const QString code = codeOnly(source);
    std::vector<int> lines;
    // Each co_await is judged by itself, so a line with two bad operands is listed twice.
    for (auto it = await.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text starts right behind the keyword and the pattern is anchored there. What stands
        // before the co_await, such as `if (!`, plays no part.
        const QString rest = code.mid(m.capturedEnd());
        const QRegularExpressionMatch operand = named.match(rest);
        // `co_await std` alone would read as a name; what follows settles it.
        if (!operand.hasMatch() || operand.captured(0).trimmed() == QLatin1String("std"))
            lines.push_back(int(code.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1);
    }
    return lines;
}

// One snippet, and whether unnamedAwaits should find nothing to object to in it.
struct Form {
    const char* code;
    bool allowed;
};

TEST(CoAwaitOperandsTest, OnlyNamedOperandsPass)
{
    // The last forms test the blanking as well as the pattern. In `1'000; co_await f();` an
    // apostrophe taken for a character literal would blank the call behind it, and the bad form
    // would pass.
    const Form forms[] = {
        {"co_await task;", true},
        {"co_await std::move(task);", true},
        {"co_await std::move( task ) ;", true},
        {"co_await job.finished;", true},
        {"const auto failure = (co_await std::move(sending)).failure;", true},
        {"saved = (co_await std::move(task)) && saved;", true},
        {"if (!co_await started) return;", true},
        {"co_return co_await awaiter;", true},
        {"co_await f();", false},
        {"co_await f(QStringLiteral(\"x\"), [] { return 1; });", false},
        {"co_await ApiClient::put(path, std::move(body), token);", false},
        {"co_await Awaiter{core.get()};", false},
        {"co_await Awaiter<int>(core.get());", false},
        {"co_await std::move(make());", false},
        {"co_await (*compute)(*ref);", false},
        {"co_await object.method();", false},
        {"co_await appState().auth.logout();", false},
        {"co_await pointer->member;", false},
        {"co_await tasks[0];", false},
        {"co_return co_await work();", false},
        {"if (!co_await startOutcome(*process))", false},
        {"result.emplace(co_await (*compute)(*ref));", false},
        {"// co_await f(); in a comment\nco_await ok;", true},
        {"/* co_await f(); */ co_await ok;", true},
        {"const char* s = \"co_await f();\"; co_await ok;", true},
        {"const char* s = R\"x(co_await f();)x\"; co_await ok;", true},
        {"int n = 1'000; co_await f();", false},
        {"auto operator co_await() const { return Awaiter{}; }", true},
    };
    for (const Form& form : forms) {
        const bool passed = unnamedAwaits(QString::fromUtf8(form.code)).empty();
        EXPECT_EQ(passed, form.allowed) << form.code;
    }
    EXPECT_EQ(unnamedAwaits(QStringLiteral("co_await a;\n\nco_await b();\n")), std::vector<int>{3});
}

TEST(CoAwaitOperandsTest, TheSourcesAwaitOnlyNamedLocals)
{
    // Offences are gathered over all the folders and reported together, so one run shows the full
    // list.
    QStringList offences;
    int awaits = 0;
    // The walk takes in this test too. The bad forms in the table above do not count as offences
    // only because codeOnly blanks string literals.
    for (const char* folder : {"app", "host", "tests", "tools", "bench"}) {
        QDirIterator files(sourcePath(QString::fromLatin1(folder)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString source = QString::fromUtf8(file.readAll());
            // Declarations of `operator co_await` are counted here as well. The number only has to
            // show that real sources were read.
            awaits += int(codeOnly(source).count(QRegularExpression(QStringLiteral("\\bco_await\\b"))));
            const QString relative = QDir(sourcePath(QStringLiteral("."))).relativeFilePath(path);
            for (const int line : unnamedAwaits(source))
                offences << QStringLiteral("%1:%2").arg(relative).arg(line);
        }
    }
    // A folder that is not there gives an empty walk and so no offences. Without this floor a
    // wrong source path would let the test pass.
    EXPECT_GT(awaits, 100) << "the sources were not found";
    EXPECT_TRUE(offences.isEmpty()) << "co_await of something other than a named local (hold it in one first):\n"
                                    << offences.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace orv::test
