#pragma once
// One kind of outside input: samples of it as the system meets them, and the real reader it goes
// through. Feed raises EVymError for input the system refuses; anything else that escapes, an
// assertion among them, is a fault, and so is a check of Feed that fails.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class TFuzzKind {
 public:
  virtual ~TFuzzKind() = default;
  virtual QList<QByteArray> Samples() = 0;
  virtual void Feed(const QByteArray& input) = 0;
  // An assertion that is how the reader reports such input, not a fault.
  virtual bool ReportsByAssertion(const QString&) const { return false; }
};

std::unique_ptr<TFuzzKind> MakePhoneKind();
std::unique_ptr<TFuzzKind> MakeUrlKind();
std::unique_ptr<TFuzzKind> MakeLimKind();
std::unique_ptr<TFuzzKind> MakePackageKind();
std::unique_ptr<TFuzzKind> MakeTableFileKind();
std::unique_ptr<TFuzzKind> MakeOrderKind();
std::unique_ptr<TFuzzKind> MakePlacementKind();
std::unique_ptr<TFuzzKind> MakeGeographyKind();
std::unique_ptr<TFuzzKind> MakeConversionReplyKind();
std::unique_ptr<TFuzzKind> MakeMakKind();
