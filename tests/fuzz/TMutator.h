#pragma once
// Seeded damage for outside input: each call gives one variant of a sample, made by a few edits of
// the kinds that real files and replies show (flipped bytes, cuts, lost or repeated elements, huge
// numbers, deep nesting, broken encodings, markup in text). The same seed gives the same variants.

#include <QByteArray>
#include <QList>

#include <random>

class TMutator {
 public:
  explicit TMutator(std::uint32_t seed) : Rng(seed) {}
  // A variant of one of the samples.
  QByteArray Next(const QList<QByteArray>& samples);
  std::uint32_t Below(std::uint32_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(Rng);
  }

 private:
  void Edit(QByteArray& bytes);
  qsizetype At(const QByteArray& bytes) { return qsizetype(Below(std::uint32_t(bytes.size() + 1))); }
  std::mt19937 Rng;
};
