// Laying out text: every hint of the game wrapped and fitted to the hint page's box, as a page does
// when it is first shown (the fonts opened once beforehand, as the game keeps them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/render/RenderDetail.h"
#include "engine/render/TextMeasure.h"
#include "game/hints/HintTable.h"

namespace {

void BM_FitHintTexts(benchmark::State& state) {
    const bool japanese = state.range(0) == 0;
    std::vector<std::string> texts;
    for (const HintRow& r : HintRows())
        for (const char* t : japanese ? std::vector<const char*>{r.firstJa, r.secondJa, r.answerJa}
                                      : std::vector<const char*>{r.firstEn, r.secondEn, r.answerEn})
            texts.emplace_back(t);
    eng::render::FontSet fonts;
    const eng::TextBox box{44, 0, eng::TextFace::Body, eng::TextAlign::Left, 820, 0, 0, 0};
    for (const std::string& t : texts) eng::render::FitText(t, box, fonts);  // fonts opened
    size_t lines = 0;
    for (auto _ : state)
        for (const std::string& t : texts) {
            const eng::render::TextFit fit = eng::render::FitText(t, box, fonts);
            lines += fit.lines.size();
            benchmark::DoNotOptimize(fit);
        }
    state.SetLabel(japanese ? "Japanese" : "English");
    state.counters["texts"] = double(texts.size());
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_FitHintTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
