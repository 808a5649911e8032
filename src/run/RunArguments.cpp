#include "run/RunArguments.h"

#include "commands/CommandTable.h"
#include "core/Dates.h"

#include <QCommandLineParser>
#include <QDir>
#include <QHash>
#include <QSet>
#include <optional>

namespace halvane {

namespace {

const QList<std::pair<QString, FoundInKelvora>> findings{
    {QStringLiteral("went"), FoundInKelvora::Went},
    {QStringLiteral("not-sent"), FoundInKelvora::NotSent},
};

const QStringList flagOptions{QStringLiteral("help"),
                              QStringLiteral("version"),
                              QStringLiteral("clear"),
                              QStringLiteral("clear-after"),
                              QStringLiteral("clear-exported"),
                              QStringLiteral("quiet"),
                              QStringLiteral("send-corrections")};
const QStringList valueOptions{QStringLiteral("workspace"), QStringLiteral("from"),
                               QStringLiteral("to"),        QStringLiteral("start"),
                               QStringLiteral("log"),       QStringLiteral("pdf")};

QString editListNames()
{
    QStringList names;
    for (const Command* list : editListCommands())
        names << QLatin1Char('"') + list->name + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

QString editListLines()
{
    QString lines;
    for (const Command* list : editListCommands())
        lines += QStringLiteral("  ") + list->name + QLatin1Char('\n');
    return lines;
}

QDate dateOption(const QString& option, const QString& text, const QDate& today)
{
    const auto date = parseMonthFirstDate(text, today);
    if (!date)
        throw UsageError(
            QStringLiteral("--%1 takes a date such as %2 or %3, not \"%4\".")
                .arg(option, monthFirstDate(today), today.toString(Qt::ISODate), text));
    return *date;
}

qint32 startingNumber(const QString& text)
{
    bool ok = false;
    const qint32 number = text.toInt(&ok);
    if (!ok || number < 1)
        throw UsageError(
            QStringLiteral("--start takes a whole number from 1 to 2147483647, not \"%1\".")
                .arg(text));
    return number;
}

QString unknownStep(const QString& word)
{
    return QStringLiteral("Unknown step \"%1\"; the steps are %2.")
        .arg(word, stepWords().join(QStringLiteral(", ")));
}

// The first of the options before a step that Qt's parser refused, or a "--"
// it took for the end of the options, which halvane-run does not have, named
// as halvane-run names it; nothing when they are right.
std::optional<QString> wrongOption(const QStringList& options)
{
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& option = options[i];
        // The parser reads a word of one dash as letters; it is no step either.
        if (!option.startsWith(QLatin1String("--")))
            return unknownStep(option);
        const QString name = option.mid(2).section(QLatin1Char('='), 0, 0);
        const bool valueGiven = option.contains(QLatin1Char('='));
        if (flagOptions.contains(name)) {
            if (valueGiven)
                return QStringLiteral("--%1 takes no value.").arg(name);
        } else if (!valueOptions.contains(name)) {
            return QStringLiteral("Unknown option --%1.").arg(name);
        } else if (!valueGiven && ++i == options.size()) {
            return QStringLiteral("--%1 needs a value.").arg(name);
        }
    }
    return std::nullopt;
}

// Reads the steps and collects the options by name, the last value winning
// except for --pdf, which is kept in order.
struct CommandLine {
    QList<RunStep> steps;
    QHash<QString, QString> values;
    QStringList pdfs;
    QSet<QString> flags;

    // Qt's parser reads the options up to a step and leaves the rest as it
    // stands, so that the words a step takes after it are its own even where
    // they begin with dashes; what follows them is read again the same way.
    explicit CommandLine(const QStringList& arguments)
    {
        const QString endOfOptions = QStringLiteral("--");
        QStringList rest = arguments;
        while (!rest.isEmpty()) {
            QCommandLineParser parser;
            parser.setOptionsAfterPositionalArgumentsMode(
                QCommandLineParser::ParseAsPositionalArguments);
            for (const QString& name : flagOptions)
                parser.addOption(QCommandLineOption(name));
            for (const QString& name : valueOptions)
                parser.addOption(QCommandLineOption(name, QString(), name));
            // The first argument is the program's name.
            const bool read = parser.parse(QStringList{QString()} + rest);
            const QStringList words = parser.positionalArguments();
            const QStringList options = rest.first(rest.size() - words.size());
            if (!read || options.contains(endOfOptions)) {
                if (const auto wrong = wrongOption(options))
                    throw UsageError(*wrong);
            }
            collect(parser);
            if (words.isEmpty())
                break;
            rest = readStep(words);
        }
    }

