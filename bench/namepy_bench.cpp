// Pinyin initials: one million Chinese names of two to four characters
// through Mora_CVT_AxCall of "MoCvt.Mora_NamePY", called by name, with the
// real "Orvel.User". Reported as names per second.
//
//   FieldFunctionObject  one Mora_NamePY object called for every name
//   ObjectPerName        a new Mora_NamePY per name, as the table transfer
//                        creates its field function for every value
#include "chinese_names.h"
#include "classtable.h"
#include "mora_namepy.h"

#include <benchmark/benchmark.h>

namespace {

constexpr size_t kNames = 1'000'000;

const std::vector<QString>& names() {
  static const std::vector<QString> list = mo::bench::chineseNames(kNames);
  return list;
}

// Makes the class creatable by its identifier, as MoCvt.so's registration
// does.
void registerNamePY() {
  mo::classes::add(QStringLiteral("MoCvt.Mora_NamePY"),
                   [] { return std::make_shared<mo::Mora_NamePY>(); });
}

void run(benchmark::State& state, bool objectPerName) {
  registerNamePY();
  const QString id = QStringLiteral("MoCvt.Mora_NamePY");
  const QString member = QStringLiteral("Mora_CVT_AxCall");
  mo::ObjectPtr shared = mo::createObject(id);
  mo::Value function("NAMEPY"), field("NAMEPY");
  names();  // generated before the clock runs
  size_t i = 0;
  for (auto _ : state) {
    mo::Value value = names()[i];
    const mo::ObjectPtr obj = objectPerName ? mo::createObject(id) : shared;
    mo::Value result = mo::call(obj, member, function, field, value);
    if (!result.isText())
      state.SkipWithError("a name gave no initials");
    benchmark::DoNotOptimize(result);
    i = i + 1 == names().size() ? 0 : i + 1;
  }
  state.counters["names/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void FieldFunctionObject(benchmark::State& state) {
  run(state, false);
}
void ObjectPerName(benchmark::State& state) {
  run(state, true);
}

BENCHMARK(FieldFunctionObject)->Iterations(kNames)->Unit(benchmark::kNanosecond);
BENCHMARK(ObjectPerName)->Iterations(kNames)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
