// Damaged input of every kind the system reads from outside, through the real readers: a fixed seed,
// a few thousand variants or a few seconds a kind, whichever ends first. Inputs that once found a
// fault stay as plain cases below.
#include "TFuzzKind.h"
#include "TMutator.h"

#include "TestSupport.h"

#include "ui/UScriptedDialogs.h"
#include "utils/UFileUtils.h"
#include "utils/UVymError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <ostream>

namespace {

struct TKindRow {
  const char* Name;
  std::function<std::unique_ptr<TFuzzKind>()> Make;
  std::uint32_t Seed;
  int Variants;
};

void PrintTo(const TKindRow& row, std::ostream* os) {
  *os << row.Name;
}

const TKindRow kKinds[] = {
    {"Phone", MakePhoneKind, 3101, 4000},
    {"Url", MakeUrlKind, 3102, 4000},
    {"Lim", MakeLimKind, 3103, 4000},
    {"Package", MakePackageKind, 3104, 2000},
    {"TableFile", MakeTableFileKind, 3105, 1500},
    {"Order", MakeOrderKind, 3106, 1500},
    {"Placement", MakePlacementKind, 3109, 1500},
    {"Geography", MakeGeographyKind, 3110, 1500},
    {"ConversionReply", MakeConversionReplyKind, 3107, 1500},
    {"Mak", MakeMakKind, 3108, 1500},
};

// Per kind, in release builds; slower builds do fewer variants in the same time. A longer hunt sets
// VYM_FUZZ_MS (and VYM_FUZZ_SEED for other variants); the variant count then bounds nothing.
qint64 BudgetMs() {
  bool ok = false;
  const qint64 ms = qEnvironmentVariable("VYM_FUZZ_MS").toLongLong(&ok);
  return ok ? ms : 4000;
}
std::uint32_t Seed(std::uint32_t seed) {
  bool ok = false;
  const std::uint32_t other = qEnvironmentVariable("VYM_FUZZ_SEED").toUInt(&ok);
  return ok ? seed ^ other : seed;
}
// One input that takes this long counts as a hang.
constexpr qint64 kSlowMs = 1500;

bool IsAssertion(const QString& text) {
  return text.contains(QStringLiteral("Assertion failed:"));
}

// Where a failing input is kept so that it can become a case.
QString KeepInput(const char* kind, int index, const QByteArray& input) {
  const QString folder = QDir::tempPath() + QStringLiteral("/vym-fuzz-failures/");
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("%1-%2.bin").arg(QLatin1String(kind)).arg(index);
  BytesToFile(input, file);
  return file;
}

int Parts() {
  return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Feeds one input; a failure names the input's file.
void FeedOne(TFuzzKind& kind, const char* name, int index, const QByteArray& input) {
  TScriptedDialogs person;
  QString fault;
  QElapsedTimer clock;
  clock.start();
  const int partsBefore = Parts();
  try {
    kind.Feed(input);
  } catch (const EVymError& e) {
    if (IsAssertion(e.text()) && !kind.ReportsByAssertion(e.text()))
      fault = QStringLiteral("assertion: ") + e.text();
  } catch (const std::exception& e) {
    fault = QStringLiteral("not the system's error: ") + QString::fromUtf8(e.what());
  } catch (...) {
    fault = QStringLiteral("unknown exception");
  }
  for (const TDialogRecord& r : person.Records())
    if (IsAssertion(r.Text) || IsAssertion(r.Details)) fault = QStringLiteral("assertion shown: ") + r.Text;
  if (clock.elapsed() > kSlowMs) fault = QStringLiteral("took %1 ms").arg(clock.elapsed());
  if (!fault.isEmpty() || Parts() != partsBefore)
    ADD_FAILURE() << name << " #" << index << ": " << fault.left(500).toStdString() << "\n  input kept in "
                  << KeepInput(name, index, input).toStdString();
}

class Fuzz : public testing::TestWithParam<TKindRow> {};

TEST_P(Fuzz, DamagedInputIsRefusedAsTheSystemsError) {
  const TKindRow& row = GetParam();
  const std::unique_ptr<TFuzzKind> kind = row.Make();
  const QList<QByteArray> samples = kind->Samples();
  ASSERT_FALSE(samples.isEmpty());
  // The samples themselves read without fault.
  for (int i = 0; i < samples.size(); ++i) FeedOne(*kind, row.Name, -1 - i, samples[i]);
  TMutator mutator(Seed(row.Seed));
  const qint64 budget = BudgetMs();
  const int variants =
      qEnvironmentVariableIsSet("VYM_FUZZ_MS") ? std::numeric_limits<int>::max() : row.Variants;
  QElapsedTimer clock;
  clock.start();
  int done = 0;
  for (; done < variants && clock.elapsed() < budget; ++done) {
    FeedOne(*kind, row.Name, done, mutator.Next(samples));
    if (testing::Test::HasFailure()) break;  // one fault at a time: the first is the one to mend
  }
  RecordProperty("variants", done);
  std::printf("%s: %d variants in %lld ms\n", row.Name, done, qint64(clock.elapsed()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Fuzz, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<TKindRow>& info) { return info.param.Name; });

// Inputs that found faults, each fed as the kind's runs feed theirs.
struct TCase {
  const char* Kind;
  const char* File;  // below tests/fuzz/cases
};
const TCase kCases[] = {
    // A damaged file, ids repeated and far apart: the row index spanned billions of slots.
    {"TableFile", "table-rowids-out-of-order.zeb"},
    // A valid file whose ids lie far apart: read through a hash, not a vector over the gap.
    {"TableFile", "table-ids-far-apart.zeb"},
    // Ids below 1 and beyond 32 bits: the span overflowed and rows were written outside the index.
    {"TableFile", "table-ids-beyond-32-bits.zeb"},
    // A place name with a letter windows-1251 lacks: the order was saved with a control character.
    {"Placement", "placement-letter-outside-cp1251.xml"},
};

TEST(FuzzCases, InputsThatOnceFoundFaults) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.File);
    const auto row = std::find_if(std::begin(kKinds), std::end(kKinds),
                                  [&](const TKindRow& k) { return qstrcmp(k.Name, c.Kind) == 0; });
    ASSERT_NE(row, std::end(kKinds));
    const std::unique_ptr<TFuzzKind> kind = row->Make();
    FeedOne(*kind, c.Kind, 0,
            FileToBytes(SourceDir() + QStringLiteral("tests/fuzz/cases/") + QString::fromUtf8(c.File)));
  }
}

}  // namespace