    void collect(const QCommandLineParser& parser)
    {
        for (const QString& name : flagOptions) {
            if (parser.isSet(name))
                flags.insert(name);
        }
        for (const QString& name : valueOptions) {
            const QStringList given = parser.values(name);
            if (name == QLatin1String("pdf"))
                pdfs << given;
            else if (!given.isEmpty())
                values.insert(name, given.last());
        }
    }

    // Reads the step words begin with and the words it takes after it;
    // returns the words that follow them.
    QStringList readStep(const QStringList& words)
    {
        qsizetype i = 0;
        const QString& word = words[i];
        const Command* command = stepCommand(word);
        if (!command)
            throw UsageError(unknownStep(word));
        RunStep step{*command->step, word, command, nullptr, QString(), std::nullopt};
        if (step.kind == StepKind::EditList) {
            if (i + 1 >= words.size())
                throw UsageError(
                    QStringLiteral("edit-list needs the name of a list: %1.").arg(editListNames()));
            const QString name = words[++i];
            step.command = step.editList = editListNamed(name);
            if (!step.editList)
                throw UsageError(QStringLiteral("There is no edit list \"%1\"; the lists are %2.")
                                     .arg(name, editListNames()));
        }
        if (step.kind == StepKind::SettleExport)
            step.found = finding(i + 1 < words.size() ? words[++i] : QString());
        steps << step;
        return words.mid(i + 1);
    }

