// Speed of the parenthesis analysis on the longest analysable texts.
#include "targets.h"

#include <parenthesis/parenthexte.h>

namespace {
// Every text is padded with spaces to exactly this length, so ratios of times are also ratios of
// time per character.
constexpr int kLength = 32767;

QString flatText()
{
    QString text;
    // 10,922 copies of "(a)" make 32,766 characters, so one space is added as padding.
    while (text.size() + 3 <= kLength)
        text += QStringLiteral("(a)");
    return text.leftJustified(kLength, u' ');
}

QString nestedText()
{
    // 16,383 opening and 16,383 closing parentheses: 32,766 characters nested as deep as the
    // length allows, plus one space.
    const int depth = kLength / 2;
    return QString(QString(depth, u'(') + QString(depth, u')')).leftJustified(kLength, u' ');
}

// A realistic formula: calls nested through their values, with quoted text,
// quoted parentheses and doubled quotes.
QString formulaText()
{
    QString text;
    int open = 0;
    int n = 0;
    const QString closing = QStringLiteral(", \"fin\")");
    // Reserves 60 characters for the next piece and one closing per open call, the new one
    // included, before adding the call.
    while (text.size() + 60 + (open + 1) * closing.size() < kLength) {
        text +=
            QStringLiteral("Iif(Len([Champ%1]) > 3 And x = \"a(\"\"b\"\")\", \"oui\" & (y + 1), ")
                .arg(n++);
        ++open;
    }
    text += QStringLiteral("\"dernier\"");
    for (int i = 0; i < open; ++i)
        text += closing;
    return text.leftJustified(kLength, u' ');
}

const QString& textFor(int which)
{
    // Built once on first use, so building the texts is never part of the timing.
    static const QString texts[] = {flatText(), nestedText(), formulaText()};
    return texts[which];
}

void InitParenth(benchmark::State& state)
{
    const QString& text = textFor(int(state.range(0)));
    tavrin::Parenthexte analysis;
    // The same analysis object is initialised again on each iteration.
    for (auto _ : state) {
        analysis.InitParenth(text, QStringLiteral("\""));
        benchmark::DoNotOptimize(analysis.Paires()->Count());
    }
    // Items are characters, so the reported rate is characters per second.
    state.SetItemsProcessed(state.iterations() * text.size());
}

// The floor: a loop that only counts the parentheses of the same text.
void CountOnly(benchmark::State& state)
{
    const QString& text = textFor(int(state.range(0)));
    for (auto _ : state) {
        int count = 0;
        for (const QChar c : text) {
            if (c == u'(' || c == u')')
                ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * text.size());
}

BENCHMARK(InitParenth)->ArgName("text")->DenseRange(0, 2)->Repetitions(5);
BENCHMARK(CountOnly)->ArgName("text")->DenseRange(0, 2)->Repetitions(5);
} // namespace

int main(int argc, char** argv)
{
    TargetTable table;
    const char* names[] = {"flat", "nested", "formula"};
    // Both texts have the same length, so this ratio of times compares time per character.
    table.addAtMost("nested / flat, time per character", "x", 2.0, [](const auto& ns) {
        return ns.at("InitParenth/text:1") / ns.at("InitParenth/text:0");
    });
    for (int i = 0; i < 3; ++i) {
        const std::string suffix = "/text:" + std::to_string(i);
        table.addAtMost(std::string("InitParenth / counting loop, ") + names[i], "x", 10.0,
                        [suffix](const auto& ns) {
                            // Each text's analysis is compared with the counting loop over that
                            // same text.
                            return ns.at("InitParenth" + suffix) / ns.at("CountOnly" + suffix);
                        });
    }
    return table.run(argc, argv);
}
