/*
 * Reads a vordex-cli word list in two passes. The first finds up to two command words, skipping
 * global options and the value of a valued global, to choose the command's own option set from the
 * table in commandOptions. The second sorts every word into positional words, command options or
 * global options. It stores values and given names, and keeps only the first error.
 */
#include "cliarguments.h"

namespace {

// valued names take a value, either from the next word or after "="; switches take none.
struct OptionSet
{
    QStringList valued;
    QStringList switches;
};

const OptionSet kGlobal{{QStringLiteral("--home"), QStringLiteral("--user")}, {QStringLiteral("--help"), QStringLiteral("-h")}};

// Each command's own options, by its command words.
OptionSet commandOptions(const QStringList &words)
{
    const QString from = QStringLiteral("--from"), to = QStringLiteral("--to"), search = QStringLiteral("--words"),
                  format = QStringLiteral("--format"), tmpl = QStringLiteral("--template");
    static const QHash<QString, OptionSet> table = {
        {QStringLiteral("log search"), {{from, to, QStringLiteral("--user"), search, format}, {}}},
        {QStringLiteral("bills search"), {{from, to, search, QStringLiteral("--view"), format}, {QStringLiteral("--subtotals")}}},
        {QStringLiteral("export bills"), {{from, to, search, QStringLiteral("--view"), QStringLiteral("--out")}, {QStringLiteral("--subtotals")}}},
        {QStringLiteral("report statement"), {{from, to, search, format}, {}}},
        {QStringLiteral("report statement-pdf"), {{from, to, search, tmpl}, {}}},
        {QStringLiteral("report summary"), {{from, to, QStringLiteral("--filter"), QStringLiteral("--spec"), format}, {}}},
        {QStringLiteral("report detail"), {{from, to, QStringLiteral("--key"), QStringLiteral("--spec"), format}, {}}},
        {QStringLiteral("bill pdf"), {{tmpl, QStringLiteral("--option")}, {QStringLiteral("--background")}}},
        {QStringLiteral("template import"), {{QStringLiteral("--function")}, {}}},
        {QStringLiteral("import products"), {{QStringLiteral("--class"), QStringLiteral("--sheet")}, {}}},
        {QStringLiteral("import customers"), {{QStringLiteral("--class"), QStringLiteral("--sheet")}, {}}},
        {QStringLiteral("dev generate"), {{QStringLiteral("--products"), QStringLiteral("--customers"), QStringLiteral("--bills")}, {}}},
        {QStringLiteral("user add"), {{QStringLiteral("--code"), QStringLiteral("--type"), QStringLiteral("--description")}, {QStringLiteral("--disabled")}}},
        {QStringLiteral("user edit"),
         {{QStringLiteral("--new-name"), QStringLiteral("--code"), QStringLiteral("--type"), QStringLiteral("--description")}, {}}},
        {QStringLiteral("pinyin"), {{}, {QStringLiteral("--full")}}},
        {QStringLiteral("check"), {{}, {QStringLiteral("--fix")}}},
    };
    // The two-word key is tried first: ["log","search"] gives "log search", while ["check","x"]
    // falls back to "check". A command absent from the table gets an empty set, so every option
    // after it is unknown.
    const QString two = words.mid(0, 2).join(QLatin1Char(' '));
    return table.value(table.contains(two) ? two : words.value(0));
}

bool isOption(const QString &word)
{
    // A bare "--" is not an option because its size is 2, which lets it end the options. "-x"
    // other than "-h" is positional.
    return (word.startsWith(QLatin1String("--")) && word.size() > 2) || word == QLatin1String("-h");
}

} // namespace

CliArguments::CliArguments(const QStringList &words)
{
    // The command words first (global options skipped), to know the command's own options.
    QStringList commandWords;
    // For "--home D check" the loop skips D and yields ["check"]. "--home=D" is a single word that
    // is not in valued, so no following word is skipped.
    for (int i = 0; i < words.size() && commandWords.size() < 2; ++i) {
        if (words[i] == QLatin1String("--"))
            break;
        if (!isOption(words[i]))
            commandWords.append(words[i]);
        else if (kGlobal.valued.contains(words[i]))
            ++i;
    }
    const OptionSet own = commandOptions(commandWords);

    bool optionsEnd = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (!optionsEnd && word == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (optionsEnd || !isOption(word)) {
            m_positional.append(word);
            continue;
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? word : word.left(equals);
        // Own options count only after a positional word. In "log search --user bob" the name goes
        // to the command. In "--user bob log search" it is global. An unknown name also lands in
        // the global set.
        const bool commands = !m_positional.isEmpty() && (own.valued.contains(name) || own.switches.contains(name));
        const OptionSet &set = commands ? own : kGlobal;
        Given &given = commands ? m_command : m_global;
        if (set.valued.contains(name)) {
            // A valued option as the last word reads words.value(past end), which is empty, and i
            // passes the end, ending the loop.
            given.values.insert(name, equals >= 0 ? word.mid(equals + 1) : words.value(++i));
        } else if (!set.switches.contains(name)) {
            // Only the first problem is reported. Later unknown options are still recorded as
            // given.
            if (m_error.isEmpty())
                m_error = QStringLiteral("unknown option: %1").arg(name);
        } else if (equals >= 0 && m_error.isEmpty()) {
            m_error = QStringLiteral("%1 takes no value").arg(name);
        }
        // The name is recorded even on an error, so has() and hasGlobal() show it while error()
        // also reports it.
        given.given.insert(name);
    }
}