    static FoundInKelvora finding(const QString& word)
    {
        for (const auto& [known, found] : findings) {
            if (known == word)
                return found;
        }
        throw UsageError(QStringLiteral("settle-export needs what you found in Kelvora: \"went\" "
                                        "when the unfinished export reached it, \"not-sent\" "
                                        "when it did not."));
    }
};

} // namespace

RunArguments parseRunArguments(const QStringList& arguments, const QDate& today)
{
    // Help and the version are shown whatever else the line holds.
    RunArguments parsed;
    if (arguments.contains(QStringLiteral("--help"))) {
        parsed.action = RunAction::Help;
        return parsed;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        parsed.action = RunAction::Version;
        return parsed;
    }
    const CommandLine line(arguments);

    RunOptions& options = parsed.options;
    const QDir here = QDir::current();
    auto path = [&](const QString& name) {
        const QString given = line.values.value(name);
        return given.isEmpty() ? QString() : QDir::cleanPath(here.absoluteFilePath(given));
    };
    options.workspace = line.values.contains(QStringLiteral("workspace"))
                            ? path(QStringLiteral("workspace"))
                            : here.absolutePath();
    options.logFile = path(QStringLiteral("log"));
    for (const QString& name : {QStringLiteral("from"), QStringLiteral("to")}) {
        const QDate date =
            line.values.contains(name) ? dateOption(name, line.values.value(name), today) : today;
        (name == QLatin1String("from") ? options.from : options.to) = date;
    }
    options.choices.clearBefore = line.flags.contains(QStringLiteral("clear"));
    options.choices.clearAfter = line.flags.contains(QStringLiteral("clear-after"));
    options.choices.clearExported = line.flags.contains(QStringLiteral("clear-exported"));
    if (options.choices.clearAfter && options.choices.clearExported)
        throw UsageError(QStringLiteral(
            "Give --clear-after or --clear-exported, not both: --clear-after clears every staged "
            "line after the export, --clear-exported only those that went."));
    options.choices.sendCorrections = line.flags.contains(QStringLiteral("send-corrections"));
    options.quiet = line.flags.contains(QStringLiteral("quiet"));
    if (line.values.contains(QStringLiteral("start")))
        options.choices.startingNumber = startingNumber(line.values.value(QStringLiteral("start")));

    options.steps = line.steps;
    if (options.steps.isEmpty())
        throw UsageError(QStringLiteral("Give at least one step."));
    qsizetype editListsSeen = 0;
    for (RunStep& step : options.steps) {
        if (step.kind == StepKind::EditList && editListsSeen < line.pdfs.size())
            step.pdf = QDir::cleanPath(here.absoluteFilePath(line.pdfs[editListsSeen]));
        editListsSeen += step.kind == StepKind::EditList;
        if (step.kind == StepKind::ExportCustomers && !options.choices.startingNumber)
            throw UsageError(QStringLiteral(
                "export-customers needs --start N: the new customers get the free Kelvora "
                "customer numbers after N."));
    }
    if (editListsSeen != line.pdfs.size())
        throw UsageError(
            QStringLiteral(
                "Give one --pdf FILE for each edit-list step (%1 edit-list, %2 --pdf); the first "
                "--pdf is written by the first edit-list, and so on.")
                .arg(editListsSeen)
                .arg(line.pdfs.size()));
    return parsed;
}

QString findingWord(FoundInKelvora found)
{
    for (const auto& [word, known] : findings) {
        if (known == found)
            return word;
    }
    return {};
}

QString usageText()
{
    return QStringLiteral(
        "Usage: halvane-run [--workspace DIR] [--from DATE] [--to DATE] [options] STEP...\n"
        "See halvane-run --help for the steps, the options and their defaults.\n");
}

QString helpText()
{
    return QStringLiteral(
               "Usage: halvane-run [--workspace DIR] [--from DATE] [--to DATE] [options] STEP...\n"
               "\n"
               "Runs Halvane's commands without a window, in the order given, in a workspace\n"
               "(the folder of brimwell.mdb; the current folder unless --workspace). Every\n"
               "message the window would show is written as a line with the time, the title\n"
               "and the text. The run stops at the first step that shows an error.\n"
               "\n"
               "Steps:\n"
               "  import             Import Data for the dates --from to --to\n"
               "  inventory          Get Inventory On Hand (when the settings process inventory)\n"
               "  customers          Retrieve Customers\n"
               "  validate           Validate items\n"
               "  edit-list NAME     an edit list below, written as PDF to the --pdf file\n"
               "  export             Export Items to Kelvora\n"
               "  export-customers   Export Customers to Kelvora (needs --start)\n"
               "  settle-export went|not-sent\n"
               "                     record whether the export (or undo) that the export\n"
               "                     journal could not settle reached Kelvora, once you have\n"
               "                     looked there; the oldest such one, for a Kelvora file\n"
               "                     Halvane cannot read\n"
               "  reconcile          Check QuickBooks Changes for the dates --from to --to:\n"
               "                     compare what went to Kelvora with QuickBooks now;\n"
               "                     with --send-corrections, send the corrections that\n"
               "                     make Kelvora agree with it\n"
               "  setup-server       make Halvane's own tables (the schema halvane) on the\n"
               "                     database server the Data Path names (odbc:...), beside\n"
               "                     Kelvora's; needed once for each server before the first\n"
               "                     export there; run again, it changes nothing\n"
               "\n"
               "Options:\n"
               "  --workspace DIR    the workspace folder (default: the current folder)\n"
               "  --from DATE        first day to import, mm/dd/yyyy or yyyy-mm-dd (default: "
               "today)\n"
               "  --to DATE          last day to import (default: today)\n"
               "  --clear            clear earlier entries before import and customers\n"
               "  --clear-after      clear the staged entries after the export, those that\n"
               "                     did not go included\n"
               "  --clear-exported   after the export, clear only the staged lines that went\n"
               "                     (now or in an earlier export); keep the others\n"
               "  --send-corrections reconcile sends the corrections of the differences it\n"
               "                     finds, in one export that Undo Last Export takes back\n"
               "  --start N          export-customers gives the new customers the numbers\n"
               "                     from N+1 up, in turn, skipping numbers Kelvora's\n"
               "                     customers already have (N itself is not given)\n"
               "  --pdf FILE         where an edit-list step writes its PDF; give one for each\n"
               "                     edit-list step, in the same order\n"
               "  --log FILE         also append every log line to FILE\n"
               "  --quiet            print nothing when the run ends with status 0, and the\n"
               "                     whole log at its end otherwise (as cron mails it); the\n"
               "                     --log file gets every line either way\n"
               "  --help             show this text\n"
               "  --version          show the version\n"
               "\n"
               "Edit lists:\n"
               "%1"
               "\n"
               "Questions the window would ask are answered so:\n"
               "%2"
               "\n"
               "Exit status: 0 when no error was shown and nothing needs attention; 3 when\n"
               "the run finished but left something for a person (lines not matched, on-hand\n"
               "quantities not replaced, a warning other than a name over 30 characters),\n"
               "named on its last line; lines left out because their QuickBooks line is in\n"
               "Kelvora already are done and need nobody; 1 when an error was shown (the run\n"
               "stops at that step) or another run or the window holds the workspace; 2 for a\n"
               "command line that cannot run.\n")
        .arg(editListLines(), questionDefaultsHelp());
}

} // namespace halvane
